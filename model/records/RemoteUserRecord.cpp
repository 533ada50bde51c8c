#include <cstring>

#include "model/KRTRemoteUser.h"
#include "model/RecordCipher.h"
#include "model/records/ModelRecords.h"

// Class 22: name, role, flags and password, the whole block enciphered. The
// present flag is not carried.
namespace remote_user_record {
namespace {

constexpr uint32_t kName = 0, kRole = 16, kPrivate = 17, kInUse = 18, kPassword = 32, kTextWidth = 16;
// The bytes the writer leaves zero: after the flags up to the password, and
// after the password to the end.
constexpr uint32_t kFlagsEnd = 19, kPasswordEnd = kPassword + kTextWidth;

// Whether a deciphered block is a user block: another key deciphers the
// zero bytes to noise, and 45 of them all zero by chance do not happen.
bool IsUserBlock(const uint8_t plain[kUserBlockSize]) {
  for (uint32_t i = kFlagsEnd; i < kUserBlockSize; ++i)
    if ((i < kPassword || i >= kPasswordEnd) && plain[i] != 0) return false;
  return true;
}

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& user = static_cast<const KRTRemoteUser&>(object);
  uint8_t plain[kUserBlockSize] = {};
  RecordBlock fields(plain, kUserBlockSize);
  fields.PutText(kName, kTextWidth, user.GetName());
  fields.PutU8(kRole, uint8_t(user.GetRole()));
  fields.PutFlag(kPrivate, user.GetPrivate() != 0);
  fields.PutFlag(kInUse, user.GetInUse() != 0);
  fields.PutText(kPassword, kTextWidth, user.GetPassword());
  // Never the plain block: without the cipher the record is not written.
  if (!EncipherUserBlock(plain)) {
    std::memset(plain, 0, sizeof plain);
    return kKRTStatusOther;
  }
  block.PutBytes(0, plain, kUserBlockSize);
  return kKRTStatusSuccess;
}

// Deciphered in a copy: the caller's bytes stay as they came. With another
// key the texts come out meaningless, never as an error: the user is marked
// garbled, so that the login can say why no name is right.
KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  uint8_t plain[kUserBlockSize];
  block.GetBytes(0, plain, kUserBlockSize);
  if (!DecipherUserBlock(plain)) return nullptr;  // no cipher: the record is not read
  RecordBlockView fields(plain, kUserBlockSize);
  auto* user = new KRTRemoteUser(fields.GetText(kName, kTextWidth), int32_t(fields.GetU8(kRole)),
                                 fields.GetFlag(kPrivate) ? 1 : 0, fields.GetText(kPassword, kTextWidth),
                                 fields.GetFlag(kInUse) ? 1 : 0);
  if (!IsUserBlock(plain)) user->SetGarbled(1);
  return user;
}

}  // namespace
}  // namespace remote_user_record

const RecordClass kRemoteUserRecord = {kUserBlockSize, remote_user_record::Write, remote_user_record::Read};
