/*
 * Checks the records of configuration objects against golden bytes both ways, and then by editing
 * single bytes: failure, VLAN and date simulation, NTP, PTP, unicast and profile parameters.
 * Offsets are written as 4 + n, meaning the 4-byte header plus an offset into the block. Several
 * records have optional parts: the NTP key block only with authentication, the PTP extension only
 * when flagged and complete, and the unicast addresses and master list after the block. The tests
 * show what the reader fills in when a part is missing and how many bytes it consumes then. The
 * unicast master list is read record by record until its count is met or a read fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordTestKit.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTVLANSimParams.h"
#include "support/GoldenRecords.h"

namespace record_params_test {
namespace {

template <typename T>
using Ref = KRTRef<T>;

// Written as the golden bytes, and the golden bytes read back write the same.
void ExpectBothWays(const KRTDefClass* object, const Bytes& golden) {
  // First the object's own bytes must match the golden record.
  EXPECT_EQ(Encode(object), golden.Vector());
  auto read = Decode<KRTDefClass>(golden.Vector(), object->GetClassId());
  ASSERT_TRUE(read);
  // A count of 1 means the Ref returned by Decode is the only holder of the decoded object.
  EXPECT_EQ(read->GetRefCount(), 1);
  // Writing the decoded object again gives the same bytes, so reading loses nothing the record
  // carries.
  EXPECT_EQ(Encode(read.get()), golden.Vector());
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
  // Nothing is checked: from + count must not exceed bytes.size().
  return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + from + count);
}

// Returns a new address holding the one reference that new gives; the caller must release it or
// hand it to something that takes it over.
KRTNetAddr* NewIPv4(const char* text) { return new KRTNetAddr(text, kKRTParseIPv4); }

// --- simulation options -----------------------------------------------------

TEST(SimulationRecords, GoldenBytesBothWays) {
  // Active, then 300 and 360, then 30 and 35; the getters below name 360 TbfTo and 30 TtrFrom.
  Ref<KRTFailSimParams> fail = Ref<KRTFailSimParams>::Adopt(new KRTFailSimParams(true, 300, 360, 30, 35));
  ExpectBothWays(fail.get(), golden::FailSim());
  // Active, VLAN id 100, priority 5, drop eligible, not strict.
  Ref<KRTVLANSimParams> vlan = Ref<KRTVLANSimParams>::Adopt(new KRTVLANSimParams(true, 100, 5, true, false));
  ExpectBothWays(vlan.get(), golden::VLANSim());
  Ref<KRTDateSimParams> date = Ref<KRTDateSimParams>::Adopt(new KRTDateSimParams(true, 1, 1700000000));
  ExpectBothWays(date.get(), golden::DateSim());

  auto readFail = Decode<KRTFailSimParams>(golden::FailSim().Vector(), kKRTClassFailSimParams);
  EXPECT_TRUE(readFail->GetActive());
  EXPECT_EQ(readFail->GetTbfTo(), 360);
  EXPECT_EQ(readFail->GetTtrFrom(), 30);
  auto readVlan = Decode<KRTVLANSimParams>(golden::VLANSim().Vector(), kKRTClassVLANSimParams);
  EXPECT_EQ(readVlan->GetVlanId(), 100);
  EXPECT_EQ(readVlan->GetPriority(), 5);
  EXPECT_TRUE(readVlan->GetDropEligible());
  EXPECT_FALSE(readVlan->GetCheckVlanIdsStrictly());
}

TEST(SimulationRecords, DateCarriesThePendingLeapSecondIntoBothCopies) {
  Ref<KRTDateSimParams> date = Ref<KRTDateSimParams>::Adopt(new KRTDateSimParams(true, 2, 1700000000));
  // The offset is set only to show that it is not carried.
  date->SetOffset(123);
  auto read = Decode<KRTDateSimParams>(Encode(date.get()), kKRTClassDateSimParams);
  EXPECT_EQ(read->GetLeapSecondIndicator(), 2);
  EXPECT_EQ(read->GetPendingLeapSecond(), 2);
  EXPECT_EQ(read->GetSimulatedDateTime(), 1700000000);
  // The leap instant is derived on reading from the simulated date: GetNextQuarterStart of it,
  // times 1,000,000.
  EXPECT_EQ(read->GetLeapInstant(), uint64_t(GetNextQuarterStart(1700000000)) * 1000000);
  EXPECT_EQ(read->GetOffset(), 0);  // not carried
}

TEST(SimulationRecords, FlagsReadAsSetWhenNotZero) {
  std::vector<uint8_t> bytes = golden::VLANSim().Vector();
  // Block offset 0 holds the active flag; any nonzero value reads as set.
  bytes[4] = 0x80;       // active
  bytes[4 + 6] = 0x02;   // strict
  auto read = Decode<KRTVLANSimParams>(bytes, kKRTClassVLANSimParams);
  EXPECT_TRUE(read->GetActive());
  EXPECT_TRUE(read->GetCheckVlanIdsStrictly());
  // Written again, the flag is 0x01 whatever nonzero value was read.
  EXPECT_EQ(Encode(read.get())[4], 0x01);
}

// --- NTP parameters -----------------------------------------------------------

Ref<KRTNTPParams> MakeNTP(bool authentication) {
  // Zero-initialised, so the six bytes copied into keys[0].key are followed by zeros and read back
  // as a C string below.
  NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {};
  keys[0].keyId = 1;
  keys[0].keyType = 0;
  std::memcpy(keys[0].key, "secret", 6);
  keys[1].keyId = 7;
  keys[1].keyType = 2;
  keys[1].reserved = 0x5A;  // not carried
  // A 16-byte key of 0x11.
  std::memset(keys[1].key, 0x11, 16);
  KRTNetAddr* server = NewIPv4("192.168.1.1");
  // The key id passed is 7 only with authentication, so the record without it has key id 0.
  auto params = Ref<KRTNTPParams>::Adopt(new KRTNTPParams(4, 12, 2, 6, 1000, 100, 15, 50, 90, server, -20, 1000,
                                                          10000, 3, 5, 0x47505300, 1, 1024, authentication, keys,
                                                          authentication ? 7 : 0));
  // Drops the reference NewIPv4 gave; server is not used here after this.
  server->Release();
  return params;
}

TEST(NTPParamsRecord, GoldenBytesWithAndWithoutKeys) {
  ExpectBothWays(MakeNTP(false).get(), golden::NTPParams(false));
  ExpectBothWays(MakeNTP(true).get(), golden::NTPParams(true));
  // Key entry 2 (id 7, AES128CMAC) starts at offset 46 of the key block.
  std::vector<uint8_t> bytes = Encode(MakeNTP(true).get());
  // Header 4, block 56, then offset 46 of the key block: key id 7 as four big-endian bytes, type
  // 2, then 0 where the entry's reserved byte 0x5A was, since it is not carried.
  EXPECT_EQ(Slice(bytes, 4 + 56 + 46, 6), (std::vector<uint8_t>{0, 0, 0, 7, 0x02, 0x00}));
}

TEST(NTPParamsRecord, ReadsKeysAndServer) {
  auto read = Decode<KRTNTPParams>(golden::NTPParams(true).Vector(), kKRTClassNTPParams);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->GetAuthentication());
  EXPECT_EQ(read->GetSymmetricKeyId(), 7);
  NtpSymmetricKey keys[kNtpSymmetricKeyCount];
  read->GetSymmetricKeys(keys);
  EXPECT_EQ(keys[1].keyId, 7u);
  EXPECT_EQ(keys[1].keyType, 2);
  // reserved reads as 0 because it is not in the record.
  EXPECT_EQ(keys[1].reserved, 0);
  // The zero fill after the six key bytes ends the C string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(keys[0].key)), "secret");
  EXPECT_EQ(read->GetServerAddress()->ToString(), "192.168.1.1");
  EXPECT_EQ(read->GetPrecision(), -20);
  EXPECT_EQ(read->GetRefId(), 0x47505300u);
  EXPECT_EQ(read->GetCustomSourcePort(), 1024);
}

TEST(NTPParamsRecord, WithoutItsKeyBlockTheObjectHasNoKeys) {
  // Authentication off but bytes 40 to 43 hold a key id: not taken.
  std::vector<uint8_t> off = golden::NTPParams(false).Vector();
  // Block offset 43 is the last byte of the key id field at 40 to 43.
  off[4 + 43] = 9;
  auto read = Decode<KRTNTPParams>(off, kKRTClassNTPParams);
  EXPECT_FALSE(read->GetAuthentication());
  EXPECT_EQ(read->GetSymmetricKeyId(), 0);

  // Authentication on but the key block cut short: no keys, and the server
  // address is looked for where the block would have begun.
  std::vector<uint8_t> cut = Slice(golden::NTPParams(true).Vector(), 0, 4 + 56 + 229);
  // The last argument is the count consumed: header and block only, so the cut key block is not
  // taken.
  read = Decode<KRTNTPParams>(cut, kKRTClassNTPParams, 4 + 56);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->GetAuthentication());
  EXPECT_EQ(read->GetSymmetricKeyId(), 0);
  NtpSymmetricKey keys[kNtpSymmetricKeyCount];
  read->GetSymmetricKeys(keys);
  EXPECT_EQ(keys[0].keyId, 0u);
  // The bytes at offset 60 are key data, not an address record, so the server address reads as
  // 0.0.0.0.
  EXPECT_EQ(read->GetServerAddress()->ToString(true), "0.0.0.0");
}

TEST(NTPParamsRecord, FastSyncPhaseIsCarried) {
  auto params = MakeNTP(false);
  params->SetFastSyncPhase(true);
  // Set after construction, the fast sync phase still survives a round trip.
  auto read = Decode<KRTNTPParams>(Encode(params.get()), kKRTClassNTPParams);
  EXPECT_TRUE(read->GetFastSyncPhase());
}

// --- PTP parameters -------------------------------------------------------

KRTPTPParamsValues GoldenPTPValues() {
  // Values of the golden PTP record. gmClockIdentifierV1, gmIsPreferredV1, parentClockIdentity,
  // sdoId and the security fields are among those the later test shows falling back to defaults
  // without the extension.
  KRTPTPParamsValues v;
  v.version = 2;
  v.transmissionType = 1;
  v.profile = 0;
  v.clockMode = 1;
  v.delayMechanism = 1;
  v.timeScale = 1;
  v.timeTraceable = true;
  v.frequencyTraceable = false;
  // A reserved field, yet carried: it reads back as 0x0102.
  v.reserved16 = 0x0102;
  v.twoStep = true;
  v.domainNumber = 24;
  v.announceReceiptTimeout = 3;
  v.priority1 = 128;
  v.clockClass = 248;
  v.clockAccuracy = 0x2B;
  v.clockVariance = 0xFFFF;
  v.priority2 = 127;
  v.grandmasterIdentity = 0x0011223344556677;
  v.stepsRemoved = 2;
  v.timeSourceChoice = 5;
  v.timeSource = 0xA0;
  v.announceInterval = -3;
  v.syncInterval = -4;
  v.delayReqInterval = 0;
  v.hybridMode = true;
  // Read back both as the current and as the base UTC offset.
  v.utcOffset = 36;
  v.ipv6MulticastScope = 14;
  v.ignoreBmca = false;
  v.subdomainName = "_DFLT";
  v.clockStratumV1 = 4;
  v.clockVarianceV1 = 0x7FFF;
  v.clockIdentifierV1 = "HAND";
  v.gmClockStratumV1 = 4;
  v.gmClockVarianceV1 = 0x7FFF;
  v.gmClockIdentifierV1 = "GPS";
  v.gmIsPreferredV1 = true;
  v.parentClockIdentity = 0x8899AABBCCDDEEFF;
  v.sdoId = 0x100;
  v.securityMechanism = true;
  v.messageTypeSpecific = 0x01020304;
  v.securityParameterPointer = 2;
  v.securityAllowCorrectionChange = true;
  v.securityDiscardNonCompliant = false;
  return v;
}

Ref<KRTPTPParams> MakePTP() {
  KRTPTPSecurityKeys keys;
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    keys[i].keyId = i + 1;
    // Key i gets id i + 1 and every byte 0xA1 + i, so key 3 ends in 0xA4.
    std::memset(keys[i].key, 0xA1 + i, sizeof keys[i].key);
  }
  return Ref<KRTPTPParams>::Adopt(new KRTPTPParams(GoldenPTPValues(), keys.data(), nullptr));
}

TEST(PTPParamsRecord, GoldenBytesAlwaysWithTheExtension) {
  ExpectBothWays(MakePTP().get(), golden::PTPParams());
  auto read = Decode<KRTPTPParams>(golden::PTPParams().Vector(), kKRTClassPTPParams);
  EXPECT_EQ(read->GetCurrentUtcOffset(), 36);
  EXPECT_EQ(read->GetBaseUtcOffset(), 36);
  EXPECT_EQ(read->GetReserved16(), 0x0102);
  EXPECT_EQ(read->GetGmClockIdentifierV1(), "GPS");
  EXPECT_EQ(read->GetParentClockIdentity(), 0x8899AABBCCDDEEFFu);
  EXPECT_EQ(read->GetSecurityKeys()[3].keyId, 4);
  EXPECT_EQ(read->GetSecurityKeys()[3].key[31], 0xA4);
  // MakePTP sets no per-message-type key, so the default comes back.
  EXPECT_EQ(read->GetKeyPerMessageType(), KRTPTPKeyPerMessageDefault);
  EXPECT_EQ(read->GetAnnounceInterval(), -3);
}

TEST(PTPParamsRecord, WithoutItsExtensionTheDefaultsStandIn) {
  // The extension is missing in two ways: its flag clear, or only 215 bytes after the block.
  const std::vector<uint8_t> cases[] = {
      golden::PTPParamsWithoutExtension().Vector(),                           // flag clear
      Slice(golden::PTPParams().Vector(), 0, 4 + 56 + 215),                    // too few bytes
  };
  for (const auto& bytes : cases) {
    // Only header and block are consumed in both cases.
    auto read = Decode<KRTPTPParams>(bytes, kKRTClassPTPParams, 4 + 56);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetSubdomainName(), "_DFLT");
    EXPECT_EQ(read->GetClockIdentifierV1(), "HAND");
    // GPS was written, but without the extension the default HAND stands in.
    EXPECT_EQ(read->GetGmClockIdentifierV1(), "HAND");
    EXPECT_EQ(read->GetGmClockStratumV1(), 4);
    EXPECT_FALSE(read->GetGmIsPreferredV1());
    // Without the extension the parent identity is taken from the grandmaster identity.
    EXPECT_EQ(read->GetParentClockIdentity(), read->GetGrandmasterIdentity());
    EXPECT_EQ(read->GetSdoId(), 0);
    EXPECT_FALSE(read->GetSecurityMechanism());
    EXPECT_TRUE(read->GetSecurityAllowCorrectionChange());
    EXPECT_FALSE(read->GetSecurityDiscardNonCompliant());
    KRTPTPSecurityKeys keys = read->GetSecurityKeys();
    // The default keys have ids 1 up to kKRTPTPSecurityKeyCount, the same ids MakePTP gave.
    for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) EXPECT_EQ(keys[i].keyId, i + 1);
    EXPECT_EQ(read->GetKeyPerMessageType(), KRTPTPKeyPerMessageDefault);
    // The object is then written again with its extension: 276 bytes = 4 header + 56 block + 216
    // extension, one more than the 215 that were too few.
    EXPECT_EQ(read->GetCurrentUtcOffset(), 36);  // the block's fields stand
    // Written again, the record has its extension.
    EXPECT_EQ(Encode(read.get()).size(), 276u);
  }
}

// --- unicast parameters -----------------------------------------------------

Ref<KRTPTPUnicastParams> MakeUnicast() {
  // Values of the unicast block.
  KRTPTPUnicastValues v;
  v.transmissionDuration = 300;
  v.useLoadBalancing = true;
  v.avoidMasterHopping = true;
  v.recommendationValidity = 5;
  v.maxRecommendedMasters = 5;
  v.maxUtilization = 90;
  v.maxRequestsPerSecond = 10000;
  KRTNetAddr* primary = NewIPv4("10.0.0.1");
  // nullptr is the alternate master, which reads back as a zero address.
  auto params = Ref<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams(v, primary, nullptr));
  primary->Release();
  // Three group ids, including 255 to cover the full byte range.
  for (uint8_t id : {0, 1, 255}) params->AddGroupId(id);
  return params;
}

std::vector<std::string> Masters(const KRTPTPUnicastParams* params) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < params->GetMasterAddressCount(); ++i) {
    KRTDefClass* entry = params->GetMasterAddress(i);
    std::string text = KRTPTPUnicastParams::GetEntryAddress(entry)->ToString(true);
    // Controlled masters get their group id appended after a slash.
    if (entry->GetClassId() == kKRTClassPTPUnicastControlledMaster)
      text += "/" + std::to_string(static_cast<KRTPTPUnicastControlledMaster*>(entry)->GetGroupId());
    texts.push_back(text);
  }
  return texts;
}

TEST(PTPUnicastRecord, PlainMastersAreClassZeroRecords) {
  auto params = MakeUnicast();
  // These addresses are passed without a release, so the list takes over the reference new gave.
  params->AddMasterAddress(NewIPv4("10.0.0.2"));
  params->AddMasterAddress(NewIPv4("10.0.0.3"));
  ExpectBothWays(params.get(), golden::PTPUnicastPlainMasters());
  auto read = Decode<KRTPTPUnicastParams>(golden::PTPUnicastPlainMasters().Vector(), kKRTClassPTPUnicastParams);
  EXPECT_EQ(Masters(read.get()), (std::vector<std::string>{"10.0.0.2", "10.0.0.3"}));
  EXPECT_EQ(read->GetGroupIds(), (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_EQ(read->GetPrimaryMasterAddress()->ToString(true), "10.0.0.1");
  EXPECT_TRUE(read->GetAlternateMasterAddress()->IsZero());
  EXPECT_EQ(read->GetMasterAddress(0)->GetRefCount(), 1);  // the list holds the reader's reference
}

TEST(PTPUnicastRecord, ControlledMastersKeepTheirGroupIds) {
  auto params = MakeUnicast();
  KRTNetAddr* a = NewIPv4("10.0.0.2");
  KRTNetAddr* b = NewIPv4("10.0.0.3");
  params->AddMasterAddress(new KRTPTPUnicastControlledMaster(a, 1));
  params->AddMasterAddress(new KRTPTPUnicastControlledMaster(b, 255));
  // The controlled masters were given the addresses; the references from NewIPv4 are dropped here.
  a->Release();
  b->Release();
  ExpectBothWays(params.get(), golden::PTPUnicastControlledMasters());
  auto read =
      Decode<KRTPTPUnicastParams>(golden::PTPUnicastControlledMasters().Vector(), kKRTClassPTPUnicastParams);
  EXPECT_EQ(Masters(read.get()), (std::vector<std::string>{"10.0.0.2/1", "10.0.0.3/255"}));
}

TEST(PTPUnicastRecord, GroupIdsBeyondSevenAreNotCarried) {
  auto params = MakeUnicast();
  params->ClearGroupIds();
  for (uint8_t id = 1; id <= 9; ++id) params->AddGroupId(id);
  std::vector<uint8_t> bytes = Encode(params.get());
  // Only the first seven group ids are written, at block offsets 9 to 15.
  EXPECT_EQ(Slice(bytes, 4 + 9, 7), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  // Block offsets 16 to 19 hold the count, big-endian: 7, not 9.
  EXPECT_EQ(Slice(bytes, 4 + 16, 4), (std::vector<uint8_t>{0, 0, 0, 7}));
  bytes[4 + 19] = 200;  // a count above 7 read from outside
  auto read = Decode<KRTPTPUnicastParams>(bytes, kKRTClassPTPUnicastParams);
  // The reader clamps the count to 7 and takes the seven ids present.
  EXPECT_EQ(read->GetGroupIds(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
}

struct MasterListCase {
  const char* what;
  uint32_t count;
  size_t keep;      // bytes of the golden record kept
  size_t consumed;  // by the reader
  std::vector<std::string> masters;
};

TEST(PTPUnicastRecord, MasterListStopsAtTheFirstFailedAttempt) {
  // Header 4 + block 44 = 48; head adds the primary and alternate addresses, 40 bytes each, for
  // 128; full adds the two masters, for 208.
  const size_t block = 4 + 44, head = block + 2 * 40, full = head + 2 * 40;
  // With count 5 both masters are read and the next attempt finds no bytes, so 208 are consumed.
  // 0xFFFFFFFF returns after the two present, or at once when none follow. A second master cut by
  // one byte gives only the first, with its 4-byte header consumed (172). A count of 1 stops at
  // 168.
  const MasterListCase cases[] = {
      {"count larger than the records present", 5, full, full, {"10.0.0.2", "10.0.0.3"}},
      {"count of 0xFFFFFFFF returns at once", 0xFFFFFFFF, full, full, {"10.0.0.2", "10.0.0.3"}},
      {"count of 0xFFFFFFFF and nothing behind", 0xFFFFFFFF, head, head, {}},
      {"second master cut short", 2, full - 1, head + 40 + 4, {"10.0.0.2"}},
      {"count of 1 leaves the second", 1, full, head + 40, {"10.0.0.2"}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = Slice(golden::PTPUnicastPlainMasters().Vector(), 0, c.keep);
    // The master count is at block offsets 20 to 23, most significant byte first.
    bytes[4 + 20] = uint8_t(c.count >> 24);
    bytes[4 + 21] = uint8_t(c.count >> 16);
    bytes[4 + 22] = uint8_t(c.count >> 8);
    bytes[4 + 23] = uint8_t(c.count);
    auto read = Decode<KRTPTPUnicastParams>(bytes, kKRTClassPTPUnicastParams, c.consumed);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(Masters(read.get()), c.masters) << c.what;
  }
}

TEST(PTPUnicastRecord, MissingMasterAddressesBecomeZero) {
  std::vector<uint8_t> bytes = Slice(golden::PTPUnicastPlainMasters().Vector(), 0, 4 + 44);
  auto read = Decode<KRTPTPUnicastParams>(bytes, kKRTClassPTPUnicastParams);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetPrimaryMasterAddress()->ToString(true), "0.0.0.0");
  EXPECT_EQ(read->GetAlternateMasterAddress()->ToString(true), "0.0.0.0");
  EXPECT_EQ(read->GetMasterAddressCount(), 0u);
}

// --- profile parameters -----------------------------------------------------

TEST(PTPProfileRecord, GoldenBytesWithTheLittleEndianGrandmasterId) {
  KRTPTPProfileValues v;
  v.forwardableDestinationMac = true;
  v.systemFrameRate = 3;
  v.customFrameRate = 40;
  v.masterLockingStatus = 1;
  v.dropFrame = false;
  v.colorFrameIndication = true;
  v.currentLocalOffset = 3637;
  v.dailyJamTime = 18;
  v.daylightSavingCurrent = true;
  v.daylightSavingNextDiscontinuity = false;
  v.daylightSavingPreviousDailyJamTime = false;
  v.powerProfileVersion = 1;
  // Written at block offsets 18 and 19, least significant byte first, as the 0x1234 check below
  // shows.
  v.grandmasterId = 3;
  v.networkTimeInaccuracy = 50;
  v.stdUtcOffset = 3600;
  // The time zone name field is 4 bytes at block offset 28.
  v.stdTimeZoneName = "CET";
  v.includeAtoi = true;
  auto profile = Ref<KRTPTPProfileParams>::Adopt(new KRTPTPProfileParams(v));
  ExpectBothWays(profile.get(), golden::PTPProfile());

  profile->SetGrandmasterId(0x1234);
  profile->SetTimeZoneName("AEST");
  std::vector<uint8_t> bytes = Encode(profile.get());
  // 0x1234 is stored as 0x34, then 0x12.
  EXPECT_EQ(Slice(bytes, 4 + 18, 2), (std::vector<uint8_t>{0x34, 0x12}));
  EXPECT_EQ(Slice(bytes, 4 + 28, 4), (std::vector<uint8_t>{'A', 'E', 'S', 'T'}));
  bytes[4 + 32] = 'X';  // the byte after a full field is not part of the text
  auto read = Decode<KRTPTPProfileParams>(bytes, kKRTClassPTPProfileParams);
  EXPECT_EQ(read->GetGrandmasterId(), 0x1234);
  // A four-letter name fills the field with no terminator, and the reader stops at the field's
  // end.
  EXPECT_EQ(read->GetTimeZoneName(), "AEST");
}

}  // namespace
}  // namespace record_params_test
