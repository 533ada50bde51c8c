// What the service proved it read: an answer proves the oldest frame of its
// question and what went before it, never a newer one; a frame turns late
// at the pace the service proved; a question waits while one of it is on
// its way and not late.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/FrameProof.h"
#include "link/ProofLedger.h"

namespace proof_ledger_unit_test {
namespace {

using namespace std::chrono_literals;
using time_point = FlowClock::time_point;
using Kind = ProofLedger::Kind;

const time_point kStart = time_point() + std::chrono::hours(1);
constexpr double kFast = 10e6;  // bytes a second

FrameAnswer Statistics(uint32_t id) { return {kKRTMsgStatistics, id}; }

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
  EXPECT_EQ(ledger.LastAnswerAt(), kStart + 1ms);
  std::vector<uint32_t> again;
  ledger.TakeAskAgain(again);
  EXPECT_EQ(again, std::vector<uint32_t>{1}) << "read past unanswered";
  EXPECT_EQ(ledger.StatisticsOnTheirWay(), 1u);
  EXPECT_FALSE(ledger.NoteAnswer(Statistics(1), kStart + 2ms)) << "given up: proves nothing now";
  ledger.NoteReadThrough(64, kStart + 3ms);
  EXPECT_EQ(ledger.Read(), 64u);
  EXPECT_EQ(ledger.StatisticsOnTheirWay(), 0u);
  ledger.TakeAskAgain(again);
  EXPECT_TRUE(again.empty()) << "read through: not given up";
}

// Two frames of one question on their way: whichever the service answered,
// the first answer proves the older one, the second the newer. Where the
// first answer was lost, the proof lags a round behind; it never passes
// what the service read.
TEST(ProofLedger, AnAnswerProvesTheOldestFrameOfItsQuestionNeverANewerOne) {
  const struct {
    const char* name;
    bool firstAnswerLost;
  } cases[] = {{"both answered", false}, {"the first answer lost", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProofLedger ledger;
    ledger.NoteSent(16, Statistics(0), Kind::kStatistics);
    ledger.NoteSent(32, Statistics(0), Kind::kStatistics);
    ledger.NoteTaken(32, kStart);
    // The service has read the first frame at least, and answers.
    EXPECT_TRUE(ledger.NoteAnswer(Statistics(0), kStart + 1ms));
    EXPECT_EQ(ledger.Read(), 16u) << "the older frame, whichever was answered";
    EXPECT_TRUE(ledger.Awaits(Statistics(0))) << "the newer one is still on its way";
    ledger.NoteSent(48, Statistics(0), Kind::kStatistics);
    ledger.NoteTaken(48, kStart + 1s);
    // It answers the second (or, the first lost, the third).
    EXPECT_TRUE(ledger.NoteAnswer(Statistics(0), kStart + 1s));
    EXPECT_EQ(ledger.Read(), 32u) << (c.firstAnswerLost ? "a round behind" : "its own");
    if (!c.firstAnswerLost) {
      EXPECT_TRUE(ledger.NoteAnswer(Statistics(0), kStart + 1s));
    }
    EXPECT_EQ(ledger.Read(), c.firstAnswerLost ? 32u : 48u);
  }
}

// The invariant over many rounds: a service that reads its stream in
// order, answers some frames and loses the answers of others, while the
// program asks its questions as the ledger lets it, a few of them again
// once late. Whatever comes back, the read mark never passes what the
// service read.
TEST(ProofLedger, AProofNeverPassesWhatWasRead) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ProofLedger ledger;
    struct Sent {
      uint64_t end;
      FrameAnswer expects;
    };
    std::deque<Sent> unread;  // sent, not yet read by the service
    uint64_t sent = 0, serviceRead = 0;
    time_point now = kStart;
    const uint32_t questions = 1 + random() % 8;
    const unsigned lossPercent = random() % 60;
    for (int step = 0; step < 3000; ++step) {
      now += std::chrono::milliseconds(random() % 40);
      if (random() % 3 != 0) {
        const FrameAnswer question = Statistics(random() % questions);
        // Asked as the connection asks: while one is on its way, only once
        // it is late; now and then regardless, as a question of a probe's.
        if (ledger.MayAsk(question, now) || random() % 10 == 0) {
          sent += 16 + random() % 64;
          ledger.NoteSent(sent, question, Kind::kStatistics);
          unread.push_back({sent, question});
        }
      }
      ledger.NoteTaken(sent, now);
      ledger.NoteLate(now, kFast);
      // The service reads a few frames in order, answering each unless the
      // answer is lost.
      for (int reads = random() % 4; reads > 0 && !unread.empty(); --reads) {
        const Sent frame = unread.front();
        unread.pop_front();
        serviceRead = frame.end;
        if (unsigned(random() % 100) >= lossPercent) ledger.NoteAnswer(frame.expects, now);
        ASSERT_LE(ledger.Read(), serviceRead);
      }
    }
  }
}

