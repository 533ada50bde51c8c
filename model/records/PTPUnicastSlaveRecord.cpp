/*
 * Writes and reads a unit's negotiations with one master: the fixed block holds a log interval and
 * a remaining time for each of three message kinds, and the master's address follows as a nested
 * address record.
 */
#include "model/HoldMember.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/records/ModelRecords.h"
#include "model/records/RemainingTime.h"

// Class 12: a unit's negotiations with one master (announce, sync, delay
// response: log interval and remaining time each); then the master's address.
namespace ptp_unicast_slave_record {
namespace {

// Each remaining time takes 8 bytes, seconds then microseconds, so the times start 8 apart from
// offset 4 and the last ends at 28.
constexpr uint32_t kAnnounceLog = 0, kSyncLog = 1, kDelayRespLog = 2, kAnnounceTime = 4, kSyncTime = 12,
                   kDelayRespTime = 20;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& slave = static_cast<const KRTPTPUnicastSlave&>(object);
  // One clock reading serves all three fields, so their remaining times are measured from the same
  // moment.
  int64_t now = GetCurrentTimeOfDayMicros();
  PutInterval(block, kAnnounceLog, kAnnounceTime, slave.GetAnnounceInfo(), now);
  PutInterval(block, kSyncLog, kSyncTime, slave.GetSyncInfo(), now);
  PutInterval(block, kDelayRespLog, kDelayRespTime, slave.GetDelayRespInfo(), now);
  return out.WriteNested(HoldMember(slave, &KRTPTPUnicastSlave::GetMasterAddress));
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto address = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  auto* slave = new KRTPTPUnicastSlave(address.get());
  slave->SetAnnounceInfo(GetInterval(block, kAnnounceLog, kAnnounceTime));
  slave->SetSyncInfo(GetInterval(block, kSyncLog, kSyncTime));
  slave->SetDelayRespInfo(GetInterval(block, kDelayRespLog, kDelayRespTime));
  return slave;
}

}  // namespace
}  // namespace ptp_unicast_slave_record

const RecordClass kPTPUnicastSlaveRecord = {60, ptp_unicast_slave_record::Write, ptp_unicast_slave_record::Read};
