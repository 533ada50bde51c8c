// Liveness beside safety: once a service answers again, every group's
// statistics are asked at the page's pace within two seconds, at any number
// of groups, after the answers of one second's requests were lost, after
// an outage of 25 s in which it answered nothing it read, and after twenty
// outages on one connection, whatever its groups' units: whatever a fault
// left owing, the next one finds questions to ask. The proofs that lag
// behind a lost answer must not hold the questions back, nor slow the pace
// measured from them. Over loopback against the test service, the flow's
// clock held and moved by the test a quarter of a second at a time, as the
// page ticks every second.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/BigEndian.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/FlowClockTestAccess.h"
#include "support/FlowSettle.h"
#include "support/WaitUntil.h"

namespace flow_liveness_net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Fault { kOneSecondsAnswersLost, kOutage, kTwentyOutages };

struct Case {
  uint32_t groups;
  Fault fault;
  uint32_t units = 1;  // of each group
};

std::string Name(const ::testing::TestParamInfo<Case>& info) {
  const char* fault = info.param.fault == Fault::kOutage          ? "an_outage_of_25_s"
                      : info.param.fault == Fault::kTwentyOutages ? "twenty_outages"
                                                                  : "one_seconds_answers_lost";
  return std::to_string(info.param.groups) + "_groups_of_" + std::to_string(info.param.units) + "_units_" + fault;
}

// A service of `groups` groups, each of `units` units and of the kind
// `kindOf` gives its id, logged in to; the flow's clock held, moved on a
// second of the page at a time.
class HeldClockPage : public ::testing::Test {
 protected:
  void LogIn(uint32_t groupCount, uint32_t units, const std::function<int32_t(uint32_t)>& kindOf) {
    FakeServiceOptions options;
    options.keepFrames = false;
    options.acksAtOnce = true;  // the held clock moves faster than time
    options.keepFrame = [](uint16_t type, const std::vector<uint8_t>&) { return type == kKRTMsgRequestStatistics; };
    service = std::make_unique<FakeService>(options);
    {
      KRTDaemon* model = service->Model();
      KRTLock hold(model);
      for (uint32_t id = 0; id < groupCount; ++id) {
        auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id * 16, 0x0200));
        auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
        auto* group = new KRTUnitGroup(id, "tests", units, mac.get(), ip.get());
        group->SetKind(kindOf(id));
        model->AddUnitGroup(group);
      }
    }
    ASSERT_TRUE(service->Start());
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == groupCount; }, 30s));
    KRTDaemon* model = connection->GetDaemon();
    KRTLock hold(model);
    for (size_t i = 0; i < model->GetUnitGroupCount(); ++i)
      groups.push_back(KRTRef<KRTUnitGroup>::Share(model->GetUnitGroup(i)));
  }
  void TearDown() override {
    if (connection->IsThreadRunning()) connection->Disconnect(true);
  }

  void Settle() { ASSERT_TRUE(SettleAtTheClock(*connection, *service)); }
  // A second of the page: its tick asks every group's statistics (and
  // does what `alsoEachSecond` does); the clock moves on in quarters, the
  // thread woken and settled at each.
  void Second() {
    connection->QueueStatisticsRequests(groups);
    if (alsoEachSecond) alsoEachSecond();
    Settle();
    for (int quarter = 0; quarter < 4; ++quarter) {
      FlowClockTestAccess::Advance(250ms);
      ConnectionTestAccess::Wake(*connection);
      Settle();
    }
    asked.push_back(AskedPerGroup());
  }
  std::string PerSecond() const {
    std::string text;
    for (size_t i = 1; i < asked.size(); ++i) {
      size_t all = 0;
      for (const auto& [id, count] : asked[i]) all += count - (asked[i - 1].count(id) ? asked[i - 1].at(id) : 0);
      text += " " + std::to_string(all);
    }
    return text;
  }
  size_t UnitRequests() const {
    return service->CountFrames(kKRTMsgRequestNTPUnitDetails) + service->CountFrames(kKRTMsgRequestPTPUnitDetails);
  }
  // The statistics requests each group got so far.
  std::map<uint32_t, size_t> AskedPerGroup() const {
    std::map<uint32_t, size_t> counts;
    for (const FakeFrame& frame : service->Frames()) {
      if (frame.type == kKRTMsgRequestStatistics && frame.payload.size() >= 4)
        ++counts[uint32_t(GetBigEndian(frame.payload.data(), 4))];
    }
    return counts;
  }
  // The requests of seconds [from, to) of those counted: all of them, and
  // the fewest any group got.
  struct Asked {
    size_t all = 0;
    size_t fewest = 0;
  };
  // Whether the requests of the seconds [from, to) are at `perSecond` a
  // second, but for a fifth that a loaded machine may cost (the thread or the
  // service come round a quarter after the clock moved on), and every group
  // asked in them where every group was asked every second before.
  void ExpectThePace(double perSecond, bool everyGroup, size_t from, size_t to, const std::string& when) const {
    const Asked asked = Between(from, to);
    const double seconds = double(to - from);
    EXPECT_GE(asked.all / seconds, 0.8 * perSecond) << when << ": " << perSecond << " a second before" << PerSecond();
    if (everyGroup) {
      EXPECT_GE(asked.fewest, to - from - 1) << when << ": a group asked less often" << PerSecond();
    }
  }
  Asked Between(size_t from, size_t to) const {
    Asked result;
    result.fewest = SIZE_MAX;
    for (const KRTRef<KRTUnitGroup>& group : groups) {
      const uint32_t id = group->GetId();
      const auto count = [id](const std::map<uint32_t, size_t>& at) {
        const auto found = at.find(id);
        return found == at.end() ? size_t(0) : found->second;
      };
      const size_t of = count(asked[to - 1]) - count(asked[from - 1]);
      result.all += of;
      result.fewest = std::min(result.fewest, of);
    }
    return result;
  }

  std::unique_ptr<FakeService> service;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(),
                              KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny)).get(), nullptr, 0));
  std::vector<KRTRef<KRTUnitGroup>> groups;
  std::function<void()> alsoEachSecond;
  // After each second, what each group was asked so far.
  std::vector<std::map<uint32_t, size_t>> asked;
};

