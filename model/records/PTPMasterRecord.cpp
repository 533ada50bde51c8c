/*
 * Encodes the master a unit sees as a fixed block, followed by its address as a nested record, and
 * decodes the pair back. The announce, sync and delay-request intervals each take a log byte in
 * one area and an eight-byte time slot in another. PutInterval writes them and GetInterval reads
 * them back, using the same pair of offsets. Read takes the nested address first, because it
 * follows the block, and builds the master around it.
 */
#include "model/HoldMember.h"
#include "model/KRTPTPMaster.h"
#include "model/records/ModelRecords.h"
#include "model/records/RemainingTime.h"

// Class 13: the master a unit sees; then its address. The second extra word
// is stored least significant byte first, unlike the format's other integers.
namespace ptp_master_record {
namespace {

// The three time slots start eight bytes apart, at 36, 44 and 52, and their log bytes sit at 29,
// 30 and 31; offset 35 carries no field.
constexpr uint32_t kClockIdentity = 0, kPriority1 = 8, kClockClass = 9, kClockAccuracy = 10, kPriority2 = 11,
                   kClockVariance = 12, kExtraWord1 = 14, kExtraWord2 = 16, kExtraWord3 = 18,
                   kGrandmasterIdentity = 20, kExtraByte = 28, kAnnounceLog = 29, kSyncLog = 30, kDelayReqLog = 31,
                   kAnnounceValid = 32, kSyncValid = 33, kDelayValid = 34, kAnnounceTime = 36, kSyncTime = 44,
                   kDelayReqTime = 52;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& master = static_cast<const KRTPTPMaster&>(object);
  // The time is read once, so all three PutInterval calls receive the same instant.
  int64_t now = GetCurrentTimeOfDayMicros();
  block.PutU64(kClockIdentity, master.GetClockIdentity());
  block.PutU8(kPriority1, master.GetPriority1());
  block.PutU8(kClockClass, master.GetClockClass());
  block.PutU8(kClockAccuracy, master.GetClockAccuracy());
  block.PutU8(kPriority2, master.GetPriority2());
  block.PutU16(kClockVariance, master.GetClockVariance());
  block.PutU16(kExtraWord1, master.GetExtraWord1());
  block.PutU16LE(kExtraWord2, master.GetExtraWord2());
  block.PutU16(kExtraWord3, master.GetExtraWord3());
  block.PutU64(kGrandmasterIdentity, master.GetGrandmasterIdentity());
  block.PutU8(kExtraByte, master.GetExtraByte());
  // Each call must pair a log offset with its matching time offset, and GetInterval in Read must
  // use the same pair.
  PutInterval(block, kAnnounceLog, kAnnounceTime, master.GetAnnounceInfo(), now);
  PutInterval(block, kSyncLog, kSyncTime, master.GetSyncInfo(), now);
  PutInterval(block, kDelayReqLog, kDelayReqTime, master.GetDelayReqInfo(), now);
  block.PutFlag(kAnnounceValid, master.GetAnnounceIntervalValid());
  block.PutFlag(kSyncValid, master.GetSyncIntervalValid());
  block.PutFlag(kDelayValid, master.GetDelayIntervalValid());
  return out.WriteNested(HoldMember(master, &KRTPTPMaster::GetAddress));
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto address = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  // The address is the only constructor argument; the rest is set field by field.
  auto* master = new KRTPTPMaster(address.get());
  master->SetClockIdentity(block.GetU64(kClockIdentity));
  master->SetPriority1(block.GetU8(kPriority1));
  master->SetClockClass(block.GetU8(kClockClass));
  master->SetClockAccuracy(block.GetU8(kClockAccuracy));
  master->SetPriority2(block.GetU8(kPriority2));
  master->SetClockVariance(block.GetU16(kClockVariance));
  master->SetExtraWord1(block.GetU16(kExtraWord1));
  master->SetExtraWord2(block.GetU16LE(kExtraWord2));
  master->SetExtraWord3(block.GetU16(kExtraWord3));
  master->SetGrandmasterIdentity(block.GetU64(kGrandmasterIdentity));
  master->SetExtraByte(block.GetU8(kExtraByte));
  master->SetAnnounceInfo(GetInterval(block, kAnnounceLog, kAnnounceTime));
  master->SetSyncInfo(GetInterval(block, kSyncLog, kSyncTime));
  master->SetDelayReqInfo(GetInterval(block, kDelayReqLog, kDelayReqTime));
  master->SetAnnounceIntervalValid(block.GetFlag(kAnnounceValid));
  master->SetSyncIntervalValid(block.GetFlag(kSyncValid));
  master->SetDelayIntervalValid(block.GetFlag(kDelayValid));
  return master;
}

}  // namespace
}  // namespace ptp_master_record

const RecordClass kPTPMasterRecord = {92, ptp_master_record::Write, ptp_master_record::Read};
