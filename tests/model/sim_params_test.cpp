#include <gtest/gtest.h>

#include <vector>

#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRef.h"
#include "model/KRTVLANSimParams.h"
#include "support/ManualClock.h"

namespace sim_params_test {
namespace {

constexpr int64_t kSecond = 1000000;
constexpr int64_t k20210210Noon = 1612958400;    // 2021-02-10 12:00:00 UTC
constexpr int64_t k20210331Last10 = 1617234600;  // 2021-03-31 23:50:00 UTC
constexpr int64_t k20210401 = 1617235200;        // 2021-04-01 00:00:00 UTC
constexpr int64_t k20211215 = 1639526400;        // 2021-12-15 00:00:00 UTC
constexpr int64_t k20220101 = 1640995200;        // 2022-01-01 00:00:00 UTC

// Every field of the field list, so a field left out of a copy shows.
#define KRT_TEST_FIELD(type, name, Name, init) int64_t(p->Get##Name()),
std::vector<int64_t> Fields(const KRTFailSimParams* p) { return {KRT_FAILSIM_FIELDS(KRT_TEST_FIELD)}; }
std::vector<int64_t> Fields(const KRTVLANSimParams* p) { return {KRT_VLANSIM_FIELDS(KRT_TEST_FIELD)}; }
#undef KRT_TEST_FIELD

std::vector<int64_t> Fields(const KRTDateSimParams* p) {
  return {p->GetActive(), p->GetLeapSecondIndicator(), p->GetPendingLeapSecond(), p->GetSimulatedDateTime(),
          int64_t(p->GetLeapInstant()), p->GetOffset()};
}

int64_t Micros(const KRTTimeOfDay& t) { return t.seconds * kSecond + t.microseconds; }

// Runs each test on a manual clock that only moves when told.
class SimParams : public ::testing::Test {
 protected:
  void SetUp() override { KRTClockTestAccess::UseManual(k20210210Noon * kSecond); }
  void TearDown() override { KRTClockTestAccess::UseSystem(); }
};

TEST_F(SimParams, Defaults) {
  auto fail = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams);
  auto vlan = KRTRef<KRTVLANSimParams>::Adopt(new KRTVLANSimParams);
  auto date = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams);
  struct {
    const KRTDefClass* object;
    KRTClassId classId;
    std::vector<int64_t> fields, expected;
  } cases[] = {
      {fail.get(), kKRTClassFailSimParams, Fields(fail.get()), {0, 300, 360, 30, 35}},
      {vlan.get(), kKRTClassVLANSimParams, Fields(vlan.get()), {0, 0, 0, 0, 0}},
      // Ten minutes before the next quarter, whose boundary holds the leap second.
      {date.get(), kKRTClassDateSimParams, Fields(date.get()), {0, 0, 0, k20210331Last10, k20210401 * kSecond, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.object->GetClassId(), c.classId);
    EXPECT_EQ(c.object->GetRefCount(), 1);
    EXPECT_EQ(c.fields, c.expected) << c.classId;
  }
}

TEST_F(SimParams, FailAndVlanCopyAndAssign) {
  auto fail = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams(true, 10, 20, 3, 4));
  auto vlan = KRTRef<KRTVLANSimParams>::Adopt(new KRTVLANSimParams(true, 4094, 7, true, true));
  fail->AddRef();  // a copy starts at count 1 whatever the source's count
  auto failCopy = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams(*fail));
  auto vlanCopy = KRTRef<KRTVLANSimParams>::Adopt(new KRTVLANSimParams(*vlan));
  fail->Release();
  EXPECT_EQ(failCopy->GetRefCount(), 1);
  EXPECT_EQ(Fields(failCopy.get()), (std::vector<int64_t>{1, 10, 20, 3, 4}));
  EXPECT_EQ(Fields(vlanCopy.get()), (std::vector<int64_t>{1, 4094, 7, 1, 1}));

  failCopy->SetTbfTo(99);  // independent of the source
  vlanCopy->SetVlanId(5);
  EXPECT_EQ(fail->GetTbfTo(), 20);
  EXPECT_EQ(vlan->GetVlanId(), 4094);

  auto failDest = KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams);
  auto vlanDest = KRTRef<KRTVLANSimParams>::Adopt(new KRTVLANSimParams);
  failDest->Assign(*fail);
  vlanDest->Assign(*vlan);
  EXPECT_EQ(Fields(failDest.get()), Fields(fail.get()));
  EXPECT_EQ(Fields(vlanDest.get()), Fields(vlan.get()));

  fail->Lock();  // self-assignment under a held lock: unchanged, no deadlock
  fail->Assign(*fail);
  fail->Unlock();
  vlan->Assign(*vlan);
  EXPECT_EQ(Fields(fail.get()), (std::vector<int64_t>{1, 10, 20, 3, 4}));
  EXPECT_EQ(Fields(vlan.get()), (std::vector<int64_t>{1, 4094, 7, 1, 1}));
  EXPECT_EQ(Fields(failDest.get()), Fields(fail.get()));
}

