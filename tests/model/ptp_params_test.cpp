/*
 * Tests the PTP parameter object and the PTP profile object: their defaults, the security key
 * table and per-message-type key table, the value constructors, and copying through the copy
 * constructor and Assign. Each object is made with new and wrapped by KRTRef::Adopt. Whole-record
 * checks come from the KRT_PTP_PARAMS_FIELDS and KRT_PTP_PROFILE_FIELDS field lists, expanded with
 * KRT_TEST_CHANGE_FIELD to build a changed record and with KRT_TEST_EXPECT_FIELD to compare two
 * records. Because every field then differs from its default, a copy that skipped any field would
 * fail the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTRef.h"
#include "PtpFieldChanges.h"
#include "support/LockProbe.h"

namespace ptp_params_test {
namespace {

using Params = KRTRef<KRTPTPParams>;
using Profile = KRTRef<KRTPTPProfileParams>;

// One named comparison. Both values are widened to int64_t so that bools, bytes, 16-bit words and
// 64-bit identities can share one table.
struct Row {
  const char* field;
  int64_t got;
  int64_t want;
};

void ExpectRows(std::initializer_list<Row> rows) {
  // EXPECT rather than ASSERT, so every row is checked even after one fails, and each failure
  // names its field.
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.field;
}

// Starts from default values and changes every listed field. reserved16 is set by hand because
// both this helper and ExpectSameValues handle it outside the field list.
KRTPTPParamsValues ChangedPTPValues() {
  KRTPTPParamsValues values;
  KRT_PTP_PARAMS_FIELDS(KRT_TEST_CHANGE_FIELD)
  values.reserved16 = 0x1234;
  return values;
}

// Compares every listed field plus reserved16, the same set that ChangedPTPValues alters.
void ExpectSameValues(const KRTPTPParamsValues& got, const KRTPTPParamsValues& want) {
  KRT_PTP_PARAMS_FIELDS(KRT_TEST_EXPECT_FIELD)
  EXPECT_EQ(got.reserved16, want.reserved16);
}

// Builds a key table with known contents. Ids run firstId, firstId+1 and so on, and key i is
// filled with the single byte 0x10*(i+1). With firstId 7, key 0 has id 7 and bytes 0x10, and key 1
// has id 8 and bytes 0x20.
KRTPTPSecurityKeys NumberedKeys(int firstId) {
  KRTPTPSecurityKeys keys{};
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    keys[i].keyId = firstId + i;
    std::memset(keys[i].key, 0x10 * (i + 1), sizeof keys[i].key);
  }
  return keys;
}

bool SameKeys(const KRTPTPSecurityKeys& a, const KRTPTPSecurityKeys& b) {
  // Byte-for-byte comparison of the whole table, covering ids and key bytes in one call.
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

TEST(PTPParams, Defaults) {
  Params p = Params::Adopt(new KRTPTPParams);
  EXPECT_EQ(p->GetClassId(), kKRTClassPTPParams);
  // Reference defaults. The grandmaster and parent identities are cast to int64_t, so an all-ones
  // 64-bit identity reads as -1 here.
  ExpectRows({
      {"version", p->GetVersion(), 2},
      {"transmissionType", p->GetTransmissionType(), 1},
      {"profile", p->GetProfile(), 0},
      {"clockMode", p->GetClockMode(), 1},
      {"delayMechanism", p->GetDelayMechanism(), 1},
      {"timeScale", p->GetTimeScale(), 1},
      {"timeTraceable", p->GetTimeTraceable(), false},
      {"frequencyTraceable", p->GetFrequencyTraceable(), false},
      {"reserved16", p->GetReserved16(), 0},
      {"twoStep", p->GetTwoStep(), false},
      {"domainNumber", p->GetDomainNumber(), 0},
      {"announceReceiptTimeout", p->GetAnnounceReceiptTimeout(), 3},
      {"priority1", p->GetPriority1(), 128},
      {"clockClass", p->GetClockClass(), 248},
      {"clockAccuracy", p->GetClockAccuracy(), 0x2B},
      {"clockVariance", p->GetClockVariance(), 0xFFFF},
      {"priority2", p->GetPriority2(), 128},
      {"grandmasterIdentity", int64_t(p->GetGrandmasterIdentity()), -1},
      {"stepsRemoved", p->GetStepsRemoved(), 0},
      {"timeSourceChoice", p->GetTimeSourceChoice(), 5},
      {"timeSource", p->GetTimeSource(), 0},
      {"announceInterval", p->GetAnnounceInterval(), 0},
      {"syncInterval", p->GetSyncInterval(), 0},
      {"delayReqInterval", p->GetDelayReqInterval(), 0},
      {"hybridMode", p->GetHybridMode(), true},
      {"utcOffset", p->GetCurrentUtcOffset(), 37},
      {"baseUtcOffset", p->GetBaseUtcOffset(), 37},
      {"ipv6MulticastScope", p->GetIPv6MulticastScope(), 14},
      {"ignoreBmca", p->GetIgnoreBmca(), false},
      {"clockStratumV1", p->GetClockStratumV1(), 4},
      {"clockVarianceV1", p->GetClockVarianceV1(), 0x7FFF},
      {"gmClockStratumV1", p->GetGmClockStratumV1(), 4},
      {"gmClockVarianceV1", p->GetGmClockVarianceV1(), 0x7FFF},
      {"gmIsPreferredV1", p->GetGmIsPreferredV1(), false},
      {"parentClockIdentity", int64_t(p->GetParentClockIdentity()), -1},
      {"sdoId", p->GetSdoId(), 0},
      {"messageTypeSpecific", p->GetMessageTypeSpecific(), 0},
      {"securityMechanism", p->GetSecurityMechanism(), false},
      {"securityParameterPointer", p->GetSecurityParameterPointer(), 0},
      {"securityAllowCorrectionChange", p->GetSecurityAllowCorrectionChange(), true},
      {"securityDiscardNonCompliant", p->GetSecurityDiscardNonCompliant(), false},
  });
  // Strings can't go in a Row, so they are compared on their own.
  EXPECT_EQ(p->GetSubdomainName(), "_DFLT");
  EXPECT_EQ(p->GetClockIdentifierV1(), "HAND");
  EXPECT_EQ(p->GetGmClockIdentifierV1(), "HAND");
}

// The table has one key index per message type, 16 entries in all. Slots for reserved types hold
// kKRTPTPNoKey.
TEST(PTPParams, DefaultKeyPerMessageType) {
  const uint8_t none = kKRTPTPNoKey;
  // Sync, Delay_Req, Pdelay_Req, Pdelay_Resp, 4 reserved, Follow_Up,
  // Delay_Resp, Pdelay_Resp_Follow_Up, Announce, Signaling, Management, 2 reserved.
  const KRTPTPKeyPerMessageType expected = {1, 3, 3, 3, none, none, none, none,
                                            2, 3, 3, 0, none, none, none, none};
  Params p = Params::Adopt(new KRTPTPParams);
  EXPECT_EQ(p->GetKeyPerMessageType(), expected);
  EXPECT_EQ(KRTPTPKeyPerMessageDefault, expected);

  const uint8_t custom[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // The setter reads 16 bytes from the pointer, checked here against a table whose entry i is i.
  p->SetKeyPerMessageType(custom);
  EXPECT_EQ(std::memcmp(p->GetKeyPerMessageType().data(), custom, sizeof custom), 0);
  // Passing nullptr puts the default table back instead of keeping the custom one.
  p->SetKeyPerMessageType(nullptr);
  EXPECT_EQ(p->GetKeyPerMessageType(), expected);
}

TEST(PTPParams, FreshKeysAreNumberedAndRandom) {
  Params a = Params::Adopt(new KRTPTPParams);
  Params b = Params::Adopt(new KRTPTPParams);
  // Each new object draws its own keys. Ids are numbered 1 upward, and the key bytes are random.
  KRTPTPSecurityKeys ka = a->GetSecurityKeys(), kb = b->GetSecurityKeys();
  std::set<std::string> distinct;
  for (int i = 0; i < kKRTPTPSecurityKeyCount; ++i) {
    EXPECT_EQ(ka[i].keyId, i + 1);
    EXPECT_EQ(kb[i].keyId, i + 1);
    // The string is built with an explicit length, so zero bytes inside a key don't cut it short
    // and two keys can't look equal by accident.
    distinct.emplace(reinterpret_cast<const char*>(ka[i].key), sizeof ka[i].key);
    distinct.emplace(reinterpret_cast<const char*>(kb[i].key), sizeof kb[i].key);
  }
  EXPECT_EQ(distinct.size(), 8u);  // no two keys alike, across objects too

  a->SetSecurityKeys(nullptr);  // a redraw gives new bytes, same numbering
  EXPECT_FALSE(SameKeys(a->GetSecurityKeys(), ka));
  // Key index 3 still carries id 4, matching the i+1 numbering.
  EXPECT_EQ(a->GetSecurityKeys()[3].keyId, 4);
}

TEST(PTPParams, SetSecurityKeysCopiesTheTable) {
  Params p = Params::Adopt(new KRTPTPParams);
  KRTPTPSecurityKeys keys = NumberedKeys(7);
  // The table is read through a raw pointer. The later byte comparison shows ids and bytes taken
  // over unchanged.
  p->SetSecurityKeys(keys.data());
  EXPECT_TRUE(SameKeys(p->GetSecurityKeys(), keys));
}

TEST(PTPParams, ValueConstructorTakesEveryFieldAndSetsBothUtcOffsets) {
  KRTPTPParamsValues values = ChangedPTPValues();
  KRTPTPSecurityKeys keys = NumberedKeys(11);
  // The last 12 entries are zero-initialized, and the 16-byte memcmp below checks those too.
  const uint8_t table[16] = {3, 2, 1, 0};
  Params p = Params::Adopt(new KRTPTPParams(values, keys.data(), table));
  ExpectSameValues(p->GetValues(), values);
  // The constructor sets the base offset from values.utcOffset as well as the current one.
  EXPECT_EQ(p->GetBaseUtcOffset(), values.utcOffset);
  EXPECT_TRUE(SameKeys(p->GetSecurityKeys(), keys));
  EXPECT_EQ(std::memcmp(p->GetKeyPerMessageType().data(), table, sizeof table), 0);

  // Missing tables give fresh keys and the default assignment.
  Params q = Params::Adopt(new KRTPTPParams(values, nullptr, nullptr));
  // With no key table given, fresh keys are drawn and numbered from 1 again.
  EXPECT_EQ(q->GetSecurityKeys()[0].keyId, 1);
  EXPECT_EQ(q->GetKeyPerMessageType(), KRTPTPKeyPerMessageDefault);
}

TEST(PTPParams, CurrentUtcOffsetMovesAloneAndRestores) {
  Params p = Params::Adopt(new KRTPTPParams);
  // Only the current offset moves (37 to 38). RestoreUtcOffset then copies the base 37 back.
  p->SetCurrentUtcOffset(38);
  EXPECT_EQ(p->GetCurrentUtcOffset(), 38);
  EXPECT_EQ(p->GetBaseUtcOffset(), 37);
  p->RestoreUtcOffset();
  EXPECT_EQ(p->GetCurrentUtcOffset(), 37);
}

TEST(PTPParams, CopyAndAssignTakeEveryFieldAndTheSourcesKeys) {
  KRTPTPSecurityKeys keys = NumberedKeys(21);
  const uint8_t table[16] = {0, 0, 1, 1};
  Params source = Params::Adopt(new KRTPTPParams(ChangedPTPValues(), keys.data(), table));
  // The current offset of 99 differs from the base, so the separate base check below shows the
  // base was copied in its own right.
  source->SetCurrentUtcOffset(99);  // current and configured offset differ
  // Two extra references raise the source count to 3. This makes it visible if a copy took over
  // the count instead of starting at 1.
  source->AddRef();
  source->AddRef();  // the copy's count is its own whatever the source's is

  Params copy = Params::Adopt(new KRTPTPParams(*source));
  Params assigned = Params::Adopt(new KRTPTPParams);
  assigned->Assign(*source);
  // The same checks run for the copy-constructed object and the assigned one.
  for (KRTPTPParams* p : {copy.get(), assigned.get()}) {
    ExpectSameValues(p->GetValues(), source->GetValues());
    EXPECT_EQ(p->GetBaseUtcOffset(), source->GetBaseUtcOffset());
    EXPECT_TRUE(SameKeys(p->GetSecurityKeys(), keys));  // not fresh ones
    EXPECT_EQ(p->GetKeyPerMessageType(), source->GetKeyPerMessageType());
  }
  EXPECT_EQ(copy->GetRefCount(), 1);

  // Changing the copy's name and redrawing its keys must leave the source alone. The source keeps
  // its changed name, _DFLTX, and the keys it was built with.
  copy->SetSubdomainName("_ALT2");
  copy->SetSecurityKeys(nullptr);
  EXPECT_EQ(source->GetSubdomainName(), "_DFLTX");
  EXPECT_TRUE(SameKeys(source->GetSecurityKeys(), keys));
  // These two calls balance the two AddRef calls, so the KRTRef's own release at scope end is the
  // last one.
  source->Release();
  source->Release();
}

TEST(PTPParams, AssignToItselfKeepsEverything) {
  Params p = Params::Adopt(new KRTPTPParams(ChangedPTPValues(), nullptr, nullptr));
  // The keys were drawn at random from nullptr, so they are saved first in order to compare them
  // after the self-assignment.
  KRTPTPSecurityKeys keys = p->GetSecurityKeys();
  p->Assign(*p);
  // ChangedPTPValues gives the same record on each call, so a fresh call serves as the expected
  // value.
  ExpectSameValues(p->GetValues(), ChangedPTPValues());
  EXPECT_TRUE(SameKeys(p->GetSecurityKeys(), keys));
}

// The source is copied out under its own lock before ours is taken: an
// assignment the other way round on another thread cannot deadlock with it.
TEST(PTPParams, AssignNeverHoldsBothLocks) {
  Params source = Params::Adopt(new KRTPTPParams(ChangedPTPValues(), nullptr, nullptr));
  Params target = Params::Adopt(new KRTPTPParams);
  EXPECT_TRUE(LockFreeWhileWaitingFor(target.get(), source.get(), [&] { target->Assign(*source); }));
  // Besides not holding both locks, the assignment must still have copied every field.
  ExpectSameValues(target->GetValues(), ChangedPTPValues());
}

KRTPTPProfileValues ChangedProfileValues() {
  // The same approach as ChangedPTPValues, over the profile field list, with no extra field.
  KRTPTPProfileValues values;
  KRT_PTP_PROFILE_FIELDS(KRT_TEST_CHANGE_FIELD)
  return values;
}

void ExpectSameValues(const KRTPTPProfileValues& got, const KRTPTPProfileValues& want) {
  KRT_PTP_PROFILE_FIELDS(KRT_TEST_EXPECT_FIELD)
}

TEST(PTPProfileParams, Defaults) {
  Profile p = Profile::Adopt(new KRTPTPProfileParams);
  EXPECT_EQ(p->GetClassId(), kKRTClassPTPProfileParams);
  // Reference defaults for the profile object. The time zone name is a string and is checked after
  // the table.
  ExpectRows({
      {"forwardableDestinationMac", p->GetForwardableDestinationMac(), true},
      {"systemFrameRate", p->GetSystemFrameRate(), 3},
      {"customFrameRate", p->GetCustomFrameRate(), 40},
      {"masterLockingStatus", p->GetMasterLockingStatus(), 1},
      {"dropFrame", p->GetDropFrame(), false},
      {"colorFrameIndication", p->GetColorFrameIndication(), false},
      {"currentLocalOffset", p->GetCurrentLocalOffset(), 3637},
      {"dailyJamTime", p->GetDailyJamTime(), 18},
      {"daylightSavingCurrent", p->GetDaylightSavingCurrent(), false},
      {"daylightSavingNextDiscontinuity", p->GetDaylightSavingNextDiscontinuity(), false},
      {"daylightSavingPreviousDailyJamTime", p->GetDaylightSavingPreviousDailyJamTime(), false},
      {"powerProfileVersion", p->GetPowerProfileVersion(), 0},
      {"grandmasterId", p->GetGrandmasterId(), 3},
      {"networkTimeInaccuracy", p->GetNetworkTimeInaccuracy(), 0},
      {"stdUtcOffset", p->GetStdUtcOffset(), 3600},
      {"includeAtoi", p->GetIncludeAtoi(), true},
  });
  EXPECT_EQ(p->GetTimeZoneName(), "CET");
}

TEST(PTPProfileParams, ValueConstructorCopyAndAssign) {
  const KRTPTPProfileValues values = ChangedProfileValues();
  // Builds the source from changed values and confirms the value constructor takes every field.
  Profile source = Profile::Adopt(new KRTPTPProfileParams(values));
  ExpectSameValues(source->GetValues(), values);

  Profile copy = Profile::Adopt(new KRTPTPProfileParams(*source));
  Profile assigned = Profile::Adopt(new KRTPTPProfileParams);
  assigned->Assign(*source);
  ExpectSameValues(copy->GetValues(), values);
  ExpectSameValues(assigned->GetValues(), values);

  // Changing the copy must not reach the source. The source keeps its changed zone, CETX, and its
  // changed forwardable flag, false, against a default of true.
  copy->SetTimeZoneName("EST");
  copy->SetForwardableMac(true);
  EXPECT_EQ(source->GetTimeZoneName(), "CETX");
  EXPECT_FALSE(source->GetForwardableDestinationMac());

  // Self-assignment must leave the values intact.
  source->Assign(*source);
  ExpectSameValues(source->GetValues(), values);
}

}  // namespace
}  // namespace ptp_params_test
