// The rules of a connection's flow on a clock of the test's own: the two
// bounds, what an answer proves, when a probe goes, and the ending's count.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "link/ByteWindow.h"
#include "link/ConnectionFlow.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/FrameProof.h"
#include "link/ProbeClock.h"
#include "link/ProofLedger.h"
#include "link/ReadBound.h"
#include "link/StatisticsGate.h"

namespace connection_flow_unit_test {
namespace {

using namespace std::chrono_literals;
using time_point = FlowClock::time_point;
using Kind = ProofLedger::Kind;

const time_point kStart = time_point() + std::chrono::hours(1);

FrameAnswer Statistics(uint32_t id) { return {kKRTMsgStatistics, id}; }

TEST(ByteWindow, WhatTheSystemTakesMakesRoomAtItsPace) {
  ByteWindow window;
  window.NoteSent(flow::kMinWindowBytes, kStart);
  EXPECT_FALSE(window.Admits()) << "the least window, nothing taken";
  EXPECT_EQ(window.TakingNothingSince(), kStart);
  window.NoteTaken(flow::kMinWindowBytes / 2, kStart + 1ms);
  EXPECT_TRUE(window.Admits());
  EXPECT_EQ(window.TakingNothingSince(), kStart + 1ms);
  // A system that takes much in a pace opens the window to twice that.
  window.NoteSent(600 * 1024, kStart + 2ms);
  window.NoteTaken(600 * 1024, kStart + 50ms);
  window.NoteSent(1500 * 1024, kStart + 100ms);
  EXPECT_TRUE(window.Admits());
  window.NoteSent(1600 * 1024 + flow::kMaxWindowBytes, kStart + 101ms);
  EXPECT_FALSE(window.Admits()) << "never past the most";
  // What is on the network is looked at less often while nothing is taken.
  time_point look = window.NextTakenLook();
  std::vector<FlowClock::duration> gaps;
  for (int i = 0; i < 6; ++i) {
    window.NoteTaken(600 * 1024, look);
    gaps.push_back(window.NextTakenLook() - look);
    look = window.NextTakenLook();
  }
  EXPECT_EQ(gaps.front(), 2 * flow::kTakenLook);
  EXPECT_EQ(gaps.back(), flow::kTakenLookMost);
  window.NoteTaken(700 * 1024, look);
  EXPECT_EQ(window.NextTakenLook() - look, flow::kTakenLook) << "soon again once more was taken";
}

// An answer proves the oldest frame that asked for it and that the
// service's system took, and everything before it; nothing else does.
TEST(ProofLedger, AnAnswerProvesItsOwnFrameAndWhatWentBefore) {
  ProofLedger ledger;
  ledger.NoteSent(16, Statistics(1), Kind::kStatistics);
  ledger.NoteSent(32, FrameAnswer(), Kind::kUserCommand);
  ledger.NoteSent(48, Statistics(2), Kind::kStatistics);
  ledger.NoteSent(64, Statistics(3), Kind::kStatistics);
  EXPECT_FALSE(ledger.NoteAnswer(Statistics(2), kStart)) << "still in this computer";
  ledger.NoteTaken(48, kStart);
  EXPECT_FALSE(ledger.NoteAnswer(Statistics(9), kStart)) << "nobody asked";
  EXPECT_FALSE(ledger.NoteAnswer(FrameAnswer{kKRTMsgStopUnitGroup, 2}, kStart)) << "a relay looks the same";
  EXPECT_EQ(ledger.Read(), 0u);
  EXPECT_TRUE(ledger.NoteAnswer(Statistics(2), kStart + 1ms));
  EXPECT_EQ(ledger.Read(), 48u);
  EXPECT_EQ(ledger.ProvedFrames(), 3u);
  std::vector<uint32_t> givenUp;
  ledger.TakeGivenUp(givenUp);
  EXPECT_EQ(givenUp, std::vector<uint32_t>{1}) << "read past unanswered";
  EXPECT_EQ(ledger.StatisticsOnTheirWay(), 1u);
  EXPECT_FALSE(ledger.NoteAnswer(Statistics(1), kStart + 2ms)) << "given up: proves nothing now";
  ledger.NoteReadThrough(64, kStart + 3ms);
  EXPECT_EQ(ledger.Read(), 64u);
  EXPECT_EQ(ledger.StatisticsOnTheirWay(), 0u);
  ledger.TakeGivenUp(givenUp);
  EXPECT_TRUE(givenUp.empty()) << "read through: not given up";
}

// One answer for two requests of one question (a lost answer, then a
// probe): it proves the first, and the second is forgotten, so that the
// next request of the question is proved by its own answer.
TEST(ProofLedger, AnAnswerThatCouldBeAnothersForgetsTheOther) {
  ProofLedger ledger;
  ledger.NoteSent(16, Statistics(0), Kind::kStatistics);  // lost
  ledger.NoteSent(32, Statistics(0), Kind::kProbe);
  ledger.NoteTaken(32, kStart);
  EXPECT_TRUE(ledger.NoteAnswer(Statistics(0), kStart + 1ms));
  EXPECT_EQ(ledger.Read(), 16u);
  EXPECT_FALSE(ledger.AwaitsStatistics(0));
  EXPECT_EQ(ledger.ProvableEnd(kStart + 1ms), 16u) << "nothing more on its way";
  ledger.NoteSent(48, Statistics(0), Kind::kStatistics);
  ledger.NoteTaken(48, kStart + 1s);
  EXPECT_TRUE(ledger.NoteAnswer(Statistics(0), kStart + 1s));
  EXPECT_EQ(ledger.Read(), 48u) << "not one behind";
}

// An answer on its way is waited for a while once the service's system took
// its frame; then something else has to prove what went before it.
TEST(ProofLedger, AnAnswerTurnsLateAWhileAfterItsFrameWasTaken) {
  ProofLedger ledger;
  ledger.NoteSent(1000, Statistics(1), Kind::kStatistics);
  EXPECT_EQ(ledger.ProvableEnd(kStart + 1h), 1000u) << "not taken: not late";
  EXPECT_EQ(ledger.ReadingNothingSince(), time_point());
  ledger.NoteTaken(1000, kStart);
  EXPECT_EQ(ledger.ReadingNothingSince(), kStart);
  EXPECT_EQ(ledger.NewestLateAt(), kStart + flow::kAnswerLateAfter);
  EXPECT_EQ(ledger.ProvableEnd(kStart + flow::kAnswerLateAfter - 1ms), 1000u);
  EXPECT_EQ(ledger.ProvableEnd(kStart + flow::kAnswerLateAfter), 0u);
}

TEST(ReadBound, FollowsWhatTheServiceProvesItReads) {
  ReadBound bound;
  bound.NoteSent(flow::kReadFloorBytes, kStart);
  EXPECT_FALSE(bound.Admits()) << "the floor, nothing proved";
  // A fast reader: 2 MB read in 20 ms, at 100 MB a second.
  bound.NoteSent(2'000'000, kStart);
  bound.NoteProved(1'000'000, kStart + 10ms);
  EXPECT_EQ(bound.Limit(), flow::kReadFloorBytes) << "a pace is measured over a while";
  bound.NoteProved(2'000'000, kStart + 20ms);
  EXPECT_EQ(bound.Limit(), flow::kReadMostBytes);
  ReadBound middling;
  middling.NoteSent(100'000, kStart);
  middling.NoteProved(100'000, kStart + 100ms);
  EXPECT_EQ(middling.Limit(), 200'000u) << "what it reads in a fifth of a second";
  // A service that works through 100 KB for 50 s is a slow one, whenever
  // its proof comes.
  ReadBound slow;
  slow.NoteSent(100'000, kStart);
  slow.NoteProved(100'000, kStart + 50s);
  EXPECT_EQ(slow.Limit(), flow::kReadFloorBytes);
  // An idle while before the bytes were sent is no reading time...
  ReadBound idle;
  idle.NoteSent(200'000, kStart + 10s);
  idle.NoteProved(200'000, kStart + 10s + 100ms);
  EXPECT_EQ(idle.Limit(), 400'000u);
  // ... nor between rounds that a probe proves whole: 16 KB read in 2 ms,
  // then 3 ms until the next round is sent (8 MB a second, not 3.2).
  ReadBound rounds;
  time_point at = kStart;
  for (uint64_t round = 1; round <= 10; ++round, at += 5ms) {
    rounds.NoteSent(round * 16000, at);
    rounds.NoteProved(round * 16000, at + 2ms);
  }
  EXPECT_EQ(rounds.Limit(), flow::kReadMostBytes);
}

// Frames wait on the bound and nothing is proved: it grows by its floor each
// while its system takes what it is given, never while that system is
// stalled, and falls back once a proof comes.
TEST(ReadBound, GrowsWhileNothingIsProvedAndTheSystemTakes) {
  ReadBound bound;
  bound.NoteSent(flow::kReadFloorBytes, kStart);
  bound.Follow(true, false, kStart);
  EXPECT_EQ(bound.NextGrowth(), kStart + flow::kReadGrowAfter);
  bound.Follow(true, false, kStart + flow::kReadGrowAfter - 1ms);
  EXPECT_EQ(bound.Limit(), flow::kReadFloorBytes);
  bound.Follow(true, false, kStart + flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), 2 * flow::kReadFloorBytes);
  bound.Follow(true, true, kStart + 2 * flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), 2 * flow::kReadFloorBytes) << "its system stalled";
  bound.Follow(true, false, kStart + 3 * flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), 3 * flow::kReadFloorBytes);
  bound.NoteProved(100, kStart + 7s);
  EXPECT_EQ(bound.Limit(), flow::kReadFloorBytes);
  bound.Follow(false, false, kStart + 7s);
  EXPECT_EQ(bound.NextGrowth(), time_point::max()) << "nothing waits";
}

TEST(StatisticsGate, FollowsWhatTheServiceProvedAndFewGoBehindACommand) {
  StatisticsGate gate;
  EXPECT_TRUE(gate.MayGo(flow::kLeastStatisticsOnTheirWay - 1, 0, kStart));
  EXPECT_FALSE(gate.MayGo(flow::kLeastStatisticsOnTheirWay, 0, kStart));
  gate.NoteProvedFrames(700, kStart + 500ms);
  EXPECT_TRUE(gate.MayGo(600, 0, kStart + flow::kStatisticsPace)) << "what was proved in the last second";
  EXPECT_FALSE(gate.MayGo(700, 0, kStart + flow::kStatisticsPace));
  gate.NoteUserCommand(5000);
  EXPECT_FALSE(gate.MayGo(flow::kStatisticsBehindCommands, 4999, kStart + flow::kStatisticsPace));
  EXPECT_TRUE(gate.MayGo(flow::kStatisticsBehindCommands, 5000, kStart + flow::kStatisticsPace));
  EXPECT_FALSE(gate.MayGo(flow::kLeastStatisticsOnTheirWay, 5000, kStart + 10s)) << "nothing proved since";
}

// One probe on its way; another once it is late, later and later after a
// run of them unanswered; a proof of what went before the last ends the run,
// one of less does not.
TEST(ProbeClock, OneOnItsWayThenLaterAndLater) {
  ProbeClock probes;
  EXPECT_TRUE(probes.MayGo(kStart));
  time_point now = kStart;
  std::vector<FlowClock::duration> lates;
  for (unsigned i = 0; i < flow::kProbesAtPace + 8; ++i) {
    probes.NoteSent(16 * (i + 1), now);
    EXPECT_FALSE(probes.MayGo(now));
    lates.push_back(probes.NextAt() - now);
    now = probes.NextAt();
  }
  EXPECT_EQ(lates[flow::kProbesAtPace - 1], flow::kProbeLateAfter);
  EXPECT_EQ(lates[flow::kProbesAtPace], 2 * flow::kProbeLateAfter);
  EXPECT_EQ(lates.back(), flow::kProbeLateMost);
  probes.NoteProved(16, false);
  EXPECT_EQ(probes.Unanswered(), flow::kProbesAtPace + 8) << "still working through them";
  probes.NoteProved(32, true);
  EXPECT_EQ(probes.Unanswered(), flow::kProbesAtPace + 8) << "an answer that may be an older request's";
  EXPECT_FALSE(probes.MayGo(now - 1ms)) << "the next one still waits its while";
  probes.NoteProved(16 * (flow::kProbesAtPace + 8), false);
  EXPECT_EQ(probes.Unanswered(), 0u);
  EXPECT_TRUE(probes.MayGo(now)) << "answered";
  probes.NoteSent(1000, now);
  EXPECT_EQ(probes.NextAt(), now + flow::kProbeLateAfter) << "a new run";
}

// A service that lost one statistics answer is probed once, and then asked
// at its pace: the probe's answer proves the lost request read, and the
// next request is proved by its own.
TEST(ConnectionFlow, OneLostAnswerIsForgottenAndNotProbedForEver) {
  ConnectionFlow flow;
  flow.NoteSent(16, Statistics(0), Kind::kStatistics, kStart);
  flow.NoteTaken(16, kStart);
  EXPECT_FALSE(flow.WantsProbe(false, false, kStart)) << "its answer is on its way";
  const time_point late = flow.NextProbeAt(false, false, kStart);
  EXPECT_EQ(late, kStart + flow::kAnswerLateAfter);
  ASSERT_TRUE(flow.WantsProbe(false, false, late));
  flow.NoteSent(32, Statistics(0), Kind::kProbe, late);
  flow.NoteProbeSent(32, late);
  flow.NoteTaken(32, late);
  EXPECT_FALSE(flow.WantsProbe(false, false, late)) << "one on its way";
  EXPECT_TRUE(flow.NoteAnswer(Statistics(0), late + 1ms));
  EXPECT_FALSE(flow.WantsProbe(false, false, late + 1h)) << "nothing waits on a proof";
  EXPECT_EQ(flow.NextProbeAt(false, false, late + 1h), time_point::max());
}

// The read bound blocks what waits and nothing on its way would prove
// enough of it: a probe goes at once; the user's commands sent and not
// shown read want one too.
TEST(ConnectionFlow, AProbeGoesWhereFramesWaitOnAProof) {
  ConnectionFlow flow;
  flow.NoteSent(flow::kReadFloorBytes, FrameAnswer(), Kind::kOther, kStart);
  flow.NoteTaken(flow::kReadFloorBytes, kStart);
  EXPECT_FALSE(flow.ReadAdmits(false));
  EXPECT_TRUE(flow.ReadAdmits(true)) << "a user's command, by the floor more";
  EXPECT_FALSE(flow.WantsProbe(false, false, kStart)) << "nothing waits";
  EXPECT_TRUE(flow.WantsProbe(true, false, kStart));
  ConnectionFlow commands;
  commands.NoteSent(16, FrameAnswer(), Kind::kUserCommand, kStart);
  EXPECT_TRUE(commands.WantsProbe(false, false, kStart));
  commands.NoteSent(32, Statistics(4), Kind::kStatistics, kStart);
  EXPECT_FALSE(commands.WantsProbe(false, false, kStart)) << "a request behind it proves it";
}

// The ending's count: the user's commands not taken by the service's
// system, and apart those taken and not shown read.
TEST(ConnectionFlow, TheEndingCountsWhatWasNotTakenAndWhatWasNotShownRead) {
  ConnectionFlow flow;
  for (uint64_t end = 16; end <= 160; end += 16) flow.NoteSent(end, FrameAnswer(), Kind::kUserCommand, kStart);
  flow.NoteSent(176, Statistics(1), Kind::kStatistics, kStart);
  EXPECT_EQ(flow.UserCommandsNotTaken(), 10u);
  flow.NoteTaken(96, kStart);
  EXPECT_EQ(flow.UserCommandsNotTaken(), 4u);
  EXPECT_EQ(flow.UserCommandsTakenUnread(), 6u);
  flow.NoteTaken(176, kStart);
  flow.NoteAnswer(Statistics(1), kStart);
  EXPECT_EQ(flow.UserCommandsNotTaken() + flow.UserCommandsTakenUnread(), 0u);
  ConnectionFlow closed;
  closed.NoteSent(16, FrameAnswer(), Kind::kUserCommand, kStart);
  closed.NoteSent(28, FrameAnswer(), Kind::kOther, kStart);  // the goodbye
  closed.NoteTaken(28, kStart);
  closed.NoteReadThrough(28, kStart);
  EXPECT_EQ(closed.UserCommandsUnread(), 0u) << "closed once the goodbye was read";
}

}  // namespace
}  // namespace connection_flow_unit_test
