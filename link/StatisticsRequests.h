#pragma once
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include "link/FlowClock.h"
#include "link/FlowRules.h"

class KRTRemoteControlPendingCmd;

// The most statistics requests (0x7FA9) a connection sends in one second. A
// service with more groups has them asked in turn, each less often than once
// a second; a group file holds no more groups than this.
constexpr uint32_t kKRTStatisticsRequestsPerSecond = flow::kStatisticsRequestsPerSecond;

// A connection's statistics requests, kept apart from its other commands so
// that none of those waits behind them. The pages ask for every group's
// statistics every second, whether or not the last answer has come: a group
// has at most one request here, waiting, or sent and not yet answered, so
// that nothing piles up. A request the service has not shown it read is
// never asked again; one it read past (it answered something sent later)
// without answering is given up by the connection's ledger of proofs
// (GiveUp), and the group may be asked again. Whatever answer comes for a
// group answers its request: none is owed for ever. Waiting requests leave
// in the order they were asked, so that a group asked again goes behind the
// groups still waiting (in turn), and no more than
// kKRTStatisticsRequestsPerSecond in a second.
//
// Holds no lock of its own: its connection's lock guards it. Times are
// passed in, so that its decisions can be tested without waiting.
class StatisticsRequests {
 public:
  using Clock = FlowClock;
  using time_point = FlowClock::time_point;

  StatisticsRequests() = default;
  StatisticsRequests(const StatisticsRequests&) = delete;
  StatisticsRequests& operator=(const StatisticsRequests&) = delete;

  // Whether group `id` may be asked now: it has no request waiting or on its
  // way.
  bool MayQueue(uint32_t id) const { return asked.count(id) == 0; }
  // Queues `command`, which asks for group `id`, taking over the caller's
  // reference; false, nothing taken, when the group may not be asked now.
  bool Queue(uint32_t id, KRTRemoteControlPendingCmd* command);
  // The oldest waiting request with its reference and its group's id, now
  // counted as sent, when the allowance lets one leave at `now` and `mayGo`
  // (the bounds and the statistics gate have room for one); else null.
  // Requests held back save up no burst for later.
  KRTRemoteControlPendingCmd* TakeToSend(time_point now, bool mayGo, uint32_t* id);
  // The request for group `id` just taken was not sent (its group has
  // gone): forgotten, and its share of the allowance given back.
  void Unsend(uint32_t id);
  // The request for group `id` just taken was not sent: a request of the
  // group's on its way answers it. Its share of the allowance is given
  // back; the group counts as asked until that one is answered or given up.
  void Merge(uint32_t) { GiveBack(); }
  // A probe's share of the allowance, `frames` requests' worth, taken when
  // the allowance lets them go at `now`.
  bool TakeAllowance(time_point now, uint32_t frames = 1);
  // When the allowance lets the next `frames` requests go.
  time_point NextSlot(time_point now, uint32_t frames = 1) const {
    return std::max({now, AllowanceFrom(now) + FlowClock::duration::rep(frames) * kInterval, SecondFreeAt(frames)});
  }
  // The oldest waiting request whatever the allowance, handed to the caller
  // and forgotten (its group may be asked again): for whoever empties the
  // queue without sending. Allocates nothing.
  KRTRemoteControlPendingCmd* DropOldest();
  // When TakeToSend gives at least as many requests as wait (up to
  // flow::kStatisticsBatch), so that a backlog leaves in batches;
  // time_point::max() while none waits.
  time_point NextDue(time_point now) const;
  // An answer for group `id` came: the group may be asked again. True when
  // it had a request sent.
  bool Answered(uint32_t id);
  // The request sent for group `id` was read past unanswered, or can no
  // longer be told from another's answer: the group may be asked again.
  void GiveUp(uint32_t id);
  size_t Waiting() const { return waiting.size(); }
  // Forgets every request sent and not answered; the waiting ones are taken
  // first with DropOldest. Allocates nothing.
  void ForgetSent();

 private:
  static constexpr FlowClock::duration kInterval =
      std::chrono::duration_cast<FlowClock::duration>(flow::kStatisticsInterval);

  // Where the allowance stands at `now`: what was not used within the last
  // burst's intervals is gone.
  time_point AllowanceFrom(time_point now) const;
  // ... and no second holds more requests than it: when the last second's
  // places for `requests` more are free.
  time_point SecondFreeAt(size_t requests) const;
  bool AllowanceLets(time_point now, uint32_t requests = 1) const;
  // A request (or a probe) leaves at `now`, or the last one taken back.
  void Use(time_point now);
  void GiveBack();
  // Requests held back save up no allowance.
  void SpendWhileHeldBack(time_point now);

  std::deque<std::pair<uint32_t, KRTRemoteControlPendingCmd*>> waiting;
  // Every group with a request here, and whether it was sent.
  std::unordered_map<uint32_t, bool> asked;
  // The allowance: how far ahead the requests sent so far have used it,
  // one kInterval each. It never lags `now` by more than a burst.
  time_point usedUntil{};
  // Requests waited while held back: once let go, they leave at the pace,
  // not in a burst on top of what the service is still to read.
  bool heldBack = false;
  // When the last second's allowance of requests left, oldest at `oldest`
  // once full: made at the first request, kept until the connection goes.
  std::vector<time_point> lastSecond;
  size_t oldest = 0;
};
