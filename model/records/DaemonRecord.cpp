#include "model/HoldMember.h"
#include "model/KRTDaemon.h"
#include "model/KRTRemoteUser.h"
#include "model/records/ModelRecords.h"

// Class 18: version, load, login settings, runtime and running units; the
// service's users follow as class-22 records.
namespace daemon_record {
namespace {

constexpr uint32_t kMajor = 0, kMinor = 1, kPatch = 2, kSuffix = 4, kSuffixWidth = 16, kCpuCores = 24,
                   kCpuLoad = 25, kAnonymousLogin = 26, kTcpPort = 28, kRuntime = 32, kRuntimeMicros = 36, kRunningUnits = 40,
                   kUserCount = 44;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& daemon = static_cast<const KRTDaemon&>(object);
  block.PutU8(kMajor, daemon.GetVersionMajor());
  block.PutU8(kMinor, daemon.GetVersionMinor());
  block.PutU16(kPatch, daemon.GetVersionPatch());
  block.PutText(kSuffix, kSuffixWidth, daemon.GetVersionSuffix());
  block.PutU8(kCpuCores, daemon.GetCpuCores());
  block.PutU8(kCpuLoad, daemon.GetCpuLoad());
  block.PutFlag(kAnonymousLogin, daemon.GetAnonymousLogin() != 0);
  block.PutU16(kTcpPort, daemon.GetTcpPort());
  block.PutMicroseconds(kRuntime, daemon.GetRuntime());
  block.PutU32(kRunningUnits, daemon.GetRunningUnits());
  auto users = HoldList(daemon, &KRTDaemon::GetUserCount, &KRTDaemon::GetUser);
  block.PutU32(kUserCount, uint32_t(users.size()));
  for (const auto& user : users) {
    if (KRTStatus status = out.WriteNested(user)) return status;
  }
  return kKRTStatusSuccess;
}

// The users are read by as many attempts as the count says, stopping at the
// first that finds none: a failed attempt consumes nothing, so trying on
// could only fail again.
KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto* daemon = new KRTDaemon(block.GetU8(kMajor), block.GetU8(kMinor), block.GetU16(kPatch),
                               block.GetFlag(kAnonymousLogin) ? 1 : 0, block.GetU16(kTcpPort),
                               block.GetU8(kCpuCores), block.GetU8(kCpuLoad), block.GetU32(kRuntime),
                               block.GetU32(kRuntimeMicros), block.GetU32(kRunningUnits),
                               block.GetText(kSuffix, kSuffixWidth));
  uint32_t userCount = block.GetU32(kUserCount);
  for (uint32_t i = 0; i < userCount; ++i) {
    KRTRemoteUser* user = in.Read<KRTRemoteUser>(kKRTClassRemoteUser).Detach();
    if (!user) break;
    daemon->AddUser(user);
  }
  daemon->SortUsers();
  return daemon;
}

}  // namespace
}  // namespace daemon_record

const RecordClass kDaemonRecord = {64, daemon_record::Write, daemon_record::Read};
