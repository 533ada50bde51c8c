// The window of what the service has not shown it read: which answers
// prove which frames, what it admits, and when it probes.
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

// Each request or command of the program's and the service's frame that
// shows it was read, as the service builds it; and frames that do not.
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
      {"stop echoed", kKRTMsgStopUnitGroup, one.get(), kKRTMsgStopUnitGroup, one.get(), true},
      {"a start is no stop", kKRTMsgStopUnitGroup, one.get(), kKRTMsgStartUnitGroup, one.get(), false},
      {"delete echoed", kKRTMsgDeleteUnitGroup, two.get(), kKRTMsgDeleteUnitGroup, two.get(), true},
      {"group definition echoed", kKRTMsgUnitGroup, two.get(), kKRTMsgUnitGroup, two.get(), true},
      {"another group defined", kKRTMsgUnitGroup, two.get(), kKRTMsgUnitGroup, one.get(), false},
      {"every group: any group", kKRTMsgRequestAllUnitGroups, nullptr, kKRTMsgUnitGroup, one.get(), true},
      {"a unit's details", kKRTMsgRequestNTPUnitDetails, one->GetUnit(1), kKRTMsgNTPUnitDetails, one->GetUnit(1),
       true},
      {"another unit's details", kKRTMsgRequestNTPUnitDetails, one->GetUnit(1), kKRTMsgNTPUnitDetails,
       one->GetUnit(0), false},
      {"configuration asked", kKRTMsgRequestConfiguration, nullptr, kKRTMsgConfiguration, daemon.get(), true},
      {"configuration echoed", kKRTMsgConfiguration, daemon.get(), kKRTMsgConfiguration, daemon.get(), true},
      {"reset echoed", kKRTMsgResetStatistics, one.get(), kKRTMsgResetStatistics, one.get(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameAnswer expected = Expected(c.sent, c.sentAbout);
    ASSERT_TRUE(expected);
    EXPECT_EQ(Proves(Answer(c.answered, c.answeredAbout), expected), c.proves);
  }
  EXPECT_FALSE(Expected(kKRTMsgDisconnect, nullptr)) << "the goodbye is proved by the service's close";
  EXPECT_FALSE(Answer(kKRTMsgRequestStatistics, one.get())) << "a request answers nothing";
  const std::vector<uint8_t> cut = {0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF, 0, 14, 0x7F, 0xAA, 0};
  EXPECT_FALSE(AnswerOf(cut.data(), cut.size())) << "a frame cut short";
}

FrameAnswer Stop(uint32_t id) { return {kKRTMsgStopUnitGroup, id, false}; }

// Frames go while the window has room; an answer proves its frame and all
// before it, and nothing after it.
TEST(FlowWindow, AnAnswerProvesWhatCameBeforeIt) {
  FlowWindow window;
  uint64_t end = 0;
  for (uint32_t id = 1; window.Admits(); ++id) window.NoteSent(end += 16, Stop(id), true, false, kStart);
  EXPECT_EQ(window.FramesOnTheirWay(), flow::kMinWindowFrames);
  EXPECT_EQ(window.UserCommandsOnTheirWay(), flow::kMinWindowFrames);
  EXPECT_FALSE(window.NoteAnswer(Stop(999), kStart)) << "about nothing on its way";
  EXPECT_TRUE(window.NoteAnswer(Stop(5), kStart + milliseconds(1)));
  EXPECT_EQ(window.ProvenRead(), 5u * 16);
  EXPECT_EQ(window.FramesOnTheirWay(), flow::kMinWindowFrames - 5);
  EXPECT_EQ(window.LastProgress(), kStart + milliseconds(1));
  EXPECT_FALSE(window.NoteAnswer(Stop(3), kStart)) << "already proved";
  EXPECT_TRUE(window.Admits());
  EXPECT_EQ(window.UserCommandsPast(10 * 16), flow::kMinWindowFrames - 10) << "what the ending counts";
}

