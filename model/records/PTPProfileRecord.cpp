/*
 * Encodes the PTP profile settings as one fixed block with no nested records, and decodes it into
 * a new profile params object. Write takes a values snapshot from the object and writes each field
 * at its offset. Read fills a fresh values struct from the same offsets and hands it to the
 * constructor.
 */
#include "model/KRTPTPProfileParams.h"
#include "model/records/ModelRecords.h"

// Class 9: the PTP profile settings. The grandmaster ID is stored least
// significant byte first, unlike the format's other integers.
namespace ptp_profile_record {
namespace {

// Offsets 7, 17 and 32..35 carry no field; the time-zone name occupies 28..31, just before the
// flag at 36.
constexpr uint32_t kForwardableMac = 0, kSystemFrameRate = 1, kCustomFrameRate = 2, kMasterLockingStatus = 4,
                   kDropFrame = 5, kColorFrame = 6, kCurrentLocalOffset = 8, kDailyJamTime = 12,
                   kDaylightSavingCurrent = 13, kDaylightSavingNext = 14, kDaylightSavingPrevious = 15,
                   kPowerProfileVersion = 16, kGrandmasterId = 18, kNetworkTimeInaccuracy = 20, kStdUtcOffset = 24,
                   kTimeZoneName = 28, kTimeZoneWidth = 4, kIncludeAtoi = 36;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  KRTPTPProfileValues v = static_cast<const KRTPTPProfileParams&>(object).GetValues();
  block.PutFlag(kForwardableMac, v.forwardableDestinationMac);
  block.PutU8(kSystemFrameRate, uint8_t(v.systemFrameRate));
  block.PutU16(kCustomFrameRate, v.customFrameRate);
  block.PutU8(kMasterLockingStatus, uint8_t(v.masterLockingStatus));
  block.PutFlag(kDropFrame, v.dropFrame);
  block.PutFlag(kColorFrame, v.colorFrameIndication);
  // Offsets are signed and stored as unsigned words, and GetS32 restores them: -3600 is written as
  // 0xFFFFF1F0 and read back as -3600.
  block.PutU32(kCurrentLocalOffset, uint32_t(v.currentLocalOffset));
  block.PutU8(kDailyJamTime, v.dailyJamTime);
  block.PutFlag(kDaylightSavingCurrent, v.daylightSavingCurrent);
  block.PutFlag(kDaylightSavingNext, v.daylightSavingNextDiscontinuity);
  block.PutFlag(kDaylightSavingPrevious, v.daylightSavingPreviousDailyJamTime);
  // Enumerations are written as single bytes and read back through GetU8.
  block.PutU8(kPowerProfileVersion, uint8_t(v.powerProfileVersion));
  block.PutU16LE(kGrandmasterId, v.grandmasterId);
  block.PutU32(kNetworkTimeInaccuracy, uint32_t(v.networkTimeInaccuracy));
  block.PutU32(kStdUtcOffset, uint32_t(v.stdUtcOffset));
  // Write and Read both pass kTimeZoneWidth, so the name stays inside 28..31.
  block.PutText(kTimeZoneName, kTimeZoneWidth, v.stdTimeZoneName);
  block.PutFlag(kIncludeAtoi, v.includeAtoi);
  return kKRTStatusSuccess;
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  KRTPTPProfileValues v;
  v.forwardableDestinationMac = block.GetFlag(kForwardableMac);
  v.systemFrameRate = block.GetU8(kSystemFrameRate);
  v.customFrameRate = block.GetU16(kCustomFrameRate);
  v.masterLockingStatus = block.GetU8(kMasterLockingStatus);
  v.dropFrame = block.GetFlag(kDropFrame);
  v.colorFrameIndication = block.GetFlag(kColorFrame);
  v.currentLocalOffset = block.GetS32(kCurrentLocalOffset);
  v.dailyJamTime = block.GetU8(kDailyJamTime);
  v.daylightSavingCurrent = block.GetFlag(kDaylightSavingCurrent);
  v.daylightSavingNextDiscontinuity = block.GetFlag(kDaylightSavingNext);
  v.daylightSavingPreviousDailyJamTime = block.GetFlag(kDaylightSavingPrevious);
  v.powerProfileVersion = block.GetU8(kPowerProfileVersion);
  v.grandmasterId = block.GetU16LE(kGrandmasterId);
  v.networkTimeInaccuracy = block.GetS32(kNetworkTimeInaccuracy);
  v.stdUtcOffset = block.GetS32(kStdUtcOffset);
  v.stdTimeZoneName = block.GetText(kTimeZoneName, kTimeZoneWidth);
  v.includeAtoi = block.GetFlag(kIncludeAtoi);
  // The constructor receives the whole values struct; no field is set after construction.
  return new KRTPTPProfileParams(v);
}

}  // namespace
}  // namespace ptp_profile_record

const RecordClass kPTPProfileRecord = {76, ptp_profile_record::Write, ptp_profile_record::Read};