class StatisticsAfterAFault : public HeldClockPage, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    LogIn(GetParam().groups, GetParam().units, [](uint32_t id) { return id % 2 == 0 ? kKRTKindNTP : kKRTKindPTP; });
  }
};

TEST_P(StatisticsAfterAFault, EveryGroupIsAskedAtThePagesPaceWithinTwoSecondsOfTheAnswers) {
  const Case& c = GetParam();
  HeldFlowClock held;
  ConnectionTestAccess::Wake(*connection);
  for (int i = 0; i < 4; ++i) Second();
  const size_t before = asked.size();
  if (c.fault == Fault::kOutage) {
    service->AnswerNothingFor(std::chrono::hours(1));
    for (int i = 0; i < 25; ++i) Second();
    service->AnswerNothingFor(0ms);
  } else {
    service->SetStatisticsAnswers(false);
    Second();
    service->SetStatisticsAnswers(true);
  }
  const size_t resumed = asked.size();
  for (int i = 0; i < 7; ++i) Second();
  // From two seconds after the answers came back, at the pace of before.
  const Asked pace = Between(before - 2, before);
  const Asked after = Between(resumed + 2, resumed + 7);
  const double perSecondBefore = pace.all / 2.0, perSecondAfter = after.all / 5.0;
  // Within a fifth: on a loaded machine the thread or the service may come
  // round a quarter after the test's clock moved on.
  EXPECT_GE(perSecondAfter, 0.8 * perSecondBefore) << perSecondBefore << " a second before" << PerSecond();
  if (pace.fewest >= 2) {
    // Every group was asked every second before: so it is again, but for a
    // second a loaded machine may have cost.
    EXPECT_GE(after.fewest, 4u) << "a group asked less often" << PerSecond();
  }
  // And it stays so: the pace does not fall round after round.
  const size_t detailsBefore = UnitRequests();
  for (int i = 0; i < 5; ++i) Second();
  const Asked later = Between(asked.size() - 5, asked.size());
  std::string stuck;
  for (const KRTRef<KRTUnitGroup>& group : groups) {
    const uint32_t id = group->GetId();
    const auto at = [id](const std::map<uint32_t, size_t>& counts) {
      const auto found = counts.find(id);
      return found == counts.end() ? size_t(0) : found->second;
    };
    if (at(asked.back()) == at(asked[asked.size() - 6]))
      stuck += " " + std::to_string(id) + (ConnectionTestAccess::MayAskStatistics(*connection, id) ? "+" : "-");
  }
  EXPECT_GE(later.all / 5.0, 0.8 * perSecondBefore)
      << "fewest " << later.fewest << ", unit details asked " << UnitRequests() - detailsBefore << " stuck" << stuck
      << " seconds" << PerSecond();
  EXPECT_TRUE(connection->IsThreadRunning());
}

