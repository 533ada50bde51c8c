// The window of what the service's system has not acknowledged, and the
// proofs of what the service read: which answers prove which frames, what
// the window admits, how many statistics requests may be on their way, and
// when a probe goes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "link/CommandBuilder.h"
#include "link/FlowRules.h"
#include "link/FlowWindow.h"
#include "link/FrameHeader.h"
#include "link/FrameProof.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace flow_window_unit_test {
namespace {

using Clock = FlowWindow::Clock;
using Kind = FlowWindow::Kind;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

KRTRef<KRTUnitGroup> Group(uint32_t id, const char* mac) {
  auto first = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(mac, kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.7.0.1", kKRTParseIPv4));
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "group", 2, first.get(), ip.get()));
}

std::vector<uint8_t> Frame(int32_t type, KRTDefClass* payload) {
  std::vector<uint8_t> frame(kKRTFrameBufferSize);
  frame.resize(BuildCommandFrame(frame.data(), type, payload));
  return frame;
}

FrameAnswer Expected(int32_t type, KRTDefClass* payload) {
  const std::vector<uint8_t> frame = Frame(type, payload);
  return ExpectedAnswer(frame.data(), frame.size());
}

FrameAnswer Answer(int32_t type, KRTDefClass* payload) {
  const std::vector<uint8_t> frame = Frame(type, payload);
  return AnswerOf(frame.data(), frame.size());
}

FrameAnswer Stop(uint32_t id) { return {kKRTMsgStopUnitGroup, id, false}; }
FrameAnswer Statistics(uint32_t id) { return {kKRTMsgStatistics, id, false}; }