// The window follows the service's pace: twice what it proved read in the
// last pace, between the least and the most; a service that stops reading
// is back at the least a pace later.
TEST(FlowWindow, TheWindowFollowsTheServicesPace) {
  FlowWindow window;
  uint64_t end = 0;
  uint32_t id = 0;
  Clock::time_point now = kStart;
  auto fill = [&] {
    while (window.Admits()) window.NoteSent(end += 16, Stop(++id), true, false, now);
  };
  auto proveAll = [&] { window.NoteAnswer(Stop(id), now); };
  fill();
  EXPECT_EQ(window.LimitFrames(), flow::kMinWindowFrames);
  // A service that reads at once: several windows proved within a pace.
  for (int i = 0; i < 4; ++i) {
    proveAll();
    fill();
  }
  now += flow::kWindowPace;
  proveAll();
  fill();
  EXPECT_EQ(window.LimitFrames(), std::min(2 * 4 * flow::kMinWindowFrames, flow::kMaxWindowFrames));
  for (int pace = 0; pace < 8; ++pace) {
    for (int i = 0; i < 20; ++i) {
      proveAll();
      fill();
    }
    now += flow::kWindowPace;
  }
  proveAll();
  fill();
  EXPECT_EQ(window.LimitFrames(), flow::kMaxWindowFrames);
  // It stops reading: nothing proved for a pace.
  now += 3 * flow::kWindowPace;
  window.NoteSent(end += 16, Stop(++id), true, false, now);
  EXPECT_EQ(window.LimitFrames(), flow::kMinWindowFrames);
  EXPECT_FALSE(window.Admits()) << "what is on its way is more than the least window";
}

TEST(FlowWindow, BytesBoundTheWindowToo) {
  FlowWindow window;
  window.NoteSent(flow::kMinWindowBytes - 1, Stop(1), true, false, kStart);
  EXPECT_TRUE(window.Admits()) << "one byte left: the next frame may pass it";
  window.NoteSent(flow::kMinWindowBytes + 4000, Stop(2), true, false, kStart);
  EXPECT_FALSE(window.Admits());
}

// Answers to the service's own requests prove nothing: a probe follows a
// run of them. Frames that should have been answered and were not: a probe
// after a while, another only once that one has had its time, four at most.
TEST(FlowWindow, AProbeGoesWhenNothingOnItsWayWouldProveIt) {
  FlowWindow window;
  uint64_t end = 0;
  for (size_t i = 1; i < flow::kMinWindowFrames / 2; ++i) window.NoteSent(end += 100, {}, false, false, kStart);
  EXPECT_FALSE(window.WantsProbe(kStart));
  window.NoteSent(end += 100, {}, false, false, kStart);
  EXPECT_TRUE(window.WantsProbe(kStart));
  window.NoteSent(end += 16, Stop(7), false, true, kStart);
  EXPECT_FALSE(window.WantsProbe(kStart + flow::kProbeAfter)) << "the probe has its time";
  EXPECT_TRUE(window.WantsProbe(kStart + flow::kProbeAgainAfter)) << "a probe lost";
  for (int i = 0; i < 3; ++i) window.NoteSent(end += 16, Stop(8), false, true, kStart + flow::kProbeAgainAfter);
  EXPECT_FALSE(window.WantsProbe(kStart + 10 * flow::kProbeAgainAfter)) << "four on their way";
  EXPECT_TRUE(window.NoteAnswer(Stop(7), kStart + flow::kProbeAgainAfter));

  FlowWindow quiet;
  quiet.NoteSent(16, Stop(1), true, false, kStart);
  EXPECT_FALSE(quiet.WantsProbe(kStart + flow::kProbeAfter - milliseconds(1)));
  EXPECT_TRUE(quiet.WantsProbe(kStart + flow::kProbeAfter)) << "a stop the service did not echo";
  EXPECT_FALSE(FlowWindow().WantsProbe(kStart + std::chrono::hours(1))) << "nothing on its way";
}

// A service without groups cannot be probed: what its system acknowledged
// counts as read, whole frames only.
TEST(FlowWindow, WithoutAProbeWhatTheSystemTookCountsAsRead) {
  FlowWindow window;
  window.NoteSent(100, {}, false, false, kStart);
  window.NoteSent(200, {}, true, false, kStart);
  window.SlideWhenStuck(99, kStart);
  EXPECT_EQ(window.FramesOnTheirWay(), 2u);
  window.SlideWhenStuck(150, kStart);
  EXPECT_EQ(window.FramesOnTheirWay(), 1u);
  EXPECT_EQ(window.ProvenRead(), 100u);
  window.SlideWhenStuck(200, kStart);
  EXPECT_EQ(window.FramesOnTheirWay(), 0u);
}

}  // namespace
}  // namespace flow_window_unit_test