// The fault repeated on one connection: twenty outages of 3 s, 4 s of
// answers between them. After each, from its second second, every group is
// asked at the page's pace again, and after the last for good.
using StatisticsAfterOutagesOnOneConnection = StatisticsAfterAFault;

TEST_P(StatisticsAfterOutagesOnOneConnection, EveryGroupIsAskedAtThePagesPaceAfterEachOutage) {
  HeldFlowClock held;
  ConnectionTestAccess::Wake(*connection);
  for (int i = 0; i < 4; ++i) Second();
  const Asked pace = Between(asked.size() - 2, asked.size());
  const double perSecond = pace.all / 2.0;
  const bool everyGroup = pace.fewest >= 2;
  for (int outage = 1; outage <= 20 && !HasFatalFailure(); ++outage) {
    service->AnswerNothingFor(std::chrono::hours(1));
    for (int i = 0; i < 3; ++i) Second();
    service->AnswerNothingFor(0ms);
    const size_t resumed = asked.size();
    for (int i = 0; i < 4; ++i) Second();
    ExpectThePace(perSecond, everyGroup, resumed + 2, resumed + 4, "after outage " + std::to_string(outage));
  }
  const size_t resumed = asked.size();
  for (int i = 0; i < 8; ++i) Second();
  ExpectThePace(perSecond, everyGroup, resumed + 2, resumed + 8, "after the last");
  EXPECT_TRUE(connection->IsThreadRunning());
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatisticsAfterOutagesOnOneConnection,
                         ::testing::Values(Case{1, Fault::kTwentyOutages, 1}, Case{1, Fault::kTwentyOutages, 4},
                                           Case{2, Fault::kTwentyOutages, 1}, Case{2, Fault::kTwentyOutages, 4},
                                           Case{10, Fault::kTwentyOutages, 1}, Case{10, Fault::kTwentyOutages, 4},
                                           Case{50, Fault::kTwentyOutages, 1}, Case{50, Fault::kTwentyOutages, 4},
                                           Case{500, Fault::kTwentyOutages, 1}, Case{500, Fault::kTwentyOutages, 4},
                                           Case{5000, Fault::kTwentyOutages, 1}, Case{5000, Fault::kTwentyOutages, 4}),
                         Name);

// One group whose units a probe cannot rest on: a group of a kind the
// service answers no unit details of, a unit the service no longer holds, a
// service that answers no unit details at all; and a status window asking
// its unit's details every second, when the next statistics answer and the
// next unit-details answer are both lost. Within two seconds of the answers
// lost, the statistics (and the window's details) are asked at the page's
// pace again, for good; no unit of a kind without details is asked about.
enum class OneGroup { kOfAnotherKind, kUnitDropped, kNoUnitDetails, kStatusWindowOpen };

class AfterLostAnswers : public HeldClockPage, public ::testing::WithParamInterface<OneGroup> {};