// A frame turns late once the service's proved pace gave it time to read it
// (half a second at the least): a late statistics request's group may be
// asked again, and a new frame of the question may go, unless an answer of
// it came within the while.
TEST(ProofLedger, AFrameTurnsLateAtTheServicesPace) {
  const struct {
    const char* name;
    double bytesPerSecond;
    FlowClock::duration lateAfter;
  } cases[] = {
      {"a fast reader: the least while", kFast, flow::kAnswerLateAfter},
      {"100 KB a second, 200 KB before it: two seconds", 100e3, 2s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProofLedger ledger;
    ledger.NoteSent(200'000, Statistics(1), Kind::kStatistics);
    ledger.NoteLate(kStart + 1h, c.bytesPerSecond);
    EXPECT_EQ(ledger.NewestLateAt(), time_point::max()) << "not taken: not late";
    ledger.NoteTaken(200'000, kStart);
    ledger.NoteLate(kStart, c.bytesPerSecond);
    EXPECT_EQ(ledger.NewestLateAt(), kStart + c.lateAfter);
    EXPECT_FALSE(ledger.MayAsk(Statistics(1), kStart + c.lateAfter - 1ms));
    EXPECT_EQ(ledger.ProvableEnd(), 200'000u);
    ledger.NoteLate(kStart + c.lateAfter, c.bytesPerSecond);
    EXPECT_EQ(ledger.StatisticsOnTheirWay(), 1u) << "late, still on its way";
    EXPECT_EQ(ledger.ProvableEnd(), 0u) << "nothing on its way brings a proof";
    EXPECT_TRUE(ledger.MayAsk(Statistics(1), kStart + c.lateAfter));
    EXPECT_TRUE(ledger.MayAsk(Statistics(2), kStart)) << "another question";
    std::vector<uint32_t> again;
    ledger.TakeAskAgain(again);
    EXPECT_EQ(again, std::vector<uint32_t>{1});
  }
  // An answer of the question gives its newest frame the while again.
  ProofLedger ledger;
  ledger.NoteSent(16, Statistics(1), Kind::kStatistics);
  ledger.NoteSent(32, Statistics(1), Kind::kStatistics);
  ledger.NoteTaken(32, kStart);
  ledger.NoteLate(kStart + 1s, kFast);
  EXPECT_TRUE(ledger.NoteAnswer(Statistics(1), kStart + 1s));
  EXPECT_FALSE(ledger.MayAsk(Statistics(1), kStart + 1s + flow::kAnswerLateAfter - 1ms)) << "the answer was its own?";
  EXPECT_TRUE(ledger.MayAsk(Statistics(1), kStart + 1s + flow::kAnswerLateAfter));
}

// The oldest frames are forgotten when the ledger is full: an answer of
// their question that comes later is taken as theirs and proves nothing
// newer.
TEST(ProofLedger, AFrameForgottenForWantOfRoomProvesNothingNewer) {
  ProofLedger ledger;
  uint64_t end = 0;
  ledger.NoteSent(end += 16, Statistics(7), Kind::kStatistics);
  for (size_t i = 1; i < flow::kMostAwaitedAnswers; ++i) ledger.NoteSent(end += 16, Statistics(8), Kind::kStatistics);
  ledger.NoteSent(end += 16, Statistics(7), Kind::kStatistics);  // the first is forgotten
  ledger.NoteTaken(end, kStart);
  std::vector<uint32_t> again;
  ledger.TakeAskAgain(again);
  EXPECT_EQ(again, std::vector<uint32_t>{7}) << "its group may be asked again";
  EXPECT_FALSE(ledger.NoteAnswer(Statistics(7), kStart)) << "the forgotten one's, as far as anyone can tell";
  EXPECT_EQ(ledger.Read(), 0u);
  EXPECT_TRUE(ledger.NoteAnswer(Statistics(7), kStart));
  EXPECT_EQ(ledger.Read(), end);
}

}  // namespace
}  // namespace proof_ledger_unit_test
