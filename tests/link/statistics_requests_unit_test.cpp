// A connection's statistics requests: one per group until answered or given
// up, asked in turn, no more than the allowance lets go; held back, they
// wait for nothing of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "link/FlowRules.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "link/StatisticsRequests.h"
#include "model/KRTRef.h"

namespace statistics_requests_unit_test {
namespace {

using Clock = StatisticsRequests::Clock;
using std::chrono::milliseconds;
using CommandRef = KRTRef<KRTRemoteControlPendingCmd>;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

// The queue never looks into its commands: each carries its group's id as
// its type, so that the order they leave in shows.
KRTRemoteControlPendingCmd* NewRequest(uint32_t id) { return new KRTRemoteControlPendingCmd(int32_t(id), nullptr); }

// Queues a request for each id; the ids whose request was taken.
std::vector<uint32_t> Ask(StatisticsRequests& requests, const std::vector<uint32_t>& ids, Clock::time_point now) {
  std::vector<uint32_t> queued;
  for (uint32_t id : ids) {
    auto command = CommandRef::Adopt(NewRequest(id));
    (void)now;
    if (requests.Queue(id, command.get())) {
      command.Detach();
      queued.push_back(id);
    }
  }
  return queued;
}

// The ids in the order they leave at `now`, as many as the allowance lets go.
std::vector<uint32_t> Sent(StatisticsRequests& requests, Clock::time_point now) {
  std::vector<uint32_t> ids;
  while (auto command = CommandRef::Adopt(requests.TakeToSend(now, true, nullptr)))
    ids.push_back(uint32_t(command->GetType()));
  return ids;
}

size_t SendAll(StatisticsRequests& requests, Clock::time_point now) { return Sent(requests, now).size(); }

FlowClock::duration Interval() { return std::chrono::duration_cast<FlowClock::duration>(flow::kStatisticsInterval); }

// Empties the queue as a connection that ends does.
void DropAll(StatisticsRequests& requests) {
  while (KRTRemoteControlPendingCmd* command = requests.DropOldest()) command->Release();
  requests.ForgetSent();
}

// A request the service has not read is never given up: asking again
// would pile requests up in front of it; read past unanswered (the ledger
// of proofs gives it up) or answered, it is.
TEST(StatisticsRequests, AGroupHasOneRequestUntilItsAnswerOrGivenUp) {
  const struct {
    const char* name;
    bool send;    // the first request was sent
    bool giveUp;  // the service read past it unanswered
    bool answer;  // and answered
    bool queued;
  } cases[] = {
      {"waiting", false, false, false, false},     {"waiting, an answer to an older one", false, false, true, false},
      {"sent, unread", true, false, false, false}, {"sent, answered", true, false, true, true},
      {"sent, given up", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatisticsRequests requests;
    ASSERT_EQ(Ask(requests, {7}, kStart).size(), 1u);
    if (c.send) {
      ASSERT_EQ(SendAll(requests, kStart), 1u);
    }
    if (c.giveUp) requests.GiveUp(7);
    if (c.answer) requests.Answered(7);
    EXPECT_EQ(requests.MayQueue(7), c.queued);
    EXPECT_EQ(Ask(requests, {7}, kStart).size(), c.queued ? 1u : 0u);
    EXPECT_EQ(requests.Waiting(), !c.send || c.queued ? 1u : 0u);
    DropAll(requests);
  }
}

// Requests held back by the window save up no burst: once let go they
// leave at the rate. A probe's share stays; one taken and not sent gives
// its share back.
TEST(StatisticsRequests, HeldBackTheAllowanceSavesNoBurst) {
  StatisticsRequests requests;
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; id <= 500; ++id) ids.push_back(id);
  Ask(requests, ids, kStart);
  const Clock::time_point later = kStart + std::chrono::seconds(10);
  EXPECT_EQ(requests.TakeToSend(later, false, nullptr), nullptr);
  EXPECT_EQ(requests.NextDue(later + std::chrono::seconds(5)),
            later + std::chrono::seconds(5) + (flow::kStatisticsBatch - 1) * Interval())
      << "held back, they are due at the pace once let go, however long they waited";
  EXPECT_TRUE(requests.TakeAllowance(later)) << "a probe may go";
  EXPECT_FALSE(requests.TakeAllowance(later));
  const auto interval = Interval();
  EXPECT_EQ(SendAll(requests, later + 10 * interval), 1u) << "let go: no burst, however long they waited";
  EXPECT_EQ(SendAll(requests, later + 11 * interval), 1u) << "then one an interval";
  uint32_t id = 0;
  auto taken = CommandRef::Adopt(requests.TakeToSend(later + 12 * interval, true, &id));
  ASSERT_TRUE(taken);
  requests.Unsend(id);
  EXPECT_TRUE(requests.MayQueue(id)) << "forgotten";
  EXPECT_EQ(SendAll(requests, later + 12 * interval), 1u) << "its share given back";
  DropAll(requests);
}

TEST(StatisticsRequests, GroupsAskedAgainGoBehindThoseStillWaiting) {
  StatisticsRequests requests;
  Ask(requests, {1, 2, 3, 4}, kStart);
  EXPECT_EQ(Sent(requests, kStart).size(), 4u);
  for (uint32_t id : {1, 2, 3, 4}) requests.Answered(id);
  // A round asks them all, the next one comes before those were sent: only
  // the groups answered since join, behind those still waiting.
  Ask(requests, {1, 2, 3, 4}, kStart + milliseconds(1000));
  auto first = CommandRef::Adopt(requests.TakeToSend(kStart + milliseconds(1000), true, nullptr));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetType(), 1);
  EXPECT_TRUE(requests.Answered(1));
  EXPECT_EQ(Ask(requests, {1, 2, 3, 4}, kStart + milliseconds(2000)), (std::vector<uint32_t>{1}));
  EXPECT_EQ(Sent(requests, kStart + milliseconds(2000)), (std::vector<uint32_t>{2, 3, 4, 1}));
}

TEST(StatisticsRequests, TheAllowanceLetsABurstGoThenOnePerInterval) {
  constexpr uint32_t kBurst = flow::kStatisticsBurst;
  const auto interval = Interval();
  StatisticsRequests requests;
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; id <= 3 * kBurst; ++id) ids.push_back(id);
  Ask(requests, ids, kStart);
  EXPECT_EQ(requests.NextDue(kStart), kStart) << "a full allowance";
  EXPECT_EQ(SendAll(requests, kStart), kBurst);
  // A backlog waits for a batch, not for the next single request.
  EXPECT_EQ(requests.NextDue(kStart), kStart + flow::kStatisticsBatch * interval);
  EXPECT_EQ(SendAll(requests, kStart + 10 * interval), 10u);
  EXPECT_EQ(SendAll(requests, kStart + 10 * interval), 0u);
  // An allowance unused for long holds no more than a burst.
  EXPECT_EQ(SendAll(requests, kStart + std::chrono::seconds(60)), kBurst);
  EXPECT_EQ(requests.Waiting(), kBurst - 10);
  // A short backlog waits only for its own size.
  Clock::time_point then = kStart + std::chrono::seconds(60);
  while (requests.Waiting() >= flow::kStatisticsBatch) {
    then = requests.NextDue(then);
    ASSERT_EQ(SendAll(requests, then), flow::kStatisticsBatch) << "a batch when due";
  }
  EXPECT_EQ(requests.NextDue(then), then + requests.Waiting() * interval);
  // In any second, the burst included, no more than the rate; over three,
  // the rate.
  StatisticsRequests steady;
  ids.clear();
  for (uint32_t id = 1; id <= 5000; ++id) ids.push_back(id);
  Ask(steady, ids, kStart);
  std::vector<Clock::time_point> times;
  for (Clock::time_point now = kStart; now <= kStart + std::chrono::seconds(3); now += milliseconds(7))
    times.insert(times.end(), SendAll(steady, now), now);
  EXPECT_GE(times.size(), 3 * kKRTStatisticsRequestsPerSecond - kBurst);
  for (size_t first = 0; first < times.size(); ++first) {
    const auto end = std::lower_bound(times.begin(), times.end(), times[first] + std::chrono::seconds(1));
    ASSERT_LE(size_t(end - times.begin()) - first, kKRTStatisticsRequestsPerSecond) << "from request " << first;
  }
  // A thread that waits for each batch as NextDue says keeps the rate up,
  // the last second full.
  StatisticsRequests paced;
  ids.clear();
  for (uint32_t id = 1; id <= 20000; ++id) ids.push_back(id);
  Ask(paced, ids, kStart);
  size_t sent = 0;
  for (Clock::time_point now = kStart; now < kStart + std::chrono::seconds(5); now = paced.NextDue(now))
    sent += SendAll(paced, now);
  EXPECT_GE(sent, kBurst + 5 * flow::kStatisticsPacedPerSecond - 2 * flow::kStatisticsBatch);
  // ... and so does one that wakes a few milliseconds late for each.
  StatisticsRequests late;
  Ask(late, ids, kStart);
  sent = 0;
  for (Clock::time_point now = kStart; now < kStart + std::chrono::seconds(5); now = late.NextDue(now) + milliseconds(5))
    sent += SendAll(late, now);
  EXPECT_GE(sent, kBurst + 5 * flow::kStatisticsPacedPerSecond - 2 * flow::kStatisticsBatch);
  DropAll(late);
  DropAll(requests);
  DropAll(steady);
  DropAll(paced);
  EXPECT_EQ(steady.NextDue(kStart), Clock::time_point::max()) << "none waits";
}

// Dropped without being sent (a queue emptied): the group may be asked
// again at once. ForgetSent forgets the unanswered ones too.
TEST(StatisticsRequests, TakenUnsentOrClearedIsNoLongerAsked) {
  StatisticsRequests requests;
  Ask(requests, {1, 2}, kStart);
  auto sent = CommandRef::Adopt(requests.TakeToSend(kStart, true, nullptr));
  auto taken = CommandRef::Adopt(requests.DropOldest());
  ASSERT_TRUE(taken);
  EXPECT_FALSE(requests.MayQueue(1));
  EXPECT_TRUE(requests.MayQueue(2));
  EXPECT_EQ(requests.DropOldest(), nullptr);
  requests.ForgetSent();
  EXPECT_TRUE(requests.MayQueue(1));
}

}  // namespace
}  // namespace statistics_requests_unit_test
