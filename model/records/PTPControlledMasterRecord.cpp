/*
 * Encodes one load-balanced unicast master as a fixed block, followed by its address as a nested
 * record, and decodes the pair back. Write takes the current time once and passes it, with the
 * announce duration and that duration's start, to PutRemainingTime; it reads the duration and its
 * start under the master's lock. Read reads the nested address first, since it follows the block,
 * builds the master from that address and the group id, then sets the other fields from the block.
 */
#include "model/HoldMember.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/records/ModelRecords.h"
#include "model/records/RemainingTime.h"

// Class 14: a master under unicast load balancing (also an entry of a unicast
// controller's master list); then its address.
namespace ptp_controlled_master_record {
namespace {

// The announce time gets eight bytes at 12..19; no field is written at 10, 11, 30 or 31.
constexpr uint32_t kClockIdentity = 0, kGroupId = 8, kAnnounceLog = 9, kAnnounceTime = 12, kQualityValid = 20,
                   kPriority1 = 21, kClockClass = 22, kClockAccuracy = 23, kClockVariance = 24, kPriority2 = 26,
                   kQualityExtra = 27, kUtilizationValid = 28, kUtilization = 29, kExtraCount = 32, kRate = 36,
                   kRateLimit = 40, kRecommendations = 44;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& master = static_cast<const KRTPTPUnicastControlledMaster&>(object);
  int64_t now = GetCurrentTimeOfDayMicros();
  block.PutU64(kClockIdentity, master.GetClockIdentity());
  block.PutU8(kGroupId, master.GetGroupId());
  // The log interval is signed; it is written as a byte and read with GetS8, so -3 is stored as
  // 0xFD and comes back as -3.
  block.PutU8(kAnnounceLog, uint8_t(master.GetAnnounceLogInterval()));
  {
    KRTLock hold(&master);  // a duration and its start belong together
    PutRemainingTime(block, kAnnounceTime, master.GetAnnounceDurationUs(), master.GetAnnounceDurationStart(), now);
  }
  block.PutFlag(kQualityValid, master.GetQualityValid());
  block.PutU8(kPriority1, master.GetPriority1());
  block.PutU8(kClockClass, master.GetClockClass());
  block.PutU8(kClockAccuracy, master.GetClockAccuracy());
  block.PutU16(kClockVariance, master.GetClockVariance());
  block.PutU8(kPriority2, master.GetPriority2());
  block.PutU8(kQualityExtra, master.GetQualityExtra());
  block.PutFlag(kUtilizationValid, master.GetUtilizationValid());
  block.PutU8(kUtilization, master.GetUtilization());
  block.PutU32(kExtraCount, master.GetExtraCount());
  block.PutU32(kRate, master.GetRate());
  block.PutU32(kRateLimit, master.GetRateLimit());
  block.PutU32(kRecommendations, master.GetRecommendations());
  // The nested writer's status becomes the record's status.
  return out.WriteNested(HoldMember(master, &KRTPTPUnicastControlledMaster::GetAddress));
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto address = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  // The address and group id are constructor arguments; every other field is set afterwards.
  auto* master = new KRTPTPUnicastControlledMaster(address.get(), block.GetU8(kGroupId));
  master->SetClockIdentity(block.GetU64(kClockIdentity));
  master->SetAnnounceLogInterval(block.GetS8(kAnnounceLog));
  // Only a duration is set here; no start time is read from the block.
  master->SetAnnounceDurationUs(block.GetMicroseconds(kAnnounceTime));
  master->SetQualityValid(block.GetFlag(kQualityValid));
  master->SetPriority1(block.GetU8(kPriority1));
  master->SetClockClass(block.GetU8(kClockClass));
  master->SetClockAccuracy(block.GetU8(kClockAccuracy));
  master->SetClockVariance(block.GetU16(kClockVariance));
  master->SetPriority2(block.GetU8(kPriority2));
  master->SetQualityExtra(block.GetU8(kQualityExtra));
  master->SetUtilizationValid(block.GetFlag(kUtilizationValid));
  master->SetUtilization(block.GetU8(kUtilization));
  master->SetExtraCount(block.GetU32(kExtraCount));
  master->SetRate(block.GetU32(kRate));
  master->SetRateLimit(block.GetU32(kRateLimit));
  master->SetRecommendations(block.GetU32(kRecommendations));
  return master;
}

}  // namespace
}  // namespace ptp_controlled_master_record

const RecordClass kPTPControlledMasterRecord = {80, ptp_controlled_master_record::Write,
                                                ptp_controlled_master_record::Read};
