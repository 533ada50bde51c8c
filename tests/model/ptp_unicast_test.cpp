/*
 * Tests the PTP unicast parameter object and its master list, plus the construction of master,
 * unicast slave and controlled master records. The master list holds two kinds of entry, plain
 * addresses and controlled masters, as shared reference-counted objects. Copies and assignments
 * share those entries and add a reference each. The primary and alternate addresses, by contrast,
 * are objects owned by each parameter object, and incoming address values are copied into them.
 * Reference counts on the entries are the main evidence for who holds what.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PtpFieldChanges.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTRef.h"

namespace ptp_unicast_test {
namespace {

using Unicast = KRTRef<KRTPTPUnicastParams>;
using Addr = KRTRef<KRTNetAddr>;
using Controlled = KRTRef<KRTPTPUnicastControlledMaster>;

// Builds an owning reference from IPv4 text. Callers pass .get() of a temporary, which lives until
// the end of the full expression, so only code that copies the address can use it.
Addr IPv4(const char* text) { return Addr::Adopt(new KRTNetAddr(text, kKRTParseIPv4)); }

KRTPTPUnicastValues ChangedUnicastValues() {
  // Starts from defaults and changes every field in the unicast field list.
  KRTPTPUnicastValues values;
  KRT_PTP_UNICAST_FIELDS(KRT_TEST_CHANGE_FIELD)
  return values;
}

void ExpectSameValues(const KRTPTPUnicastValues& got, const KRTPTPUnicastValues& want) {
  KRT_PTP_UNICAST_FIELDS(KRT_TEST_EXPECT_FIELD)
}

// Collects entry pointers in list order, so two lists compare equal only when they hold the very
// same objects.
std::vector<KRTDefClass*> Masters(const KRTPTPUnicastParams& params) {
  std::vector<KRTDefClass*> entries;
  for (size_t i = 0; i < params.GetMasterAddressCount(); ++i) entries.push_back(params.GetMasterAddress(i));
  return entries;
}

// Unicast parameters with two shared entries: a plain address and a
// controlled master. The fixture keeps its own reference to each, so the
// counts show what the lists hold.
class UnicastMasters : public ::testing::Test {
 protected:
  void SetUp() override {
    source = Unicast::Adopt(new KRTPTPUnicastParams(ChangedUnicastValues(), IPv4("10.0.0.1").get(),
                                                    IPv4("10.0.0.2").get()));
    source->AddGroupId(7);
    // The cast gives both pointers one type for the initializer list. The extra reference is the
    // one AddMasterAddress takes over, so each entry ends at count 2.
    for (KRTDefClass* entry : {static_cast<KRTDefClass*>(plain.get()), static_cast<KRTDefClass*>(controlled.get())})
      entry->AddRef();
    source->AddMasterAddress(plain.get());
    source->AddMasterAddress(controlled.get());
  }
  // The 1 is the fixture's own reference, and count is how many lists hold the entry. After a
  // copy, for example, two lists give a count of 3.
  void ExpectListRefs(int32_t count) {
    EXPECT_EQ(plain->GetRefCount(), 1 + count);
    EXPECT_EQ(controlled->GetRefCount(), 1 + count);
  }

  Addr plain = IPv4("192.0.2.1");
  // The controlled master copies its address, so the temporary address may be destroyed here. Its
  // group id is 9.
  Controlled controlled = Controlled::Adopt(new KRTPTPUnicastControlledMaster(IPv4("192.0.2.2").get(), 9));
  Unicast source;
};

TEST(PTPUnicastParams, Defaults) {
  Unicast u = Unicast::Adopt(new KRTPTPUnicastParams);
  EXPECT_EQ(u->GetClassId(), kKRTClassPTPUnicastParams);
  const struct {
    const char* field;
    int64_t got, want;
  } rows[] = {
      {"transmissionDuration", u->GetTransmissionDuration(), 60},
      {"useLoadBalancing", u->GetUseLoadBalancing(), false},
      {"avoidMasterHopping", u->GetAvoidMasterHopping(), true},
      {"recommendationValidity", u->GetRecommendationValidity(), 5},
      {"maxRecommendedMasters", u->GetMaxRecommendedMasters(), 5},
      {"maxUtilization", u->GetMaxUtilization(), 90},
      {"maxRequestsPerSecond", u->GetMaxRequestsPerSecond(), 10000},
      {"master count", int64_t(u->GetMasterAddressCount()), 0},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.field;
  // The default constructor starts with group ids 0, 1 and 255.
  EXPECT_EQ(u->GetGroupIds(), (std::vector<uint8_t>{0, 1, 255}));
  // Both addresses exist from the start as zero IPv4 values, and they are two separate objects.
  for (KRTNetAddr* a : {u->GetPrimaryMasterAddress(), u->GetAlternateMasterAddress()}) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetType(), kKRTAddrIPv4);
    EXPECT_TRUE(a->IsZero());
  }
  EXPECT_NE(u->GetPrimaryMasterAddress(), u->GetAlternateMasterAddress());
}

TEST(PTPUnicastParams, ValueConstructorCopiesAddressesAndStartsEmpty) {
  Addr primary = IPv4("10.1.1.1");
  // A null alternate is allowed and reads back as 0.0.0.0.
  Unicast u = Unicast::Adopt(new KRTPTPUnicastParams(ChangedUnicastValues(), primary.get(), nullptr));
  ExpectSameValues(u->GetValues(), ChangedUnicastValues());
  // The primary is a new object holding the same value. The caller's refcount of 1 shows that no
  // reference to it was kept.
  EXPECT_NE(u->GetPrimaryMasterAddress(), primary.get());
  EXPECT_EQ(u->GetPrimaryMasterAddress()->ToString(), "10.1.1.1");
  EXPECT_EQ(u->GetAlternateMasterAddress()->ToString(), "0.0.0.0");
  // Unlike the default constructor, this constructor starts with no group ids.
  EXPECT_TRUE(u->GetGroupIds().empty());
  EXPECT_EQ(u->GetMasterAddressCount(), 0u);
  EXPECT_EQ(primary->GetRefCount(), 1);
}

TEST_F(UnicastMasters, ListHoldsBothKindsOfEntry) {
  // A null entry is not added, so the count stays at 2.
  source->AddMasterAddress(static_cast<KRTNetAddr*>(nullptr));  // ignored
  ASSERT_EQ(source->GetMasterAddressCount(), 2u);
  EXPECT_EQ(source->GetMasterAddress(0), plain.get());
  EXPECT_EQ(source->GetMasterAddress(1), controlled.get());
  // An index past the end gives null.
  EXPECT_EQ(source->GetMasterAddress(2), nullptr);
  // GetEntryAddress returns a plain address itself and a controlled master's inner address. Any
  // other object, or null, gives null.
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(source->GetMasterAddress(0)), plain.get());
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(source->GetMasterAddress(1)), controlled->GetAddress());
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(source.get()), nullptr);
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(nullptr), nullptr);
  ExpectListRefs(1);

  // Clearing releases the list's reference on each entry, bringing both counts back to 1.
  source->ClearMasterAddresses();
  EXPECT_EQ(source->GetMasterAddressCount(), 0u);
  ExpectListRefs(0);
}

TEST_F(UnicastMasters, CopySharesEntriesWithAReferenceEach) {
  // The copy holds the same entry objects as the source, adding one reference to each, so both
  // counts are now 3.
  Unicast copy = Unicast::Adopt(new KRTPTPUnicastParams(*source));
  EXPECT_EQ(Masters(*copy), Masters(*source));
  ExpectListRefs(2);
  ExpectSameValues(copy->GetValues(), source->GetValues());
  EXPECT_EQ(copy->GetGroupIds(), source->GetGroupIds());
  EXPECT_EQ(copy->GetRefCount(), 1);

  // Primary and alternate are the copy's own objects.
  EXPECT_NE(copy->GetPrimaryMasterAddress(), source->GetPrimaryMasterAddress());
  EXPECT_EQ(copy->GetPrimaryMasterAddress()->ToString(), "10.0.0.1");
  EXPECT_EQ(copy->GetAlternateMasterAddress()->ToString(), "10.0.0.2");
  copy->GetPrimaryMasterAddress()->SetIPv4(0x0A000063);
  copy->AddGroupId(8);
  EXPECT_EQ(source->GetPrimaryMasterAddress()->ToString(), "10.0.0.1");
  EXPECT_EQ(source->GetGroupIds(), (std::vector<uint8_t>{7}));

  // Dropping the last reference destroys the copy, which releases one reference per entry.
  copy = Unicast();  // destroying the copy gives its references back
  ExpectListRefs(1);
}

TEST_F(UnicastMasters, AssignReplacesTheListAndKeepsOwnAddressObjects) {
  Unicast target = Unicast::Adopt(new KRTPTPUnicastParams);
  Addr old = IPv4("198.51.100.1");
  // The extra reference is taken over by the list. After Assign, the count of 1 shows the list
  // released it.
  old->AddRef();
  target->AddMasterAddress(old.get());
  KRTNetAddr* primary = target->GetPrimaryMasterAddress();

  // Assign replaces the list and the group ids rather than merging them. The ids become {7}, not
  // the defaults plus 7.
  target->Assign(*source);
  EXPECT_EQ(old->GetRefCount(), 1);  // the replaced entry was released
  EXPECT_EQ(Masters(*target), Masters(*source));
  ExpectListRefs(2);
  ExpectSameValues(target->GetValues(), source->GetValues());
  EXPECT_EQ(target->GetGroupIds(), (std::vector<uint8_t>{7}));
  // The target keeps its own primary object, whose contents are overwritten with the source's
  // value.
  EXPECT_EQ(target->GetPrimaryMasterAddress(), primary);
  EXPECT_EQ(primary->ToString(), "10.0.0.1");
  EXPECT_EQ(target->GetAlternateMasterAddress()->ToString(), "10.0.0.2");
}

TEST_F(UnicastMasters, AssignToItselfKeepsTheList) {
  const std::vector<KRTDefClass*> before = Masters(*source);
  // Assigning to itself leaves the same entries, each still at count 2, along with the ids,
  // addresses and values.
  source->Assign(*source);
  EXPECT_EQ(Masters(*source), before);
  ExpectListRefs(1);
  EXPECT_EQ(source->GetGroupIds(), (std::vector<uint8_t>{7}));
  EXPECT_EQ(source->GetPrimaryMasterAddress()->ToString(), "10.0.0.1");
  ExpectSameValues(source->GetValues(), ChangedUnicastValues());
}

TEST(PTPMaster, NewMasterHoldsACopyOfTheAddressAndResetValues) {
  Addr from = IPv4("192.0.2.10");
  // Made with new and released by hand below. The constructor copies the address into an object of
  // its own.
  auto* m = new KRTPTPMaster(from.get());
  EXPECT_EQ(m->GetClassId(), kKRTClassPTPMaster);
  EXPECT_NE(m->GetAddress(), from.get());
  EXPECT_EQ(m->GetAddress()->ToString(), "192.0.2.10");
  const struct {
    const char* field;
    int64_t got, want;
  } rows[] = {
      {"clockIdentity", int64_t(m->GetClockIdentity()), 0},
      {"priority1", m->GetPriority1(), 0xFF},
      {"clockClass", m->GetClockClass(), 0xFF},
      {"clockAccuracy", m->GetClockAccuracy(), 0xFF},
      {"priority2", m->GetPriority2(), 0xFF},
      {"clockVariance", m->GetClockVariance(), 0xFFFF},
      {"extraWord1", m->GetExtraWord1(), 0xFFFF},
      {"extraWord2", m->GetExtraWord2(), 0},
      {"extraWord3", m->GetExtraWord3(), 0},
      {"extraByte", m->GetExtraByte(), 0},
      {"grandmasterIdentity", int64_t(m->GetGrandmasterIdentity()), 0},
      {"announce logInterval", m->GetAnnounceInfo().logInterval, -7},
      {"sync logInterval", m->GetSyncInfo().logInterval, -7},
      {"delayReq logInterval", m->GetDelayReqInfo().logInterval, -7},
      {"announce durationUs", int64_t(m->GetAnnounceInfo().durationUs), 0},
      {"announceIntervalValid", m->GetAnnounceIntervalValid(), false},
      {"syncIntervalValid", m->GetSyncIntervalValid(), false},
      {"delayIntervalValid", m->GetDelayIntervalValid(), false},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.field;
  // This Release drops the master's only reference. The caller's address is left at count 1, so
  // the master never held it.
  m->Release();
  EXPECT_EQ(from->GetRefCount(), 1);
}

TEST(PTPMaster, ResetReturnsEveryFieldAndTheAddress) {
  KRTRef<KRTPTPMaster> m = KRTRef<KRTPTPMaster>::Adopt(new KRTPTPMaster(nullptr));
  // A null address still yields an address object, reading 0.0.0.0.
  EXPECT_EQ(m->GetAddress()->ToString(), "0.0.0.0");
  // Assign copies the value into the master's own address object, so the temporary may go.
  m->GetAddress()->Assign(IPv4("192.0.2.10").get());
  m->SetClockIdentity(42);
  m->SetSyncInfo({3, 5000000, {}});
  m->SetSyncIntervalValid(true);
  m->SetExtraWord1(1);
  // Reset puts every field back to the constructor's values and sets the address back to 0.0.0.0.
  m->Reset();
  EXPECT_EQ(m->GetAddress()->ToString(), "0.0.0.0");
  EXPECT_EQ(m->GetClockIdentity(), 0u);
  EXPECT_EQ(m->GetSyncInfo().logInterval, -7);
  EXPECT_EQ(m->GetSyncInfo().durationUs, 0u);
  EXPECT_FALSE(m->GetSyncIntervalValid());
  EXPECT_EQ(m->GetExtraWord1(), 0xFFFF);
}

TEST(PTPUnicastSlave, CopiesTheMasterAddressAndStartsAtZero) {
  Addr from = IPv4("192.0.2.20");
  KRTRef<KRTPTPUnicastSlave> s = KRTRef<KRTPTPUnicastSlave>::Adopt(new KRTPTPUnicastSlave(from.get()));
  EXPECT_EQ(s->GetClassId(), kKRTClassPTPUnicastSlave);
  EXPECT_NE(s->GetMasterAddress(), from.get());
  EXPECT_EQ(s->GetMasterAddress()->ToString(), "192.0.2.20");
  // All three interval records start equal to a value-initialized KRTPTPIntervalInfo.
  for (const KRTPTPIntervalInfo& info : {s->GetAnnounceInfo(), s->GetSyncInfo(), s->GetDelayRespInfo()})
    EXPECT_TRUE(info == KRTPTPIntervalInfo{});
  // Setting one interval record leaves the others at zero.
  s->SetDelayRespInfo({-3, 60000000, {}});
  EXPECT_EQ(s->GetDelayRespInfo().durationUs, 60000000u);
  EXPECT_EQ(s->GetSyncInfo().durationUs, 0u);
}

TEST(PTPUnicastControlledMaster, CopiesTheAddressKeepsTheGroupIdAndZeroesTheRest) {
  Addr from = IPv4("192.0.2.30");
  Controlled c = Controlled::Adopt(new KRTPTPUnicastControlledMaster(from.get(), 255));
  EXPECT_EQ(c->GetClassId(), kKRTClassPTPUnicastControlledMaster);
  EXPECT_NE(c->GetAddress(), from.get());
  EXPECT_EQ(c->GetAddress()->ToString(), "192.0.2.30");
  EXPECT_EQ(c->GetGroupId(), 255);
  // Apart from the copied address and the group id given, every one of these fields starts at 0.
  const int64_t fields[] = {int64_t(c->GetClockIdentity()), c->GetAnnounceLogInterval(),
                            int64_t(c->GetAnnounceDurationUs()), c->GetAnnounceDurationStart().seconds,
                            c->GetQualityValid(), c->GetPriority1(), c->GetClockClass(), c->GetClockAccuracy(),
                            c->GetClockVariance(), c->GetPriority2(), c->GetQualityExtra(),
                            c->GetUtilizationValid(), c->GetUtilization(), c->GetExtraCount(), c->GetRate(),
                            c->GetRateLimit(), c->GetRecommendations()};
  for (int64_t f : fields) EXPECT_EQ(f, 0);

  // A null address gives a zero IPv4 address, as it does for KRTPTPMaster.
  Controlled none = Controlled::Adopt(new KRTPTPUnicastControlledMaster(nullptr, 0));
  EXPECT_EQ(none->GetAddress()->ToString(), "0.0.0.0");
}

}  // namespace
}  // namespace ptp_unicast_test