TEST_F(SimParams, DateValueConstructorAndSetters) {
  auto date = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(true, 2, k20211215));
  EXPECT_EQ(Fields(date.get()), (std::vector<int64_t>{1, 2, 2, k20211215, k20220101 * kSecond, 0}));
  date->SetLeapSecondIndicator(1);
  EXPECT_EQ(date->GetLeapSecondIndicator(), 1);
  EXPECT_EQ(date->GetPendingLeapSecond(), 1);
  date->SetSimulatedDateTime(k20210331Last10);  // the leap instant follows
  EXPECT_EQ(date->GetLeapInstant(), uint64_t(k20210401 * kSecond));
  date->SetSimulatedDateTime(int64_t(4102444800) - 600);  // 2099-12-31 23:50: past 2038 and 32-bit time
  EXPECT_EQ(date->GetLeapInstant(), uint64_t(4102444800) * kSecond);
}

TEST_F(SimParams, DateCopyAndAssign) {
  auto source = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(true, 1, k20211215));
  source->SetOffset(-42 * kSecond);
  auto copy = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(*source));
  EXPECT_EQ(Fields(copy.get()), Fields(source.get()));  // the offset comes along

  auto dest = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams);
  dest->SetOffset(7);
  dest->Assign(*source);  // configuration only: the running offset stays
  EXPECT_EQ(Fields(dest.get()), (std::vector<int64_t>{1, 1, 1, k20211215, k20220101 * kSecond, 7}));

  source->Assign(*source);
  EXPECT_EQ(Fields(source.get()), (std::vector<int64_t>{1, 1, 1, k20211215, k20220101 * kSecond, -42 * kSecond}));
}

TEST_F(SimParams, SimulatedTimeByState) {
  auto date = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(false, 0, k20210331Last10));
  KRTClockTestAccess::Advance(123000);
  KRTTimeOfDay out;
  date->GetSimulatedTime(&out, true);  // inactive: real time, running or not
  EXPECT_EQ(Micros(out), k20210210Noon * kSecond + 123000);
  date->GetSimulatedTime(&out, false);
  EXPECT_EQ(Micros(out), k20210210Noon * kSecond + 123000);

  date->SetActive(true);
  date->GetSimulatedTime(&out, false);  // not running: the simulated start
  EXPECT_EQ(out.seconds, k20210331Last10);
  EXPECT_EQ(out.microseconds, 0);

  // Running: the group started at the simulated start at real time "now".
  date->SetOffset(KRTClock::NowMicros() - k20210331Last10 * kSecond);
  KRTClockTestAccess::Advance(90 * kSecond + 5000);
  date->GetSimulatedTime(&out, true);
  EXPECT_EQ(Micros(out), (k20210331Last10 + 90) * kSecond + 5000);
  date->GetSimulatedTime(nullptr, true);  // nothing to fill: no crash
}

