// The rules of a connection's flow on a clock of the test's own: the two
// bounds, the statistics' gate, when a probe goes and about which group,
// the ending's count, and that every rule names a moment yet to come.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "link/ByteWindow.h"
#include "link/CommandBuilder.h"
#include "link/ConnectionFlow.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/FrameProof.h"
#include "link/Probes.h"
#include "link/ProofLedger.h"
#include "link/ReadBound.h"
#include "link/StatisticsGate.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "support/ProbesTestAccess.h"

namespace connection_flow_unit_test {
namespace {

using namespace std::chrono_literals;
using time_point = FlowClock::time_point;
using Kind = ProofLedger::Kind;

const time_point kStart = time_point() + std::chrono::hours(1);

FrameAnswer Statistics(uint32_t id) { return {kKRTMsgStatistics, id}; }

// A proof of the stream up to `end`: one that can only be its frame's own,
// or one that lags.
ProofLedger::Proof Own(uint64_t end) {
  ProofLedger::Proof proof;
  proof.proved = proof.own = true;
  proof.end = end;
  return proof;
}
ProofLedger::Proof Lagging(uint64_t end) {
  ProofLedger::Proof proof = Own(end);
  proof.own = false;
  return proof;
}

// A probe of group `id`'s statistics, as the probes note it sent.
Probes::Probe StatisticsProbe(uint32_t id) { return {{}, {}, Statistics(id)}; }
time_point NextAt(const Probes& probes) { return ProbesTestAccess::NextAt(probes); }

// Bytes a second a service proved it reads.
constexpr double kSlow = 100;
constexpr double kFast = 10e6;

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

TEST(ReadBound, FollowsWhatTheServiceProvesItReads) {
  ReadBound bound;
  bound.NoteSent(flow::kReadFloorBytes, true, kStart);
  EXPECT_FALSE(bound.Admits()) << "the floor, nothing proved";
  // A fast reader: 2 MB read in 20 ms, at 100 MB a second.
  bound.NoteSent(2'000'000, true, kStart);
  bound.NoteProved(Own(1'000'000), kStart + 10ms);
  EXPECT_EQ(bound.Limit(), flow::kReadFloorBytes) << "a pace is measured over a while";
  bound.NoteProved(Own(2'000'000), kStart + 20ms);
  EXPECT_EQ(bound.Limit(), flow::kReadMostBytes - flow::kReadFloorBytes) << "the floor's room left for a command";
  ReadBound middling;
  middling.NoteSent(100'000, true, kStart);
  middling.NoteProved(Own(100'000), kStart + 100ms);
  EXPECT_EQ(middling.Limit(), 100'000u) << "what it reads in a tenth of a second";
  EXPECT_DOUBLE_EQ(middling.Pace(), 1e6);
  // A long path: twice its round trip of reading, where that is more.
  middling.NoteRoundTrip(200ms);
  EXPECT_EQ(middling.Limit(), 400'000u);
  middling.NoteRoundTrip(20ms);
  EXPECT_EQ(middling.Limit(), 100'000u);
  // A service that works through 100 KB for 50 s is a slow one, whenever
  // its proof comes.
  ReadBound slow;
  slow.NoteSent(100'000, true, kStart);
  slow.NoteProved(Own(100'000), kStart + 50s);
  EXPECT_EQ(slow.Limit(), flow::kReadFloorBytes);
  // An idle while before the bytes were sent is no reading time...
  ReadBound idle;
  idle.NoteSent(200'000, true, kStart + 10s);
  idle.NoteProved(Own(200'000), kStart + 10s + 100ms);
  EXPECT_EQ(idle.Limit(), 200'000u);
  // ... nor a while it owed no answer: a request for every group, which it
  // answers with what proves nothing, then a statistics request 10 s on.
  ReadBound owing;
  owing.NoteSent(24, false, kStart);
  owing.NoteSent(100'000, true, kStart + 10s);
  owing.NoteProved(Own(100'000), kStart + 10s + 100ms);
  EXPECT_EQ(owing.Limit(), 100'000u);
  // ... nor between rounds that a probe proves whole: 16 KB read in 2 ms,
  // then 3 ms until the next round is sent (8 MB a second, not 3.2).
  ReadBound rounds;
  time_point at = kStart;
  for (uint64_t round = 1; round <= 10; ++round, at += 5ms) {
    rounds.NoteSent(round * 16000, true, at);
    rounds.NoteProved(Own(round * 16000), at + 2ms);
  }
  EXPECT_EQ(rounds.Limit(), 800'000u);
}

// One lost answer makes every later proof of its question lag a round
// behind: such proofs move the bound but measure nothing, and the service's
// idle time while it has answered about everything sent counts for
// nothing, so the pace it proved stays. An own proof that read past frames
// left unanswered (an outage of its answers) begins the measure afresh.
TEST(ReadBound, ALagNeverLowersThePace) {
  ReadBound bound;
  bound.NoteSent(100'000, true, kStart);
  bound.NoteProved(Own(100'000), kStart + 100ms);
  ASSERT_DOUBLE_EQ(bound.Pace(), 1e6);
  // A group asked once a second, each answer heard at once but proving the
  // frame a round older.
  time_point at = kStart + 1s;
  for (uint64_t round = 1; round <= 60; ++round, at += 1s) {
    bound.NoteSent(100'000 + round * 16, true, at);
    bound.NoteHeard(100'000 + round * 16, at + 1ms);
    bound.NoteProved(Lagging(100'000 + (round - 1) * 16), at + 1ms);
  }
  // A probe's own proof a minute on: 960 bytes, over the service's busy
  // milliseconds only.
  bound.NoteSent(100'000 + 61 * 16, true, at);
  bound.NoteProved(Own(100'000 + 61 * 16), at + 1ms);
  EXPECT_GE(bound.Pace(), 1e4) << "not 16 bytes a second";
  // An outage of its answers: busy for 25 s, then an own proof that read
  // past what it never answered measures nothing.
  ReadBound outage;
  outage.NoteSent(100'000, true, kStart);
  outage.NoteProved(Own(100'000), kStart + 100ms);
  outage.NoteSent(110'000, true, kStart + 1s);
  ProofLedger::Proof after = Own(110'000);
  after.readPastUnanswered = true;
  outage.NoteProved(after, kStart + 26s);
  EXPECT_DOUBLE_EQ(outage.Pace(), 1e6);
}

// A thread that comes late to its answers (the model held, the machine busy)
// reads many at once: the first of them ends a measure over the whole wait,
// and the rest of that read join it, so that the pace is what the read
// proves, not one frame over the wait. A proof past that while measures
// afresh: a service that did slow down is taken at its word.
TEST(ReadBound, AnswersReadTogetherAreOneMeasure) {
  ReadBound bound;
  bound.NoteSent(100'000, true, kStart);
  bound.NoteProved(Own(100'000), kStart + 100ms);
  ASSERT_DOUBLE_EQ(bound.Pace(), 1e6);
  // 50 requests of 16 bytes, their answers read a quarter second later, a
  // few microseconds apart.
  const time_point sent = kStart + 1s, read = sent + 250ms;
  bound.NoteSent(100'000 + 50 * 16, true, sent);
  for (uint64_t i = 1; i <= 50; ++i) bound.NoteProved(Own(100'000 + i * 16), read + std::chrono::microseconds(i));
  EXPECT_NEAR(bound.Pace(), 800 / 0.25, 1) << "not 16 bytes over the wait";
  // One request a second on, answered half a second later.
  bound.NoteSent(100'000 + 51 * 16, true, sent + 1s);
  bound.NoteProved(Own(100'000 + 51 * 16), sent + 1s + 500ms);
  EXPECT_DOUBLE_EQ(bound.Pace(), 16 / 0.5);
}

// A service that reads at once and answers 150 ms later holds what it read
// meanwhile unproved: the bound holds that too, measured on frames that
// left with little unproved ahead of them, so that what waits unread ahead
// of a command stays a tenth of a second of its reading.
TEST(ReadBound, HoldsWhatTheServiceReadsWhileItAnswers) {
  ReadBound bound;
  bound.NoteSent(100'000, true, kStart);
  bound.NoteProved(Own(100'000), kStart + 100ms);
  ASSERT_EQ(bound.Limit(), 100'000u);
  // 40 KB sent with little unproved ahead, proved 150 ms after it was taken.
  ProofLedger::Proof roomy = Own(140'000);
  roomy.taken = kStart + 1s;
  roomy.sentRoomy = true;
  bound.NoteSent(140'000, true, kStart + 1s);
  bound.NoteProved(roomy, kStart + 1s + 150ms);
  EXPECT_EQ(bound.AnswerDelay(), 150ms);
  EXPECT_NEAR(double(bound.Limit()), bound.Pace() * 0.25, 1) << "a tenth of a second and the delay";
  // A frame that waited behind a backlog tells nothing of the delay.
  ProofLedger::Proof behind = Own(300'000);
  behind.taken = kStart + 2s;
  bound.NoteSent(300'000, true, kStart + 2s);
  bound.NoteProved(behind, kStart + 2s + 900ms);
  EXPECT_EQ(bound.AnswerDelay(), 150ms);
  // One slow answer moves it by an eighth, counted at the most.
  ProofLedger::Proof slow = roomy;
  slow.end = 300'016;
  slow.taken = kStart + 3s;
  bound.NoteSent(300'016, true, kStart + 3s);
  bound.NoteProved(slow, kStart + 4s);
  EXPECT_EQ(bound.AnswerDelay(), 150ms + std::chrono::nanoseconds(flow::kAnswerDelayMost - 150ms) / 8);
}

// Frames wait on the bound and nothing is proved: it grows by its floor each
// while its system takes what it is given, up to its most, never while that
// system is stalled, and falls back once a proof comes. Where it cannot
// grow, it names no time: only an event moves it.
TEST(ReadBound, GrowsWhileNothingIsProvedAndTheSystemTakes) {
  const time_point never = time_point::max();
  ReadBound bound;
  bound.NoteSent(flow::kReadFloorBytes, true, kStart);
  bound.Follow(true, never, kStart);
  EXPECT_EQ(bound.NextGrowth(never), kStart + flow::kReadGrowAfter);
  bound.Follow(true, never, kStart + flow::kReadGrowAfter - 1ms);
  EXPECT_EQ(bound.Limit(), flow::kReadFloorBytes);
  bound.Follow(true, never, kStart + flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), 2 * flow::kReadFloorBytes);
  // Its system stalls a second before the next growth: none comes.
  const time_point stalls = kStart + 2 * flow::kReadGrowAfter - 1s;
  EXPECT_EQ(bound.NextGrowth(stalls), never);
  bound.Follow(true, stalls, kStart + 2 * flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), 2 * flow::kReadFloorBytes) << "its system stalled";
  bound.Follow(true, never, kStart + 3 * flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), 3 * flow::kReadFloorBytes);
  bound.NoteProved(Own(100), kStart + 7s);
  EXPECT_EQ(bound.Limit(), flow::kReadFloorBytes);
  // Up to its most, and no further.
  time_point at = kStart + 7s;
  for (int i = 0; i < 100; ++i) bound.Follow(true, never, at += flow::kReadGrowAfter);
  EXPECT_EQ(bound.Limit(), flow::kReadMostBytes - flow::kReadFloorBytes);
  bound.NoteSent(100 + flow::kReadMostBytes - 1, true, at);  // proved up to 100
  EXPECT_TRUE(bound.AdmitsCommand()) << "a command's room, up to the most";
  bound.NoteSent(100 + flow::kReadMostBytes, true, at);
  EXPECT_FALSE(bound.AdmitsCommand()) << "nothing past the most";
  EXPECT_EQ(bound.NextGrowth(never), never) << "at its most";
  bound.Follow(false, never, at);
  EXPECT_EQ(bound.NextGrowth(never), never) << "nothing waits";
}

TEST(StatisticsGate, FollowsWhatTheServiceProvedAndFewGoBehindACommand) {
  StatisticsGate gate;
  EXPECT_TRUE(gate.Room(flow::kLeastStatisticsOnTheirWay - 1, 0, kStart).now);
  const FlowMoment shut = gate.Room(flow::kLeastStatisticsOnTheirWay, 0, kStart);
  EXPECT_FALSE(shut.now);
  EXPECT_EQ(shut.next, time_point::max()) << "nothing proved: the turn of the pace opens nothing";
  gate.NoteProvedFrames(700, kStart + 500ms);
  EXPECT_EQ(gate.Room(flow::kLeastStatisticsOnTheirWay, 0, kStart + 500ms).next, kStart + flow::kStatisticsPace)
      << "the turn of the pace opens it";
  EXPECT_TRUE(gate.Room(600, 0, kStart + flow::kStatisticsPace).now) << "what was proved in the last second";
  EXPECT_FALSE(gate.Room(700, 0, kStart + flow::kStatisticsPace).now);
  // Those on their way before a command the service has not shown it read
  // go their way; few go behind it.
  for (int i = 0; i < 300; ++i) gate.NoteStatisticsSent();
  gate.NoteUserCommand(5000);
  EXPECT_TRUE(gate.Room(300, 4999, kStart + flow::kStatisticsPace).now) << "none behind it yet";
  for (size_t i = 0; i < flow::kStatisticsBehindCommands; ++i) gate.NoteStatisticsSent();
  const FlowMoment behind = gate.Room(320, 4999, kStart + flow::kStatisticsPace);
  EXPECT_FALSE(behind.now);
  EXPECT_EQ(behind.next, time_point::max()) << "only the command's proof opens it";
  EXPECT_TRUE(gate.Room(flow::kStatisticsBehindCommands, 5000, kStart + flow::kStatisticsPace).now);
  EXPECT_FALSE(gate.Room(flow::kLeastStatisticsOnTheirWay, 5000, kStart + 10s).now) << "nothing proved since";
}

// A service that lost one statistics answer: once the request is late, its
// question may be asked again. The answer that comes can no longer be told
// from the lost one's: it proves the older frame (a round behind, never
// ahead) as no own proof, and a probe of a clear question is wanted, whose
// own answer ends the lag. The frame left on its way is read past, and its
// question owes an answer from then on; it is asked at its pace all the
// same.
TEST(ConnectionFlow, OneLostAnswerIsAskedAgainOnceLate) {
  ConnectionFlow flow;
  flow.NoteSent(16, Statistics(7), FrameAnswer(), Kind::kStatistics, kStart);
  flow.NoteSent(32, Statistics(0), FrameAnswer(), Kind::kStatistics, kStart);
  flow.NoteTaken(32, kStart);
  EXPECT_FALSE(flow.MayAsk(Statistics(0), kStart)) << "its answer is on its way";
  Probes probes;
  const time_point late = kStart + flow::kAnswerLateAfter;
  flow.NoteTaken(32, late);
  EXPECT_FALSE(flow.MayAsk(Statistics(0), late)) << "the service answered nothing since: probed, not asked again";
  EXPECT_TRUE(probes.Moment(flow, false, false, late).now) << "a late request wants a proof";
  // The service answers another group's request, sent before it: it answers.
  ASSERT_TRUE(flow.NoteAnswer(Statistics(7), late).own);
  EXPECT_TRUE(flow.MayAsk(Statistics(0), late));
  flow.NoteSent(48, Statistics(0), FrameAnswer(), Kind::kStatistics, late);
  flow.NoteTaken(48, late);
  EXPECT_FALSE(probes.Moment(flow, false, false, late).now) << "heard: it is asked at its pace, no probe wanted";
  const ProofLedger::Proof lagging = flow.NoteAnswer(Statistics(0), late + 1ms);
  EXPECT_TRUE(lagging && !lagging.own);
  EXPECT_EQ(flow.Read(), 32u) << "the lost one's, as far as anyone can tell";
  EXPECT_FALSE(flow.IsClear(Statistics(0)));
  const FrameAnswer details{kKRTMsgNTPUnitDetails, 77};
  ASSERT_TRUE(flow.IsClear(details));
  flow.NoteSent(64, details, FrameAnswer(), Kind::kProbe, late + 2ms);
  flow.NoteTaken(64, late + 2ms);
  const ProofLedger::Proof own = flow.NoteAnswer(details, late + 3ms);
  EXPECT_TRUE(own.own);
  EXPECT_TRUE(own.readPastUnanswered) << "the frame asked again";
  EXPECT_EQ(flow.Read(), 64u) << "the lag is over";
  flow.NoteSent(80, Statistics(0), FrameAnswer(), Kind::kStatistics, late + 1s);
  flow.NoteTaken(80, late + 1s);
  EXPECT_FALSE(flow.NoteAnswer(Statistics(0), late + 1s + 1ms)) << "owed: it proves nothing newer";
  EXPECT_EQ(flow.Read(), 64u);
  flow.NoteTaken(80, late + 2s);
  EXPECT_TRUE(flow.MayAsk(Statistics(0), late + 2s)) << "asked at its pace all the same";
}

// The read bound blocks what waits and nothing on its way would prove
// enough of it: a probe goes at once; the user's commands sent and not
// shown read want one too.
TEST(ConnectionFlow, AProbeGoesWhereFramesWaitOnAProof) {
  ConnectionFlow flow;
  Probes probes;
  flow.NoteSent(flow::kReadFloorBytes, FrameAnswer(), FrameAnswer(), Kind::kOther, kStart);
  flow.NoteTaken(flow::kReadFloorBytes, kStart);
  EXPECT_FALSE(flow.ReadRoom(false).now);
  EXPECT_TRUE(flow.ReadRoom(true).now) << "a command, by the floor more";
  EXPECT_FALSE(probes.Moment(flow, false, false, kStart).now) << "nothing waits";
  EXPECT_TRUE(probes.Moment(flow, true, false, kStart).now);
  ConnectionFlow commands;
  commands.NoteSent(16, FrameAnswer(), FrameAnswer(), Kind::kUserCommand, kStart);
  EXPECT_TRUE(probes.Moment(commands, false, false, kStart).now);
  commands.NoteSent(32, Statistics(4), FrameAnswer(), Kind::kStatistics, kStart);
  EXPECT_FALSE(probes.Moment(commands, false, false, kStart).now) << "a request behind it proves it";
  ConnectionFlow full;
  full.NoteSent(flow::kReadMostBytes, FrameAnswer(), FrameAnswer(), Kind::kUserCommand, kStart);
  full.NoteTaken(flow::kReadMostBytes, kStart);
  const FlowMoment noRoom = probes.Moment(full, false, false, kStart);
  EXPECT_FALSE(noRoom.now) << "at the read bound's most, no probe: only a proof makes room";
  EXPECT_EQ(noRoom.next, time_point::max());
  // Frames behind less than half the bound want no proof of their own; a
  // late request on its way, the service answering nothing since, wants a
  // probe to hear it again; heard since, it is asked again without one.
  ConnectionFlow late;
  late.NoteSent(16, Statistics(1), FrameAnswer(), Kind::kStatistics, kStart);
  late.NoteTaken(16, kStart);
  ASSERT_TRUE(late.NoteAnswer(Statistics(1), kStart));
  late.NoteSent(32, Statistics(2), FrameAnswer(), Kind::kStatistics, kStart + 1ms);
  late.NoteTaken(32, kStart + 1ms);
  EXPECT_FALSE(probes.Moment(late, true, false, kStart + 100ms).now) << "not late yet";
  late.NoteTaken(32, kStart + 1s);
  EXPECT_TRUE(probes.Moment(late, true, false, kStart + 1s).now);
  late.NoteSent(48, Statistics(3), FrameAnswer(), Kind::kStatistics, kStart + 1s);
  late.NoteTaken(48, kStart + 1s);
  ASSERT_TRUE(late.NoteAnswer(Statistics(3), kStart + 1s + 1ms));
  EXPECT_FALSE(probes.Moment(late, true, false, kStart + 1s + 1ms).now) << "heard since";
  EXPECT_TRUE(late.MayAsk(Statistics(2), kStart + 1s + 1ms));
}

// Nothing wants a probe while a question is on its way in time, but the
// thread is to look when it may turn late with nothing heard: at the next
// look at what the service's system took while it has not taken it, then
// at its lateness; not for one the service answered about since.
TEST(Probes, AQuestionOnItsWayNamesWhenItMayTurnLateUnheard) {
  ConnectionFlow flow;
  Probes probes;
  flow.NoteSent(16, Statistics(1), FrameAnswer(), Kind::kStatistics, kStart);
  flow.NoteTaken(0, kStart);
  const FlowMoment untaken = probes.Moment(flow, false, false, kStart);
  EXPECT_FALSE(untaken.now);
  EXPECT_EQ(untaken.next, flow.NextTakenLook()) << "its lateness counts from when the system took it";
  flow.NoteTaken(16, kStart + 10ms);
  EXPECT_EQ(probes.Moment(flow, false, false, kStart + 10ms).next, kStart + 10ms + flow::kAnswerLateAfter);
  flow.NoteTaken(16, kStart + 10ms + flow::kAnswerLateAfter);
  EXPECT_TRUE(probes.Moment(flow, false, false, kStart + 10ms + flow::kAnswerLateAfter).now) << "late, unheard";
  ConnectionFlow heard;
  heard.NoteSent(16, Statistics(3), FrameAnswer(), Kind::kStatistics, kStart);
  heard.NoteSent(32, Statistics(1), FrameAnswer(), Kind::kStatistics, kStart);
  heard.NoteTaken(32, kStart);
  ASSERT_TRUE(heard.NoteAnswer(Statistics(3), kStart + 1ms));
  ASSERT_TRUE(heard.Awaits(Statistics(1)));
  EXPECT_EQ(probes.Moment(heard, false, false, kStart + 1ms).next, FlowClock::time_point::max())
      << "answered about since it was taken";
}

// One probe on its way at a time; another once it is late, later and later
// after a run of them unanswered at a slow reader that read one of them
// late and answers something between two of them (a fast one gets them at
// the first pace). One that answers nothing at all, as in an outage, also
// after it read slowly, is called less often only as its silence lasts, in
// proportion: within a second of the end of an outage of half a minute.
// The run starts again only where a probe was proved read within the first
// pace: one read later, by a slow reader, leaves the next one its while.
TEST(Probes, OneOnItsWayThenLaterAndLater) {
  ConnectionFlow flow;
  Probes fast;
  Probes silent;
  for (unsigned i = 0; i < flow::kProbesAtPace + 8; ++i) {
    fast.NoteSent(StatisticsProbe(1), 16 * (i + 1), kFast, kStart, kStart);
    silent.NoteSent(StatisticsProbe(1), 16 * (i + 1), kSlow, kStart, kStart);
  }
  EXPECT_EQ(NextAt(fast), kStart + flow::kProbeLateAfter) << "a fast reader: at the first pace";
  EXPECT_EQ(NextAt(silent), kStart + flow::kProbeLateAfter) << "a service that answers nothing: at the first pace";
  Probes probes;
  time_point now = kStart;
  // The first of the run is read late: the service reads slowly.
  probes.NoteSent(StatisticsProbe(1), 16, kSlow, kStart, now);
  now += 2 * flow::kProbeLateAfter;
  probes.NoteAnswer(FrameAnswer(), 16, now);
  std::vector<FlowClock::duration> lates{flow::kProbeLateAfter};
  Probes outage = probes;
  FlowClock::duration outageLate{};
  time_point outageFrom{}, outageLast{};
  for (unsigned i = 1; i < flow::kProbesAtPace + 8; ++i) {
    probes.NoteAnswer(Statistics(99), 0, now);  // it answers on, slowly
    probes.NoteSent(StatisticsProbe(1), 16 * (i + 1), kSlow, now, now);
    if (i == 1) outageFrom = now;
    outageLast = now;
    outage.NoteSent(StatisticsProbe(1), 16 * (i + 1), kSlow, kStart, now);
    outageLate = NextAt(outage) - now;
    lates.push_back(NextAt(probes) - now);
    now = NextAt(probes);
  }
  EXPECT_EQ(lates[flow::kProbesAtPace - 1], flow::kProbeLateAfter);
  EXPECT_EQ(lates[flow::kProbesAtPace], 2 * flow::kProbeLateAfter);
  EXPECT_EQ(lates.back(), flow::kProbeLateMost);
  EXPECT_EQ(outageLate, (outageLast - outageFrom) / flow::kCallsOverSilence)
      << "answering nothing at all: less often in proportion to the silence";
  Probes halfAMinute;
  halfAMinute.NoteSent(StatisticsProbe(1), 16, kSlow, kStart, kStart);
  halfAMinute.NoteSent(StatisticsProbe(1), 32, kSlow, kStart, kStart + 30s);
  EXPECT_LE(NextAt(halfAMinute), kStart + 31s) << "heard within a second of an outage's end";
  probes.NoteAnswer(FrameAnswer(), 16, now);
  EXPECT_EQ(ProbesTestAccess::Unanswered(probes), flow::kProbesAtPace + 8) << "still working through them";
  probes.NoteAnswer(FrameAnswer(), 16 * (flow::kProbesAtPace + 8), now);
  EXPECT_EQ(ProbesTestAccess::Unanswered(probes), flow::kProbesAtPace + 8) << "read long after it went";
  probes.NoteSent(StatisticsProbe(1), 1000, kSlow, kStart, now);
  EXPECT_EQ(NextAt(probes), now + flow::kProbeLateMost) << "the run goes on at its pace";
  probes.NoteAnswer(FrameAnswer(), 1000, now + flow::kProbeLateAfter);
  EXPECT_EQ(ProbesTestAccess::Unanswered(probes), 0u) << "read within the first pace";
  probes.NoteSent(StatisticsProbe(1), 2000, kSlow, kStart, now + 1s);
  EXPECT_EQ(NextAt(probes), now + 1s + flow::kProbeLateAfter) << "a new run";
}

// What answers the request for the details of `group`'s unit `index`.
FrameAnswer UnitQuestion(KRTUnitGroup& group, size_t index) {
  std::vector<uint8_t> frame(kKRTFrameBufferSize);
  const int32_t type = group.GetKind() == kKRTKindPTP ? kKRTMsgRequestPTPUnitDetails : kKRTMsgRequestNTPUnitDetails;
  return ExpectedAnswer(frame.data(), BuildCommandFrame(frame.data(), type, group.GetUnit(index)));
}

// A probe asks about a group the model holds and nobody deletes, id 0 as
// any other: the last defined first, then each in turn. It is a bundle of
// the cheapest question: a clear one is one frame; with every group's
// statistics on their way, a unit's details, and with those owing too, as
// many frames of the cheapest as it has answers ahead and one. A unit's
// details are asked only of an NTP or PTP group, never of a type that came
// unasked, nor of a question the service read and left unanswered while it
// answered others. Late, with nothing heard since, the next probe is a
// call: one frame of the statistics of the group that owes the most.
TEST(Probes, AProbeAsksTheCheapestQuestionTheServiceAnswers) {
  auto model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  const auto add = [&model](uint32_t id, int32_t kind = kKRTKindNTP) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id * 16, 0x0200));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
    auto* group = new KRTUnitGroup(id, "group", 1, mac.get(), ip.get());
    group->SetKind(kind);
    model->AddUnitGroup(group);
  };
  ConnectionFlow flow;
  Probes probes;
  std::vector<KRTRef<KRTUnitGroup>> ahead;
  Probes::Probe chosen;
  const auto about = [&](time_point now) -> int64_t {
    chosen = probes.Choose(*model, ahead, flow, now);
    return chosen ? int64_t(chosen.group->GetId()) : -1;
  };
  uint64_t end = 0;
  const auto send = [&](const FrameAnswer& question, time_point at, Kind kind = Kind::kStatistics) {
    flow.NoteSent(end += 16, question, FrameAnswer(), kind, at);
    flow.NoteTaken(end, at);
  };
  EXPECT_EQ(about(kStart), -1) << "no group held";
  EXPECT_EQ(NextAt(probes), kStart + flow::kProbeLateAfter);
  add(0);
  add(2, 2);  // a kind the service answers no unit details of
  add(5);
  probes.NoteDefined(5);
  EXPECT_EQ(NextAt(probes), time_point()) << "a group defined: at once";
  EXPECT_EQ(about(kStart), 5) << "the last defined";
  EXPECT_FALSE(chosen.unit);
  EXPECT_FALSE(chosen.call);
  EXPECT_EQ(chosen.frames, 1u) << "clear";
  // Sent, late, the service answering nothing since: a call to the group
  // that owes the most, the same one call after call.
  send(Statistics(0), kStart);
  send(Statistics(0), kStart);
  send(Statistics(2), kStart);
  probes.NoteSent(chosen, end, kSlow, kStart, kStart);
  EXPECT_EQ(about(kStart + 1s), 0);
  EXPECT_TRUE(chosen.call);
  EXPECT_EQ(chosen.frames, 1u);
  probes.NoteSent(chosen, end, kSlow, kStart, kStart + 1s);
  send(Statistics(2), kStart + 1s);
  send(Statistics(2), kStart + 1s);
  EXPECT_EQ(about(kStart + 2s), 0) << "the one called before";
  // Heard: a bundle of the cheapest again, in turn.
  probes.NoteAnswer(Statistics(99), 0, kStart + 2s);
  EXPECT_EQ(about(kStart + 2s), 5);
  EXPECT_FALSE(chosen.call);
  // Every group's statistics on their way: a unit's details, one frame.
  send(Statistics(5), kStart + 2s);
  ASSERT_NE(about(kStart + 2s), -1);
  ASSERT_TRUE(chosen.unit);
  EXPECT_NE(chosen.group->GetId(), 2u) << "no unit details of that kind";
  EXPECT_EQ(chosen.question.type, kKRTMsgNTPUnitDetails);
  EXPECT_EQ(Probes::RequestType(chosen), kKRTMsgRequestNTPUnitDetails);
  EXPECT_EQ(chosen.frames, 1u);
  // Every unit's details on their way too, one of them twice: the cheapest,
  // a bundle of two.
  for (uint32_t id : {0u, 5u}) {
    KRTUnitGroup& group = *model->FindUnitGroupById(id);
    for (size_t i = 0; i < group.GetUnitCount(); ++i) {
      send(UnitQuestion(group, i), kStart + 2s, Kind::kOther);
      if (id == 0) send(UnitQuestion(group, i), kStart + 2s, Kind::kOther);
    }
  }
  ASSERT_EQ(about(kStart + 2s), 5);
  EXPECT_EQ(chosen.frames, 2u) << "one answer ahead, and one";
  // A unit's details the service read and left unanswered while it answered
  // others is left alone; a type that came unasked proves nothing.
  const FrameAnswer unitOfFive = chosen.question;
  const time_point at = kStart + 3s;
  probes.NoteSent(chosen, end + 16, kFast, at, at);
  send(unitOfFive, at, Kind::kProbe);
  probes.NoteAnswer(Statistics(0), end + 16, at);
  ASSERT_NE(about(at), -1);
  EXPECT_FALSE(chosen.question.type == unitOfFive.type && chosen.question.object == unitOfFive.object);
  flow.NoteAnswer(FrameAnswer{kKRTMsgNTPUnitDetails, 12345}, at);  // nobody asked
  EXPECT_TRUE(flow.Distrusts(kKRTMsgNTPUnitDetails));
  ASSERT_NE(about(at), -1);
  EXPECT_FALSE(chosen.unit) << "no unit details any more: the statistics, however dear";
  // A group whose delete the user asked, while a command of it waits to go
  // behind the probe: the service still holds it then. One another
  // controller deleted (the model let go of it, no delete of ours awaited)
  // is not asked about.
  model->NoteDeleteAsked(5);
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:02:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.7.0.2", kKRTParseIPv4));
  auto goneElsewhere = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(8, "group", 1, mac.get(), ip.get()));
  auto going = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(9, "group", 1, mac.get(), ip.get()));
  model->NoteDeleteAsked(9);
  ahead = {goneElsewhere, going};
  EXPECT_EQ(about(at), 9) << "held until the service reads its delete, behind the probe";
}

// The ending's count: the user's commands not taken by the service's
// system, and apart those taken and not shown read, of which those the
// page shows carried out are named, never left out: a start, stop or delete
// in kind may be another controller's, relayed.
TEST(ConnectionFlow, TheEndingCountsWhatWasNotTakenAndWhatWasNotShownRead) {
  ConnectionFlow flow;
  const FrameAnswer stop{kKRTMsgStopUnitGroup, 3};
  for (uint64_t end = 16; end <= 160; end += 16) flow.NoteSent(end, FrameAnswer(), stop, Kind::kUserCommand, kStart);
  flow.NoteSent(176, Statistics(1), FrameAnswer(), Kind::kStatistics, kStart);
  EXPECT_EQ(flow.UserCommandsNotTaken(), 10u);
  EXPECT_FALSE(flow.NoteCarriedOut(stop)) << "none taken: not carried out";
  flow.NoteTaken(96, kStart);
  EXPECT_EQ(flow.UserCommandsNotTaken(), 4u);
  EXPECT_EQ(flow.UserCommandsTakenUnread(), 6u);
  EXPECT_TRUE(flow.NoteCarriedOut(stop));
  EXPECT_FALSE(flow.NoteCarriedOut(FrameAnswer{kKRTMsgStartUnitGroup, 4})) << "none like it";
  EXPECT_EQ(flow.UserCommandsTakenUnread(), 6u) << "still not shown read";
  EXPECT_EQ(flow.UserCommandsShownCarriedOut(), 1u) << "of which the page shows one carried out";
  EXPECT_EQ(flow.Read(), 0u) << "which proves nothing read";
  EXPECT_EQ(flow.ReadingNothingSince(), kStart) << "a relay is no answer";
  flow.NoteTaken(176, kStart);
  flow.NoteAnswer(Statistics(1), kStart);
  EXPECT_EQ(flow.UserCommandsNotTaken() + flow.UserCommandsTakenUnread(), 0u);
  EXPECT_EQ(flow.UserCommandsShownCarriedOut(), 0u);
  ConnectionFlow closed;
  closed.NoteSent(16, FrameAnswer(), FrameAnswer(), Kind::kUserCommand, kStart);
  closed.NoteSent(28, FrameAnswer(), FrameAnswer(), Kind::kOther, kStart);  // the goodbye
  closed.NoteTaken(28, kStart);
  closed.NoteReadThrough(28, kStart);
  EXPECT_EQ(closed.UserCommandsNotTaken() + closed.UserCommandsTakenUnread(), 0u) << "closed once the goodbye was read";
}

// A start or stop of the service's undoes what the page shows of the other
// kind: a command of ours it showed carried out is no longer named so, and
// the next of its kind shows it again, oldest first.
TEST(ConnectionFlow, TheEndingNamesCarriedOutOnlyWhatThePageShows) {
  ConnectionFlow flow;
  const FrameAnswer stop{kKRTMsgStopUnitGroup, 3}, start{kKRTMsgStartUnitGroup, 3};
  flow.NoteSent(16, FrameAnswer(), stop, Kind::kUserCommand, kStart);
  flow.NoteSent(32, FrameAnswer(), stop, Kind::kUserCommand, kStart);
  flow.NoteSent(48, FrameAnswer(), start, Kind::kUserCommand, kStart);
  flow.NoteTaken(48, kStart);
  EXPECT_TRUE(flow.NoteCarriedOut(stop));
  EXPECT_TRUE(flow.NoteCarriedOut(stop));
  EXPECT_EQ(flow.UserCommandsShownCarriedOut(), 2u);
  EXPECT_TRUE(flow.NoteCarriedOut(start)) << "ours, or another's: the group shows running";
  EXPECT_EQ(flow.UserCommandsShownCarriedOut(), 1u) << "the start only, the stops undone";
  EXPECT_TRUE(flow.NoteCarriedOut(stop));
  EXPECT_EQ(flow.UserCommandsShownCarriedOut(), 1u) << "the first stop again, the start undone";
  EXPECT_EQ(flow.UserCommandsTakenUnread(), 3u) << "none of which shows it read";
  flow.NoteSent(64, Statistics(1), FrameAnswer(), Kind::kStatistics, kStart);
  flow.NoteTaken(64, kStart);
  ASSERT_TRUE(flow.NoteAnswer(Statistics(1), kStart));
  EXPECT_EQ(flow.UserCommandsTakenUnread() + flow.UserCommandsShownCarriedOut(), 0u);
  EXPECT_FALSE(flow.NoteCarriedOut(start)) << "nothing of ours left to show or undo";
}

// Every rule of the flow says "now", or a moment later than now at which it
// acts; where only an event can move it, it names none. Over the states
// where a rule once named a moment that had passed (a stalled service's
// read bound; a probe the pass could not send), the connection thread
// would wait 0 ms again and again for a pass that changes nothing.
TEST(ConnectionFlow, EveryRuleNamesAMomentLaterThanNowOrActs) {
  struct Case {
    const char* name;
    // Brings a flow into its state, read as a pass reads it at `now`, and
    // says whether frames wait on the read bound.
    std::function<bool(ConnectionFlow&, time_point now)> make;
  };
  const time_point now = kStart + 1min;
  const auto fillReadBound = [](ConnectionFlow& flow, time_point at) {
    flow.NoteSent(flow::kReadFloorBytes, FrameAnswer(), FrameAnswer(), Kind::kOther, at);
  };
  const Case cases[] = {
      {"its system stalled for a minute, the read bound full",
       [&](ConnectionFlow& flow, time_point at) {
         fillReadBound(flow, kStart);
         flow.NoteTaken(0, kStart);
         flow.Follow(true, kStart);
         flow.NoteTaken(0, at);
         return true;
       }},
      {"its system takes, nothing proved for a minute",
       [&](ConnectionFlow& flow, time_point at) {
         fillReadBound(flow, kStart);
         flow.NoteTaken(flow::kReadFloorBytes, kStart);
         flow.Follow(true, kStart);
         flow.NoteTaken(flow::kReadFloorBytes, at);
         return true;
       }},
      {"statistics on their way, unanswered, late, their gate shut",
       [&](ConnectionFlow& flow, time_point at) {
         for (uint32_t id = 0; id < flow::kLeastStatisticsOnTheirWay; ++id)
           flow.NoteSent(16 * (id + 1), Statistics(id), FrameAnswer(), Kind::kStatistics, kStart);
         flow.NoteTaken(16 * flow::kLeastStatisticsOnTheirWay, kStart);
         flow.NoteTaken(16 * flow::kLeastStatisticsOnTheirWay, at);
         return false;
       }},
      {"statistics on their way, not taken",
       [&](ConnectionFlow& flow, time_point at) {
         for (uint32_t id = 0; id < flow::kLeastStatisticsOnTheirWay; ++id)
           flow.NoteSent(16 * (id + 1), Statistics(id), FrameAnswer(), Kind::kStatistics, kStart);
         flow.NoteTaken(0, kStart);
         flow.NoteTaken(0, at);
         return false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectionFlow flow;
    Probes probes;
    const bool framesWait = c.make(flow, now);
    flow.Follow(framesWait, now);
    // Each rule, as the pass asks it, then again at the moment it named.
    const FlowMoment read = flow.ReadRoom(false);
    const FlowMoment statistics = flow.StatisticsRoom(now);
    const FlowMoment probe = probes.Moment(flow, framesWait, false, now);
    for (const FlowMoment& moment : {read, statistics, probe})
      EXPECT_TRUE(moment.now || moment.next > now) << "a moment passed, named again";
    if (!read.now && read.next != time_point::max()) {
      flow.Follow(framesWait, read.next);
      EXPECT_TRUE(flow.ReadRoom(false).now) << "grown when named";
    }
    if (!statistics.now && statistics.next != time_point::max()) {
      // The turn of its pace: a proof came meanwhile, or it stays shut.
      flow.NoteTaken(flow.Taken(), statistics.next);
      const FlowMoment then = flow.StatisticsRoom(statistics.next);
      EXPECT_TRUE(then.now || then.next > statistics.next);
    }
    if (!probe.now && probe.next != time_point::max()) {
      // Wanted then, or what its system took looked at then and a later
      // look named.
      flow.NoteTaken(flow.Taken(), probe.next);
      const FlowMoment then = probes.Moment(flow, framesWait, false, probe.next);
      EXPECT_TRUE(then.now || then.next > probe.next);
    }
  }
}

}  // namespace
}  // namespace connection_flow_unit_test
