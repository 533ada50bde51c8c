/*
 * Encodes the PTP parameters as a fixed main block followed by a fixed extension block, and
 * decodes them into a new params object. The extension holds the PTPv1 fields, the security keys
 * and the per-message-type key assignment. Write takes one snapshot of the values, fills the main
 * block with the extension flag always set, then reserves the extension directly after it. Read
 * decodes the main block and takes the extension only when the flag is set; otherwise it fills the
 * extension fields with defaults. No nested records follow, so the extension is the next thing in
 * the data after the block.
 */
#include "model/KRTPTPParams.h"
#include "model/records/ModelRecords.h"

// Class 7: the PTP parameters, always followed by the extension block (216
// bytes, no header) with the PTPv1 fields and the security settings.
namespace ptp_params_record {
namespace {

// The main block is packed without gaps from offset 0 to 39.
constexpr uint32_t kVersion = 0, kTransmissionType = 1, kProfile = 2, kClockMode = 3, kDelayMechanism = 4,
                   kTimeScale = 5, kTimeTraceable = 6, kFrequencyTraceable = 7, kReserved16 = 8, kTwoStep = 10,
                   kDomainNumber = 11, kAnnounceReceiptTimeout = 12, kPriority1 = 13, kClockClass = 14,
                   kClockAccuracy = 15, kClockVariance = 16, kPriority2 = 18, kExtensionFlag = 19,
                   kGrandmasterIdentity = 20, kStepsRemoved = 28, kTimeSourceChoice = 30, kTimeSource = 31,
                   kAnnounceInterval = 32, kSyncInterval = 33, kDelayReqInterval = 34, kHybridMode = 35,
                   kUtcOffset = 36, kIPv6MulticastScope = 38, kIgnoreBmca = 39;

// The extension block.
constexpr uint32_t kExtensionSize = 216, kSubdomainName = 0, kSubdomainWidth = 16, kClockStratumV1 = 16,
                   kClockVarianceV1 = 18, kClockIdentifierV1 = 20, kIdentifierWidth = 5, kGmClockStratumV1 = 25,
                   kGmClockVarianceV1 = 26, kGmClockIdentifierV1 = 28, kGmIsPreferredV1 = 33,
                   kParentClockIdentity = 36, kSdoId = 44, kSecurityMechanism = 46, kMessageTypeSpecific = 48,
                   kSecurityParameterPointer = 52, kAllowCorrectionChange = 53, kDiscardNonCompliant = 54,
                   kSecurityKeys = 56, kKeyEntrySize = 36, kKeyBytes = 32, kKeyPerMessageType = 200;

// Writes every main-block field from the snapshot; the extension flag is written true every time,
// because Write always reserves the extension after this block.
void PutBlock(RecordBlock block, const KRTPTPParamsValues& v) {
  block.PutU8(kVersion, v.version);
  block.PutU8(kTransmissionType, uint8_t(v.transmissionType));
  block.PutU8(kProfile, v.profile);
  block.PutU8(kClockMode, v.clockMode);
  block.PutU8(kDelayMechanism, uint8_t(v.delayMechanism));
  block.PutU8(kTimeScale, uint8_t(v.timeScale));
  block.PutFlag(kTimeTraceable, v.timeTraceable);
  block.PutFlag(kFrequencyTraceable, v.frequencyTraceable);
  block.PutU16(kReserved16, v.reserved16);
  block.PutFlag(kTwoStep, v.twoStep);
  block.PutU8(kDomainNumber, v.domainNumber);
  block.PutU8(kAnnounceReceiptTimeout, v.announceReceiptTimeout);
  block.PutU8(kPriority1, v.priority1);
  block.PutU8(kClockClass, v.clockClass);
  block.PutU8(kClockAccuracy, v.clockAccuracy);
  block.PutU16(kClockVariance, v.clockVariance);
  block.PutU8(kPriority2, v.priority2);
  block.PutFlag(kExtensionFlag, true);
  block.PutU64(kGrandmasterIdentity, v.grandmasterIdentity);
  block.PutU16(kStepsRemoved, v.stepsRemoved);
  block.PutU8(kTimeSourceChoice, uint8_t(v.timeSourceChoice));
  block.PutU8(kTimeSource, v.timeSource);
  // Intervals are signed; -3 goes out as 0xFD, and GetBlock reads it back as -3 through GetS8.
  block.PutU8(kAnnounceInterval, uint8_t(v.announceInterval));
  block.PutU8(kSyncInterval, uint8_t(v.syncInterval));
  block.PutU8(kDelayReqInterval, uint8_t(v.delayReqInterval));
  block.PutFlag(kHybridMode, v.hybridMode);
  block.PutU16(kUtcOffset, v.utcOffset);
  block.PutU8(kIPv6MulticastScope, v.ipv6MulticastScope);
  block.PutFlag(kIgnoreBmca, v.ignoreBmca);
}

// Fills the extension block in order: the text fields at their fixed widths, then the V1 and
// security settings, then the key table, and last the per-message-type assignment.
void PutExtension(RecordBlock ext, const KRTPTPParamsValues& v, const KRTPTPSecurityKeys& keys,
                  const KRTPTPKeyPerMessageType& keyPerMessageType) {
  ext.PutText(kSubdomainName, kSubdomainWidth, v.subdomainName);
  ext.PutU8(kClockStratumV1, v.clockStratumV1);
  ext.PutU16(kClockVarianceV1, v.clockVarianceV1);
  ext.PutText(kClockIdentifierV1, kIdentifierWidth, v.clockIdentifierV1);
  ext.PutU8(kGmClockStratumV1, v.gmClockStratumV1);
  ext.PutU16(kGmClockVarianceV1, v.gmClockVarianceV1);
  ext.PutText(kGmClockIdentifierV1, kIdentifierWidth, v.gmClockIdentifierV1);
  ext.PutU8(kGmIsPreferredV1, v.gmIsPreferredV1);
  ext.PutU64(kParentClockIdentity, v.parentClockIdentity);
  ext.PutU16(kSdoId, v.sdoId);
  ext.PutFlag(kSecurityMechanism, v.securityMechanism);
  ext.PutU32(kMessageTypeSpecific, v.messageTypeSpecific);
  ext.PutU8(kSecurityParameterPointer, v.securityParameterPointer);
  ext.PutFlag(kAllowCorrectionChange, v.securityAllowCorrectionChange);
  ext.PutFlag(kDiscardNonCompliant, v.securityDiscardNonCompliant);
  for (uint32_t i = 0; i < uint32_t(kKRTPTPSecurityKeyCount); ++i) {
    // Entry i starts at 56 + 36i, with a four-byte id and 32 key bytes; for example, entry 1
    // starts at 92 and its key fills 96..127. Four entries end exactly at 200, where the
    // per-message-type assignment begins.
    uint32_t at = kSecurityKeys + i * kKeyEntrySize;
    ext.PutU32(at, uint32_t(keys[i].keyId));
    ext.PutBytes(at + 4, keys[i].key, kKeyBytes);
  }
  // The assignment is written from offset 200 onward, which leaves it 216 - 200 = 16 bytes before
  // the extension's end.
  ext.PutBytes(kKeyPerMessageType, keyPerMessageType.data(), uint32_t(keyPerMessageType.size()));
}

// Reads the main block back into a fresh values struct; the extension flag is not stored in it,
// and the extension fields are left to GetExtension or SetExtensionDefaults.
KRTPTPParamsValues GetBlock(const RecordBlockView& block) {
  KRTPTPParamsValues v;
  v.version = block.GetU8(kVersion);
  v.transmissionType = block.GetU8(kTransmissionType);
  v.profile = block.GetU8(kProfile);
  v.clockMode = block.GetU8(kClockMode);
  v.delayMechanism = block.GetU8(kDelayMechanism);
  v.timeScale = block.GetU8(kTimeScale);
  v.timeTraceable = block.GetFlag(kTimeTraceable);
  v.frequencyTraceable = block.GetFlag(kFrequencyTraceable);
  v.reserved16 = block.GetU16(kReserved16);
  v.twoStep = block.GetFlag(kTwoStep);
  v.domainNumber = block.GetU8(kDomainNumber);
  v.announceReceiptTimeout = block.GetU8(kAnnounceReceiptTimeout);
  v.priority1 = block.GetU8(kPriority1);
  v.clockClass = block.GetU8(kClockClass);
  v.clockAccuracy = block.GetU8(kClockAccuracy);
  v.clockVariance = block.GetU16(kClockVariance);
  v.priority2 = block.GetU8(kPriority2);
  v.grandmasterIdentity = block.GetU64(kGrandmasterIdentity);
  v.stepsRemoved = block.GetU16(kStepsRemoved);
  v.timeSourceChoice = block.GetU8(kTimeSourceChoice);
  v.timeSource = block.GetU8(kTimeSource);
  v.announceInterval = block.GetS8(kAnnounceInterval);
  v.syncInterval = block.GetS8(kSyncInterval);
  v.delayReqInterval = block.GetS8(kDelayReqInterval);
  v.hybridMode = block.GetFlag(kHybridMode);
  v.utcOffset = block.GetU16(kUtcOffset);
  v.ipv6MulticastScope = block.GetU8(kIPv6MulticastScope);
  v.ignoreBmca = block.GetFlag(kIgnoreBmca);
  return v;
}

// Mirrors PutExtension offset for offset, filling the extension fields of the values and the
// caller's key and assignment arrays in place.
void GetExtension(const RecordBlockView& ext, KRTPTPParamsValues& v, KRTPTPSecurityKeys& keys,
                  KRTPTPKeyPerMessageType& keyPerMessageType) {
  v.subdomainName = ext.GetText(kSubdomainName, kSubdomainWidth);
  v.clockStratumV1 = ext.GetU8(kClockStratumV1);
  v.clockVarianceV1 = ext.GetU16(kClockVarianceV1);
  v.clockIdentifierV1 = ext.GetText(kClockIdentifierV1, kIdentifierWidth);
  v.gmClockStratumV1 = ext.GetU8(kGmClockStratumV1);
  v.gmClockVarianceV1 = ext.GetU16(kGmClockVarianceV1);
  v.gmClockIdentifierV1 = ext.GetText(kGmClockIdentifierV1, kIdentifierWidth);
  v.gmIsPreferredV1 = ext.GetFlag(kGmIsPreferredV1);
  v.parentClockIdentity = ext.GetU64(kParentClockIdentity);
  v.sdoId = ext.GetU16(kSdoId);
  v.securityMechanism = ext.GetFlag(kSecurityMechanism);
  v.messageTypeSpecific = ext.GetU32(kMessageTypeSpecific);
  v.securityParameterPointer = ext.GetU8(kSecurityParameterPointer);
  v.securityAllowCorrectionChange = ext.GetFlag(kAllowCorrectionChange);
  v.securityDiscardNonCompliant = ext.GetFlag(kDiscardNonCompliant);
  for (uint32_t i = 0; i < uint32_t(kKRTPTPSecurityKeyCount); ++i) {
    uint32_t at = kSecurityKeys + i * kKeyEntrySize;
    // Key ids are written as unsigned and read back signed, so an id of -1 round-trips through
    // 0xFFFFFFFF.
    keys[i].keyId = ext.GetS32(at);
    ext.GetBytes(at + 4, keys[i].key, kKeyBytes);
  }
  ext.GetBytes(kKeyPerMessageType, keyPerMessageType.data(), uint32_t(keyPerMessageType.size()));
}

// What a record without its extension gives (keys and key assignment are
// made by the constructor when it is given none).
void SetExtensionDefaults(KRTPTPParamsValues& v) {
  v.subdomainName = "_DFLT";
  v.clockStratumV1 = v.gmClockStratumV1 = 4;
  v.clockVarianceV1 = v.gmClockVarianceV1 = 0x7FFF;
  v.clockIdentifierV1 = v.gmClockIdentifierV1 = "HAND";
  v.gmIsPreferredV1 = false;
  // Copies the grandmaster identity, so this must run after GetBlock has filled it.
  v.parentClockIdentity = v.grandmasterIdentity;
  v.sdoId = 0;
  v.messageTypeSpecific = 0;
  v.securityMechanism = false;
  v.securityParameterPointer = 0;
  v.securityAllowCorrectionChange = true;
  v.securityDiscardNonCompliant = false;
}

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& params = static_cast<const KRTPTPParams&>(object);
  // One snapshot feeds both blocks, so the main block and the extension describe the same moment.
  KRTPTPParamsValues values = params.GetValues();
  PutBlock(block, values);
  // The extension is reserved right after the main block, which is where Read takes it.
  RecordBlock ext = out.Reserve(kExtensionSize);
  // A failed reservation ends the write with the buffer-space status.
  if (!ext) return kKRTStatusNoBufferSpace;
  PutExtension(ext, values, params.GetSecurityKeys(), params.GetKeyPerMessageType());
  return kKRTStatusSuccess;
}

// Without the extension (flag clear, or too few bytes) its fields take the
// values above, fresh security keys and the default key assignment.
KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  // The main block is decoded first on both paths, so the defaults can read its grandmaster
  // identity.
  KRTPTPParamsValues values = GetBlock(block);
  // The extension is taken before any other record is read, since it sits directly after the
  // block.
  RecordBlockView ext = block.GetFlag(kExtensionFlag) ? in.Take(kExtensionSize) : RecordBlockView();
  if (!ext) {
    SetExtensionDefaults(values);
    return new KRTPTPParams(values, nullptr, nullptr);
  }
  // Both arrays are filled in full by GetExtension before their data is handed to the constructor.
  KRTPTPSecurityKeys keys;
  KRTPTPKeyPerMessageType keyPerMessageType;
  GetExtension(ext, values, keys, keyPerMessageType);
  return new KRTPTPParams(values, keys.data(), keyPerMessageType.data());
}

}  // namespace
}  // namespace ptp_params_record

const RecordClass kPTPParamsRecord = {56, ptp_params_record::Write, ptp_params_record::Read};