// A running date simulation whose simulated clock stands at the quarter
// boundary Q (2021-04-01 00:00:00), the instant of its leap second.
KRTRef<KRTDateSimParams> RunningAtLeap(int32_t indicator) {
  KRTClockTestAccess::UseManual(k20210210Noon * kSecond);
  auto date = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(true, indicator, k20210331Last10));
  date->SetOffset(KRTClock::NowMicros() - k20210331Last10 * kSecond);
  KRTClockTestAccess::Advance(600 * kSecond);
  return date;
}

int64_t SimulatedMicros(KRTDateSimParams* date) {
  KRTTimeOfDay out;
  date->GetSimulatedTime(&out, true);
  return Micros(out);
}

TEST_F(SimParams, LeapSecondMovesClockOrUtcOffset) {
  constexpr int64_t kLeap = k20210401 * kSecond;
  struct {
    int32_t indicator;
    bool ptp;
    int64_t simulatedAfter;
    uint16_t utcOffsetAfter;
  } cases[] = {
      {1, false, kLeap + 1, 37},       // insert: the clock stands at the leap instant
      {2, false, kLeap + kSecond, 37},  // delete: one second ahead at once
      {0, false, kLeap, 37},            // none: only the instant is recorded
      {1, true, kLeap, 38},             // PTP: the UTC offset moves, the clock does not
      {2, true, kLeap, 36},
      {0, true, kLeap, 37},
  };
  for (const auto& c : cases) {
    auto date = RunningAtLeap(c.indicator);
    auto ptp = KRTRef<KRTPTPParams>::Adopt(new KRTPTPParams);
    date->ApplyLeapSecond(c.ptp ? ptp.get() : nullptr);
    EXPECT_EQ(date->GetLeapInstant(), uint64_t(kLeap)) << c.indicator << c.ptp;
    EXPECT_EQ(date->GetPendingLeapSecond(), 0) << c.indicator << c.ptp;
    EXPECT_EQ(date->GetLeapSecondIndicator(), c.indicator) << c.indicator << c.ptp;
    EXPECT_EQ(SimulatedMicros(date.get()), c.simulatedAfter) << c.indicator << c.ptp;
    EXPECT_EQ(ptp->GetCurrentUtcOffset(), c.utcOffsetAfter) << c.indicator << c.ptp;
  }
}

TEST_F(SimParams, InsertedLeapSecondNeverRunsBackwards) {
  constexpr int64_t kLeap = k20210401 * kSecond;
  auto date = RunningAtLeap(1);
  KRTClockTestAccess::Advance(-250000);  // the report arrives at Q - 250 ms
  date->ApplyLeapSecond(nullptr);
  std::vector<int64_t> reads;
  for (int i = 0; i < 3; ++i) reads.push_back(SimulatedMicros(date.get()));
  KRTClockTestAccess::Advance(kSecond);  // one real second: the clock is back at the instant, still behind
  reads.push_back(SimulatedMicros(date.get()));
  KRTClockTestAccess::Advance(1000);  // caught up: the clock runs again
  reads.push_back(SimulatedMicros(date.get()));
  KRTClockTestAccess::Advance(1000);
  reads.push_back(SimulatedMicros(date.get()));
  const int64_t held = kLeap - 250000;  // the simulated time of the report
  EXPECT_EQ(reads, (std::vector<int64_t>{held + 1, held + 2, held + 3, held + 4, held + 1000, held + 2000}));
}

TEST_F(SimParams, CopyOfAppliedLeapSecondIsRearmedWithoutIt) {
  auto date = RunningAtLeap(1);
  date->ApplyLeapSecond(nullptr);
  int64_t offset = date->GetOffset();
  auto copy = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams(*date));
  // As a record round trip gives it: indicator 0, the instant back on the quarter.
  EXPECT_EQ(Fields(copy.get()), (std::vector<int64_t>{1, 0, 0, k20210331Last10, k20210401 * kSecond, offset}));
  auto dest = KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams);
  dest->Assign(*date);
  EXPECT_EQ(dest->GetLeapSecondIndicator(), 0);
  date->Assign(*date);  // itself: the applied state stays
  EXPECT_EQ(date->GetLeapSecondIndicator(), 1);
  EXPECT_EQ(date->GetPendingLeapSecond(), 0);
}

}  // namespace
}  // namespace sim_params_test
