// What the service proved it read: an answer proves the oldest frame of its
// question and what went before it, never a newer one; a frame turns late
// at the pace the service proved; a question waits while one of it is on
// its way and not late.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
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
  const FrameAnswer details{kKRTMsgNTPUnitDetails, 9};
  EXPECT_FALSE(ledger.NoteAnswer(details, kStart)) << "nobody asked";
  EXPECT_TRUE(ledger.Distrusts(kKRTMsgNTPUnitDetails))
      << "another controller's, passed on: none of its kind proves anything";
  ledger.NoteSent(100, details, Kind::kOther);
  ledger.NoteTaken(100, kStart);
  EXPECT_FALSE(ledger.NoteAnswer(details, kStart)) << "asked now, but it could be another's again";
  EXPECT_EQ(ledger.LastAnswerAt(), time_point()) << "and it is not heard";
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

// A frame read past unanswered leaves its question owing the answer. The
// service read Q1 (group 5) and R (group 6) and answered R first; the
// user's stop S and Q1's question asked again, Q2, followed. Q1's late
// answer then proves neither: the service read up to R. An owed answer
// holds nothing back: the question is asked all the same, and is clear
// again once nothing of it is on its way or owed.
TEST(ProofLedger, AnAnswerOwedStaysOwed) {
  ProofLedger ledger;
  ledger.NoteSent(16, Statistics(5), Kind::kStatistics);
  ledger.NoteSent(32, Statistics(6), Kind::kStatistics);
  ledger.NoteTaken(32, kStart);
  const ProofLedger::Proof r = ledger.NoteAnswer(Statistics(6), kStart + 1ms);
  EXPECT_TRUE(r.own);
  EXPECT_TRUE(r.readPastUnanswered);
  EXPECT_EQ(ledger.Read(), 32u);
  EXPECT_FALSE(ledger.IsClear(Statistics(5)));
  EXPECT_TRUE(ledger.MayAsk(Statistics(5), kStart + 1ms)) << "owing, asked all the same";
  ledger.NoteSent(48, FrameAnswer(), Kind::kUserCommand);
  ledger.NoteSent(64, Statistics(5), Kind::kStatistics);
  ledger.NoteTaken(64, kStart + 2ms);
  EXPECT_FALSE(ledger.NoteAnswer(Statistics(5), kStart + 8s)) << "Q1's, late";
  EXPECT_EQ(ledger.Read(), 32u) << "what the service read";
  const ProofLedger::Proof q2 = ledger.NoteAnswer(Statistics(5), kStart + 8s + 1ms);
  EXPECT_TRUE(q2);
  EXPECT_FALSE(q2.own) << "asked while owing: it could have been Q1's";
  EXPECT_EQ(ledger.Read(), 64u);
  EXPECT_TRUE(ledger.IsClear(Statistics(5)));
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

// Random sessions of a service that reads its stream in order and answers
// each frame at once, late (up to 10 s, overtaken by later answers), or
// never (lost; everything during an outage), while the program asks each
// group's statistics at the page's pace as the ledger lets it, now and then
// again regardless, and probes with a clear question wherever nothing on
// its way brings its own proof (asking the same one again while the
// service answers nothing). After every answer the read mark is no further
// than the service read, and an own proof is the answer to that very
// frame. Once the service answers everything again, the read mark comes
// back: within two seconds of a clean while, everything sent before it is
// proved read.
TEST(ProofLedger, ALagEndsAndAProofNeverPassesWhatWasRead) {
  std::mt19937 random(11);
  for (int session = 0; session < 24; ++session) {
    SCOPED_TRACE(session);
    ProofLedger ledger;
    struct Frame {
      uint64_t end;
      FrameAnswer expects;
      uint64_t id;  // which frame, for the answer's check
    };
    struct Answer {
      time_point due;
      FrameAnswer answer;
      uint64_t id;
    };
    std::deque<Frame> unread;
    std::vector<Answer> coming;
    uint64_t sent = 0, serviceRead = 0, frames = 0, sentBeforeClean = 0;
    std::map<uint64_t, uint64_t> endOf;  // of each frame sent
    const uint32_t groups = 1 + random() % 12;
    const unsigned lossPercent = random() % 50, latePercent = random() % 30;
    const time_point outageFrom = kStart + std::chrono::seconds(5 + random() % 20);
    const time_point outageTo = outageFrom + std::chrono::seconds(random() % 26);
    const time_point clean = kStart + 60s;  // from here every frame is answered at once
    std::vector<time_point> askedAt(groups);
    std::optional<FrameAnswer> probe;  // the last probe's question, while unanswered
    time_point probeSentAt{};
    bool heardSinceProbe = false;
    uint32_t nextDetails = 0;
    const auto send = [&](const FrameAnswer& question, Kind kind) {
      sent += 16 + random() % 48;
      ledger.NoteSent(sent, question, kind);
      unread.push_back({sent, question, ++frames});
      endOf[frames] = sent;
    };
    for (time_point now = kStart; now < clean + 2s; now += std::chrono::milliseconds(1 + random() % 30)) {
      if (now < clean) sentBeforeClean = sent;
      for (uint32_t id = 0; id < groups; ++id) {
        const FrameAnswer question = Statistics(id);
        const bool again = random() % 50 == 0;
        if ((now - askedAt[id] >= 1s && ledger.MayAsk(question, now)) || again) {
          askedAt[id] = now;
          send(question, Kind::kStatistics);
        }
      }
      // A probe where nothing on its way brings its own proof: one at a
      // time, another once it is late.
      if (ledger.ProvableEnd() < sent && (!probe || now - probeSentAt >= flow::kProbeLateAfter)) {
        if (!probe || heardSinceProbe) {
          do {
            probe = FrameAnswer{kKRTMsgNTPUnitDetails, nextDetails++};
          } while (!ledger.IsClear(*probe));
        }
        heardSinceProbe = false;
        probeSentAt = now;
        send(*probe, Kind::kProbe);
      }
      ledger.NoteTaken(sent, now);
      ledger.NoteLate(now, kFast);
      // The service reads a few frames in order and answers each as the
      // while says.
      for (int reads = random() % 6; reads > 0 && !unread.empty(); --reads) {
        const Frame frame = unread.front();
        unread.pop_front();
        serviceRead = frame.end;
        const bool answering = now >= clean || now < outageFrom || now >= outageTo;
        if (!answering || (now < clean && unsigned(random() % 100) < lossPercent)) continue;
        const bool late = now < clean && unsigned(random() % 100) < latePercent;
        coming.push_back({now + (late ? std::chrono::milliseconds(random() % 10000) : 0ms), frame.expects, frame.id});
      }
      // What is due comes, the late ones overtaken by those answered later.
      std::stable_sort(coming.begin(), coming.end(), [](const Answer& a, const Answer& b) { return a.due < b.due; });
      while (!coming.empty() && coming.front().due <= now) {
        const Answer answer = coming.front();
        coming.erase(coming.begin());
        const uint64_t readBefore = ledger.Read();
        const ProofLedger::Proof proof = ledger.NoteAnswer(answer.answer, now);
        ASSERT_LE(ledger.Read(), serviceRead);
        // An own proof is of the very frame it answered.
        if (proof.own) {
          ASSERT_EQ(proof.end, endOf[answer.id]);
        }
        if (proof) {
          ASSERT_GT(ledger.Read(), readBefore);
        }
        if (proof.matched && probe && answer.answer.type == probe->type && answer.answer.object == probe->object) {
          probe.reset();
        } else if (proof.matched) {
          heardSinceProbe = true;
        }
      }
    }
    EXPECT_GE(ledger.Read(), sentBeforeClean) << "the lag ended within two seconds of a clean while";
  }
}

// A frame turns late once the service's proved pace gave it time to read it
// (half a second at the least): a late statistics request's group may be
// asked again, and a new frame of the question may go once the service has
// answered something since it was taken, unless an answer of it came
// within the while.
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
    ledger.NoteSent(100, Statistics(9), Kind::kStatistics);
    ledger.NoteSent(200'100, Statistics(1), Kind::kStatistics);
    ledger.NoteLate(kStart + 1h, c.bytesPerSecond);
    EXPECT_EQ(ledger.NewestLateAt(), time_point::max()) << "not taken: not late";
    ledger.NoteTaken(200'100, kStart);
    // The service answers a request before it: it answers what it reads.
    ASSERT_TRUE(ledger.NoteAnswer(Statistics(9), kStart + 1ms));
    ledger.NoteLate(kStart, c.bytesPerSecond);
    EXPECT_EQ(ledger.NewestLateAt(), kStart + c.lateAfter);
    EXPECT_FALSE(ledger.MayAsk(Statistics(1), kStart + c.lateAfter - 1ms));
    EXPECT_EQ(ledger.ProvableEnd(), 200'100u);
    ledger.NoteLate(kStart + c.lateAfter, c.bytesPerSecond);
    EXPECT_EQ(ledger.StatisticsOnTheirWay(), 1u) << "late, still on its way";
    EXPECT_EQ(ledger.ProvableEnd(), 100u) << "nothing on its way brings a proof";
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
