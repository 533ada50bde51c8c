#include "model/KRTRemoteUser.h"
#include "model/RecordCipher.h"
#include "model/records/ModelRecords.h"

// Class 22: name, role, flags and password, the whole block enciphered. The
// present flag is not carried.
namespace {

constexpr uint32_t kName = 0, kRole = 16, kPrivate = 17, kInUse = 18, kPassword = 32, kTextWidth = 16;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& user = static_cast<const KRTRemoteUser&>(object);
  uint8_t plain[kUserBlockSize] = {};
  RecordBlock fields(plain, kUserBlockSize);
  fields.PutText(kName, kTextWidth, user.GetName());
  fields.PutU8(kRole, uint8_t(user.GetRole()));
  fields.PutFlag(kPrivate, user.GetPrivate() != 0);
  fields.PutFlag(kInUse, user.GetInUse() != 0);
  fields.PutText(kPassword, kTextWidth, user.GetPassword());
  EncipherUserBlock(plain);
  block.PutBytes(0, plain, kUserBlockSize);
  return kKRTStatusSuccess;
}

// Deciphered in a copy: the caller's bytes stay as they came. With another
// key the texts come out meaningless, never as an error.
KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  uint8_t plain[kUserBlockSize];
  block.GetBytes(0, plain, kUserBlockSize);
  DecipherUserBlock(plain);
  RecordBlockView fields(plain, kUserBlockSize);
  return new KRTRemoteUser(fields.GetText(kName, kTextWidth), int32_t(fields.GetU8(kRole)),
                           fields.GetFlag(kPrivate) ? 1 : 0, fields.GetText(kPassword, kTextWidth),
                           fields.GetFlag(kInUse) ? 1 : 0);
}

}  // namespace

const RecordClass kRemoteUserRecord = {kUserBlockSize, Write, Read};