TEST_P(AfterLostAnswers, TheStatisticsAreAskedAgainWhateverTheUnitsAre) {
  const OneGroup c = GetParam();
  LogIn(1, 1, [c](uint32_t) { return c == OneGroup::kOfAnotherKind ? 2 : kKRTKindNTP; });
  if (c == OneGroup::kUnitDropped) {
    KRTUnitGroup* group = service->Model()->FindUnitGroupById(0);
    KRTLock hold(group);
    group->RemoveUnitAt(0);
  }
  if (c == OneGroup::kNoUnitDetails) service->SetUnitDetailsAnswers(false);
  if (c == OneGroup::kStatusWindowOpen) {
    KRTRef<KRTUnit> unit = KRTRef<KRTUnit>::Share(groups[0]->GetUnit(0));
    alsoEachSecond = [this, unit] { connection->QueueCommand(kKRTMsgRequestNTPUnitDetails, unit.get()); };
  }
  HeldFlowClock held;
  ConnectionTestAccess::Wake(*connection);
  for (int i = 0; i < 3; ++i) Second();
  service->SetStatisticsAnswers(false);
  if (c == OneGroup::kStatusWindowOpen) service->SetUnitDetailsAnswers(false);
  Second();
  service->SetStatisticsAnswers(true);
  service->SetUnitDetailsAnswers(c != OneGroup::kNoUnitDetails);
  const size_t lost = asked.size();
  const size_t detailsBefore = UnitRequests();
  for (int i = 0; i < 12; ++i) Second();
  ExpectThePace(1, true, lost + 2, lost + 12, "after the lost answers");
  if (c == OneGroup::kStatusWindowOpen) {
    EXPECT_GE(UnitRequests() - detailsBefore, 9u) << "the window's details asked again";
  }
  if (c == OneGroup::kOfAnotherKind) {
    EXPECT_EQ(UnitRequests(), 0u) << "no unit details of a kind that has none";
  }
}

std::string OneGroupName(const ::testing::TestParamInfo<OneGroup>& info) {
  static const char* const kNames[] = {"of_another_kind", "its_unit_dropped", "no_unit_details",
                                       "a_status_window_open"};
  return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(OneGroup, AfterLostAnswers,
                         ::testing::Values(OneGroup::kOfAnotherKind, OneGroup::kUnitDropped, OneGroup::kNoUnitDetails,
                                           OneGroup::kStatusWindowOpen),
                         OneGroupName);

// A service that reads nothing for ten minutes, the page asking every
// second: what waits for it stays bounded, and grows ever slower (calls at a
// share of its silence), far under the read bound's most.
TEST_F(HeldClockPage, AServiceThatReadsNothingIsSentLittle) {
  LogIn(2, 1, [](uint32_t id) { return int32_t(id % 2); });
  HeldFlowClock held;
  ConnectionTestAccess::Wake(*connection);
  for (int i = 0; i < 2; ++i) Second();
  service->SetReading(false);
  std::vector<size_t> unread{service->UnreadBytesNow()};
  for (int minute = 0; minute < 10; ++minute) {
    for (int second = 0; second < 60; ++second) {
      connection->QueueStatisticsRequests(groups);
      FlowClockTestAccess::Advance(1s);
      ConnectionTestAccess::Wake(*connection);
      ASSERT_TRUE(SettleTheThread(*connection));
    }
    unread.push_back(service->UnreadBytesNow());
  }
  std::string minutes;
  for (size_t bytes : unread) minutes += " " + std::to_string(bytes);
  EXPECT_LE(unread.back() - unread[0], 4096u) << "bytes unread after each minute:" << minutes;
  EXPECT_LE(unread[10] - unread[5], (unread[5] - unread[0]) / 2) << "not ever slower:" << minutes;
  service->SetReading(true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StatisticsAfterAFault,
                         ::testing::Values(Case{1, Fault::kOneSecondsAnswersLost}, Case{1, Fault::kOutage},
                                           Case{2, Fault::kOneSecondsAnswersLost}, Case{2, Fault::kOutage},
                                           Case{10, Fault::kOneSecondsAnswersLost}, Case{10, Fault::kOutage},
                                           Case{50, Fault::kOneSecondsAnswersLost}, Case{50, Fault::kOutage},
                                           Case{500, Fault::kOneSecondsAnswersLost}, Case{500, Fault::kOutage},
                                           Case{5000, Fault::kOneSecondsAnswersLost}, Case{5000, Fault::kOutage}),
                         Name);

}  // namespace
}  // namespace flow_liveness_net_test
