#include "link/KRTConnectionRecord.h"

#include "link/KRTRemoteConnection.h"
#include "model/HoldMember.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordClass.h"

// Class 23, no block. Nested: the service's address, the login user when
// there is one (none for an anonymous login), then the daemon with its users.
namespace {

// Room the writer wants behind the header before it starts the nested records.
constexpr uint32_t kMinimumRoom = 184;

KRTStatus Write(const KRTDefClass& object, RecordBlock, RecordWriter& out) {
  const auto& connection = static_cast<const KRTRemoteConnection&>(object);
  if (!out.Fits(kMinimumRoom)) return kKRTStatusNoBufferSpace;
  auto address = HoldMember(connection, &KRTRemoteConnection::GetAddress);
  auto user = HoldMember(connection, &KRTRemoteConnection::GetUser);
  auto daemon = HoldMember(connection, &KRTRemoteConnection::GetDaemon);
  if (KRTStatus status = out.WriteNested(address)) return status;
  if (KRTStatus status = out.WriteNested(user)) return status;
  return out.WriteNested(daemon);
}

// A connection read back counts as one entered by hand or restored.
KRTDefClass* Read(const RecordBlockView&, RecordReader& in) {
  auto address = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  if (!address) return nullptr;
  auto user = in.Read<KRTRemoteUser>(kKRTClassRemoteUser);
  auto daemon = in.Read<KRTDaemon>(kKRTClassDaemon);
  if (!daemon) return nullptr;
  return new KRTRemoteConnection(daemon.get(), address.get(), user.get(), 1);
}

const RecordClass kConnectionRecord = {0, Write, Read};

}  // namespace

void RegisterConnectionRecord() { RegisterRecordClass(kKRTClassRemoteConnection, &kConnectionRecord); }
