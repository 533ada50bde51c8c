/*
 * Encodes the NTP client parameters as a fixed block, optionally followed by a raw key table and
 * always by a nested server-address record, and decodes the same sequence back into a new object.
 * Write fills the block, reserves the key table only when authentication is on, and then hands the
 * address to the writer as a nested record. Read must consume in the same order: it takes the key
 * table first if the flag asks for it, and only then reads the address, since the address follows
 * the table in the data.
 */
#include "model/HoldMember.h"
#include "model/KRTNTPParams.h"
#include "model/records/ModelRecords.h"

// Class 6: the NTP client parameters; with authentication on, the key table
// follows the block (230 bytes, no header); then the server address.
namespace ntp_params_record {
namespace {

constexpr uint32_t kVersion = 0, kStratum = 1, kPollMode = 2, kPollExponent = 3, kCustomInterval = 4,
                   kFastSyncPhase = 6, kAuthentication = 7, kFastSyncInterval = 8, kFastSyncDefaultInterval = 10,
                   kFastSyncDuration = 12, kFastSyncTarget = 14, kPrecision = 16, kRootDelay = 20,
                   kRootDispersion = 24, kRefIdType = 28, kRefIdClock = 29, kRefId = 32, kSourcePortType = 36,
                   kCustomSourcePort = 38, kSymmetricKeyId = 40;

// One 46-byte entry of the key table: id, type, a zero byte, the key bytes.
constexpr uint32_t kEntrySize = 46, kEntryId = 0, kEntryType = 4, kEntryKey = 6, kKeyBytes = 40;
constexpr uint32_t kKeyBlockSize = kEntrySize * kNtpSymmetricKeyCount;

void PutKeys(RecordBlock keys, const NtpSymmetricKey* table) {
  for (uint32_t i = 0; i < uint32_t(kNtpSymmetricKeyCount); ++i) {
    // Entries sit back to back: entry 2 starts at 92, with its id at 92..95, its type at 96 and
    // its key bytes at 98..137.
    uint32_t at = i * kEntrySize;
    keys.PutU32(at + kEntryId, table[i].keyId);
    keys.PutU8(at + kEntryType, table[i].keyType);
    keys.PutBytes(at + kEntryKey, table[i].key, kKeyBytes);
  }
}

void GetKeys(const RecordBlockView& keys, NtpSymmetricKey* table) {
  for (uint32_t i = 0; i < uint32_t(kNtpSymmetricKeyCount); ++i) {
    uint32_t at = i * kEntrySize;
    // Clearing the entry first leaves any field the record does not carry at its zero value.
    table[i] = NtpSymmetricKey{};
    table[i].keyId = keys.GetU32(at + kEntryId);
    table[i].keyType = keys.GetU8(at + kEntryType);
    keys.GetBytes(at + kEntryKey, table[i].key, kKeyBytes);
  }
}

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& params = static_cast<const KRTNTPParams&>(object);
  bool authentication = params.GetAuthentication();
  block.PutU8(kVersion, params.GetVersion());
  block.PutU8(kStratum, params.GetStratum());
  block.PutU8(kPollMode, uint8_t(params.GetPollMode()));
  block.PutU8(kPollExponent, params.GetPollExponent());
  block.PutU16(kCustomInterval, params.GetCustomIntervalMs());
  block.PutFlag(kFastSyncPhase, params.GetFastSyncPhase());
  block.PutFlag(kAuthentication, authentication);
  block.PutU16(kFastSyncInterval, params.GetFastSyncIntervalMs());
  block.PutU16(kFastSyncDefaultInterval, params.GetFastSyncDefaultIntervalSecs());
  block.PutU16(kFastSyncDuration, params.GetFastSyncDurationSecs());
  block.PutU8(kFastSyncTarget, params.GetFastSyncTargetPercentage());
  // Precision is signed; the byte written here is read back with GetS8, so -20 is stored as 0xEC
  // and comes back as -20.
  block.PutU8(kPrecision, uint8_t(params.GetPrecision()));
  block.PutU32(kRootDelay, params.GetRootDelay());
  block.PutU32(kRootDispersion, params.GetRootDispersion());
  block.PutU8(kRefIdType, uint8_t(params.GetRefIdType()));
  block.PutU8(kRefIdClock, uint8_t(params.GetRefIdClock()));
  block.PutU32(kRefId, params.GetRefId());
  block.PutU8(kSourcePortType, uint8_t(params.GetSourcePortType()));
  block.PutU16(kCustomSourcePort, params.GetCustomSourcePort());
  // The key id is written even with authentication off, but Read uses it only when the key table
  // is present.
  block.PutU32(kSymmetricKeyId, uint32_t(params.GetSymmetricKeyId()));
  if (authentication) {
    RecordBlock keys = out.Reserve(kKeyBlockSize);
    // A failed reservation ends the write before the nested address, with the buffer-space status.
    if (!keys) return kKRTStatusNoBufferSpace;
    NtpSymmetricKey table[kNtpSymmetricKeyCount];
    params.GetSymmetricKeys(table);
    PutKeys(keys, table);
  }
  // The nested writer's status becomes the record's status.
  return out.WriteNested(HoldMember(params, &KRTNTPParams::GetServerAddress));
}

// Without its key table (flag clear, or too few bytes for it) the object has
// no keys and authentication off; the server address is then looked for
// where the table would have begun.
KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  RecordBlockView keys = block.GetFlag(kAuthentication) ? in.Take(kKeyBlockSize) : RecordBlockView();
  NtpSymmetricKey table[kNtpSymmetricKeyCount];
  if (keys) GetKeys(keys, table);
  auto server = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  // The key id is taken from the block only when the table was read; otherwise the object gets 0.
  auto* params = new KRTNTPParams(
      block.GetU8(kVersion), block.GetU8(kStratum), block.GetU8(kPollMode), block.GetU8(kPollExponent),
      block.GetU16(kCustomInterval), block.GetU16(kFastSyncInterval), block.GetU16(kFastSyncDefaultInterval),
      block.GetU16(kFastSyncDuration), block.GetU8(kFastSyncTarget), server.get(), block.GetS8(kPrecision),
      block.GetU32(kRootDelay), block.GetU32(kRootDispersion), block.GetU8(kRefIdType), block.GetU8(kRefIdClock),
      block.GetU32(kRefId), block.GetU8(kSourcePortType), block.GetU16(kCustomSourcePort), bool(keys),
      keys ? table : nullptr, keys ? block.GetS32(kSymmetricKeyId) : 0);
  // The fast-sync phase is not a constructor argument, so it is set once the object exists.
  params->SetFastSyncPhase(block.GetFlag(kFastSyncPhase));
  return params;
}

}  // namespace
}  // namespace ntp_params_record

const RecordClass kNTPParamsRecord = {56, ntp_params_record::Write, ntp_params_record::Read};