// Each request or command of the program's, and the service's frame that
// shows it read it, as the service builds it; frames the service does not
// answer to their sender expect nothing.
TEST(FrameProof, AnAnswerProvesTheFrameItAnswers) {
  KRTRef<KRTUnitGroup> one = Group(1, "02:00:00:00:01:00");
  KRTRef<KRTUnitGroup> two = Group(2, "02:00:00:00:02:00");
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 0, 4, 0, 0, 0, 0, std::string()));
  const struct {
    const char* name;
    int32_t sent;
    KRTDefClass* sentAbout;
    int32_t answered;
    KRTDefClass* answeredAbout;
    bool proves;
  } cases[] = {
      {"statistics", kKRTMsgRequestStatistics, one.get(), kKRTMsgStatistics, one.get(), true},
      {"another group's statistics", kKRTMsgRequestStatistics, one.get(), kKRTMsgStatistics, two.get(), false},
      {"stop answered", kKRTMsgStopUnitGroup, one.get(), kKRTMsgStopUnitGroup, one.get(), true},
      {"a start is no stop", kKRTMsgStopUnitGroup, one.get(), kKRTMsgStartUnitGroup, one.get(), false},
      {"delete answered", kKRTMsgDeleteUnitGroup, two.get(), kKRTMsgDeleteUnitGroup, two.get(), true},
      {"every group: any group", kKRTMsgRequestAllUnitGroups, nullptr, kKRTMsgUnitGroup, one.get(), true},
      {"a unit's details", kKRTMsgRequestNTPUnitDetails, one->GetUnit(1), kKRTMsgNTPUnitDetails, one->GetUnit(1),
       true},
      {"another unit's details", kKRTMsgRequestNTPUnitDetails, one->GetUnit(1), kKRTMsgNTPUnitDetails,
       one->GetUnit(0), false},
      {"configuration asked", kKRTMsgRequestConfiguration, nullptr, kKRTMsgConfiguration, daemon.get(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowWindow window;
    window.NoteSent(16, Expected(c.sent, c.sentAbout), Kind::kOther, kStart);
    window.NoteAcknowledged(16, kStart);
    EXPECT_EQ(window.NoteAnswer(Answer(c.answered, c.answeredAbout), kStart), c.proves);
    EXPECT_EQ(window.ProvenRead(), c.proves ? 16u : 0u);
  }
  for (const int32_t unanswered : {kKRTMsgUnitGroup, kKRTMsgResetStatistics, kKRTMsgConfiguration}) {
    SCOPED_TRACE(unanswered);
    EXPECT_FALSE(Expected(unanswered, unanswered == kKRTMsgConfiguration ? static_cast<KRTDefClass*>(daemon.get())
                                                                         : one.get()))
        << "passed on to the other controllers only";
  }
  EXPECT_FALSE(Expected(kKRTMsgDisconnect, nullptr)) << "the goodbye is proved by the service's close";
  EXPECT_FALSE(Answer(kKRTMsgRequestStatistics, one.get())) << "a request answers nothing";
  const std::vector<uint8_t> cut = {0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF, 0, 14, 0x7F, 0xAA, 0};
  EXPECT_FALSE(AnswerOf(cut.data(), cut.size())) << "a frame cut short";
}

// Progress rests on the service's system: what it acknowledged makes room,
// whether or not anything is ever answered.
TEST(FlowWindow, TheSystemsAcknowledgementMakesRoomWithoutAnswers) {
  FlowWindow window;
  uint64_t end = 0;
  auto fill = [&](Clock::time_point now) {
    size_t sent = 0;
    for (; window.Admits(); ++sent) window.NoteSent(end += 1024, Stop(7), Kind::kUserCommand, now);
    return sent;
  };
  EXPECT_EQ(fill(kStart), flow::kMinWindowBytes / 1024);
  EXPECT_EQ(window.UserCommandsUnacknowledged(), flow::kMinWindowBytes / 1024);
  EXPECT_EQ(window.AcknowledgingNothingSince(), kStart);
  // Taken by the system, none answered: as much room again.
  window.NoteAcknowledged(end, kStart + milliseconds(10));
  EXPECT_EQ(window.UserCommandsUnacknowledged(), 0u);
  EXPECT_EQ(window.AcknowledgingNothingSince(), Clock::time_point()) << "nothing waits for the system";
  EXPECT_GE(fill(kStart + milliseconds(10)), flow::kMinWindowBytes / 1024);
  // Half of it taken: the ending counts the other half.
  const uint64_t half = end - flow::kMinWindowBytes / 2;
  window.NoteAcknowledged(half, kStart + milliseconds(20));
  EXPECT_EQ(window.UserCommandsUnacknowledged(), flow::kMinWindowBytes / 2 / 1024);
  EXPECT_EQ(window.AcknowledgingNothingSince(), kStart + milliseconds(20));
  window.NoteAcknowledged(half - 1, kStart + milliseconds(30));
  EXPECT_EQ(window.Acknowledged(), half) << "never back";
}

// The window follows the pace of the acknowledgements: twice what was
// taken in the last pace, between the least and the most; a service whose
// system takes nothing for a pace is back at the least.
TEST(FlowWindow, TheWindowFollowsTheSystemsPace) {
  FlowWindow window;
  uint64_t end = 0;
  Clock::time_point now = kStart;
  auto takeAll = [&] {
    while (window.Admits()) window.NoteSent(end += 1024, {}, Kind::kOther, now);
    window.NoteAcknowledged(end, now);
  };
  auto room = [&] {
    uint64_t bytes = 0;
    for (; window.Admits(); bytes += 1024) window.NoteSent(end += 1024, {}, Kind::kOther, now);
    return bytes;
  };
  for (int i = 0; i < 4; ++i) takeAll();  // four windows taken within a pace
  now += flow::kWindowPace;
  window.NoteAcknowledged(end, now);
  EXPECT_EQ(room(), 2 * 4 * flow::kMinWindowBytes);
  for (int pace = 0; pace < 4; ++pace) {
    for (int i = 0; i < 40; ++i) takeAll();
    now += flow::kWindowPace;
  }
  window.NoteAcknowledged(end, now);
  EXPECT_EQ(room(), flow::kMaxWindowBytes);
  now += 3 * flow::kWindowPace;  // takes nothing
  window.NoteSent(end += 1, {}, Kind::kOther, now);
  EXPECT_FALSE(window.Admits()) << "what waits is more than the least window";
  window.NoteAcknowledged(end - flow::kMinWindowBytes, now);
  EXPECT_FALSE(window.Admits());
}

// An answer proves the oldest acknowledged frame that asked for it and all
// before it: not a later frame of the same kind, and nothing still in this
// computer (an answer relayed from another controller, or nobody's).
TEST(FlowWindow, AnAnswerProvesItsOwnFrameOnly) {
  FlowWindow window;
  window.NoteSent(16, Stop(1), Kind::kUserCommand, kStart);
  window.NoteSent(32, Stop(2), Kind::kUserCommand, kStart);
  window.NoteSent(48, Stop(1), Kind::kUserCommand, kStart);
  window.NoteSent(64, Stop(3), Kind::kUserCommand, kStart);
  EXPECT_FALSE(window.NoteAnswer(Stop(2), kStart)) << "not acknowledged yet: not its answer";
  window.NoteAcknowledged(48, kStart);
  EXPECT_FALSE(window.NoteAnswer(Stop(3), kStart)) << "the stop of 3 is still in this computer";
  EXPECT_FALSE(window.NoteAnswer(Stop(9), kStart)) << "about nothing sent";
  EXPECT_TRUE(window.NoteAnswer(Stop(1), kStart));
  EXPECT_EQ(window.ProvenRead(), 16u) << "the first stop of 1, not the later one";
  EXPECT_TRUE(window.NoteAnswer(Stop(1), kStart));
  EXPECT_EQ(window.ProvenRead(), 48u) << "the second, and the unanswered stop of 2 before it";
  EXPECT_FALSE(window.NoteAnswer(Stop(2), kStart)) << "read past: proved already";
  EXPECT_FALSE(window.NoteAnswer(Stop(1), kStart)) << "none left";
  window.NoteAcknowledged(64, kStart);
  EXPECT_TRUE(window.NoteAnswer(Stop(3), kStart));
  EXPECT_EQ(window.ProvenRead(), 64u);
  // The request for every group is answered by whichever group comes.
  window.NoteSent(80, {kKRTMsgUnitGroup, 0, true}, Kind::kOther, kStart);
  window.NoteAcknowledged(80, kStart);
  EXPECT_TRUE(window.NoteAnswer({kKRTMsgUnitGroup, 42, false}, kStart));
  EXPECT_EQ(window.ProvenRead(), 80u);
}

// Statistics requests on their way: the frames the service proved read in
// the last pace, between a burst and a second's allowance, and only a few
// behind a user's command the service has not shown it read. A proof of
// what came before lets more go.
TEST(FlowWindow, StatisticsRequestsOnTheirWayFollowTheServicesPace) {
  FlowWindow window;
  uint64_t end = 0;
  uint32_t id = 0;
  Clock::time_point now = kStart;
  auto fill = [&] {
    size_t sent = 0;
    for (; window.StatisticsMayGo(); ++sent) window.NoteSent(end += 16, Statistics(++id), Kind::kStatistics, now);
    return sent;
  };
  auto proveAll = [&] {
    window.NoteAcknowledged(end, now);
    window.NoteAnswer(Statistics(id), now);
  };
  EXPECT_EQ(fill(), flow::kLeastStatisticsOnTheirWay) << "at first";
  // A second in which the service proved 300 read.
  for (int i = 0; i < 3; ++i) {
    proveAll();
    fill();
  }
  now += flow::kStatisticsPace;
  proveAll();
  EXPECT_EQ(window.StatisticsLimit(), 300u);
  EXPECT_EQ(fill(), 300u);
  // A lot: a second's allowance at most.
  for (int i = 0; i < 10; ++i) {
    proveAll();
    fill();
  }
  now += flow::kStatisticsPace;
  proveAll();
  EXPECT_EQ(fill(), flow::kMostStatisticsOnTheirWay);
  // A service that proves nothing for a while: back at the least.
  now += 3 * flow::kStatisticsPace;
  window.NoteAcknowledged(end, now);
  EXPECT_EQ(window.StatisticsLimit(), flow::kLeastStatisticsOnTheirWay);
  EXPECT_FALSE(window.StatisticsMayGo());

  // What it read counts whatever it was: answers to its own requests read
  // between the statistics requests take its time as well.
  FlowWindow mixed;
  uint64_t mixedEnd = 0;
  for (uint32_t g = 1; g <= 50; ++g) {
    for (int answer = 0; answer < 5; ++answer) mixed.NoteSent(mixedEnd += 100, {}, Kind::kOther, kStart);
    mixed.NoteSent(mixedEnd += 16, Statistics(g), Kind::kStatistics, kStart);
  }
  mixed.NoteAcknowledged(mixedEnd, kStart);
  mixed.NoteAnswer(Statistics(50), kStart);
  mixed.NoteAcknowledged(mixedEnd, kStart + flow::kStatisticsPace);
  EXPECT_EQ(mixed.StatisticsLimit(), 300u) << "frames read in the second, not statistics answered";

  // Behind a command not proved read, a few; acknowledged is not read.
  FlowWindow behind;
  behind.NoteSent(16, {}, Kind::kUserCommand, kStart);
  behind.NoteAcknowledged(16, kStart);
  uint64_t at = 16;
  for (uint32_t g = 1; behind.StatisticsMayGo(); ++g) behind.NoteSent(at += 16, Statistics(g), Kind::kStatistics, kStart);
  EXPECT_EQ(behind.StatisticsOnTheirWay(), flow::kStatisticsBehindCommands);
  behind.NoteAcknowledged(at, kStart);
  EXPECT_TRUE(behind.NoteAnswer(Statistics(2), kStart));
  EXPECT_EQ(behind.StatisticsOnTheirWay(), flow::kStatisticsBehindCommands - 2) << "the first, unanswered, was read past";
  EXPECT_TRUE(behind.StatisticsMayGo()) << "the command is proved read";
}

// A new answer for every group waits until the last one is shown read: a
// proof of a frame sent after it, or its acknowledgement a while ago.
TEST(FlowWindow, AGroupSetBeginsOnceTheLastIsShownRead) {
  FlowWindow window;
  EXPECT_EQ(window.GroupSetMayBeginAt(), Clock::time_point()) << "none sent";
  window.NoteSent(100, {}, Kind::kOther, kStart);
  window.NoteGroupAnswerSent(100);
  EXPECT_EQ(window.GroupSetMayBeginAt(), Clock::time_point::max()) << "not acknowledged";
  window.NoteSent(116, Statistics(7), Kind::kStatistics, kStart);
  window.NoteAcknowledged(116, kStart + milliseconds(5));
  EXPECT_EQ(window.GroupSetMayBeginAt(), kStart + milliseconds(5) + flow::kGroupSetReadAfter);
  window.NoteAnswer(Statistics(7), kStart + milliseconds(20));
  EXPECT_EQ(window.GroupSetMayBeginAt(), Clock::time_point()) << "read past";
}

// A probe goes once statistics requests have waited a while for any
// proof, and again after as long while nothing is proved, for as long as
// that lasts; never while none is on its way.
TEST(FlowWindow, AProbeGoesWhileRequestsWaitForAProof) {
  FlowWindow window;
  EXPECT_EQ(window.NextProbeDue(), Clock::time_point::max()) << "nothing on its way";
  window.NoteSent(16, Statistics(1), Kind::kStatistics, kStart);
  EXPECT_FALSE(window.WantsProbe(kStart + flow::kProbeAfter - milliseconds(1)));
  Clock::time_point now = kStart + flow::kProbeAfter;
  uint64_t end = 16;
  for (int lost = 0; lost < 10; ++lost) {
    ASSERT_TRUE(window.WantsProbe(now)) << lost << " probes lost";
    window.NoteSent(end += 16, Statistics(5), Kind::kProbe, now);
    EXPECT_FALSE(window.WantsProbe(now + flow::kProbeAfter - milliseconds(1)));
    now += flow::kProbeAfter;
  }
  // One could not be made (no group to ask about): it is tried again later.
  window.NoteProbeTried(now);
  EXPECT_FALSE(window.WantsProbe(now));
  EXPECT_TRUE(window.WantsProbe(now + flow::kProbeAfter));
  // A probe answered proves all before it.
  window.NoteAcknowledged(end, now);
  EXPECT_TRUE(window.NoteAnswer(Statistics(5), now));
  EXPECT_EQ(window.HeldGroup(), 5u) << "it holds the group it answered for";
  EXPECT_EQ(window.StatisticsOnTheirWay(), 9u) << "the later probes are still out";
  window.NoteSent(end += 16, Stop(5), Kind::kUserCommand, now);
  window.NoteSent(end += 16, {kKRTMsgDeleteUnitGroup, 5, false}, Kind::kUserCommand, now);
  window.NoteAcknowledged(end, now);
  window.NoteAnswer({kKRTMsgDeleteUnitGroup, 5, false}, now);
  EXPECT_EQ(window.HeldGroup(), 0u) << "deleted";
  EXPECT_EQ(window.NextProbeDue(), Clock::time_point::max());
}

}  // namespace
}  // namespace flow_window_unit_test
