/*
 * Measures how many user records still fit a daemon's configuration frame: the header, the config
 * block and each travelling interface's serialized record are summed under the locks, and the room
 * left under kKRTMaxFrameSize is divided by one user record's size, measured once from an empty
 * user.
 */
#include "link/ConfigurationRoom.h"

#include <vector>

#include "link/FrameHeader.h"
#include "model/DaemonConfigBlock.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCodec.h"

namespace {

uint32_t RecordSize(std::vector<uint8_t>& buffer, const KRTDefClass* object) {
  uint32_t position = 0;
  if (SerializeObject(buffer.data(), uint32_t(buffer.size()), position, object) != kKRTStatusSuccess)
    return kRecordLimit;  // fits nowhere
  return position;
}

// Every user record has the same size, whatever its texts.
uint32_t MeasureUserRecord() {
  std::vector<uint8_t> buffer(kRecordLimit);
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("", 0, 0, "", 0));
  return RecordSize(buffer, user.get());
}

}  // namespace

bool TravelsInConfiguration(const KRTNetIf& netIf) {
  return netIf.GetAddressCount() > 0 && !netIf.GetAddress(0)->IsZero();
}

ConfigurationRoom MeasureConfigurationRoom(const KRTDaemon& daemon) {
  static const uint32_t userRecord = MeasureUserRecord();
  std::vector<uint8_t> buffer(kRecordLimit);
  size_t used = kKRTFrameHeaderSize + kDaemonConfigBlockSize;
  KRTLock hold(&daemon);
  // Stops summing once the total passes the frame limit, when no user could fit anyway.
  for (size_t i = 0; i < daemon.GetInterfaceCount() && used <= kKRTMaxFrameSize; ++i) {
    const KRTNetIf* netIf = daemon.GetInterface(i);
    KRTLock holdIf(netIf);
    if (TravelsInConfiguration(*netIf)) used += RecordSize(buffer, netIf);
  }
  if (used > kKRTMaxFrameSize) return {false, 0};
  // Rounds down: 100 bytes left with 40-byte user records gives room for 2 users.
  return {true, (kKRTMaxFrameSize - used) / userRecord};
}

size_t ConfigurationUserRoom(const KRTDaemon& daemon) { return MeasureConfigurationRoom(daemon).users; }
