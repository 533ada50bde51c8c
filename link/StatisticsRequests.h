#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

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
// that nothing piles up. A request the service has not yet read is never
// asked again; one it read and did not answer within
// flow::kStatisticsAnswerLimit is given up (a service drops requests for
// groups it does not hold), and an answer that still comes for it later is
// told from the answer to the group's next request. Waiting requests leave
// in the order they were asked, so that a group asked again goes behind the
// groups still waiting (in turn), and no more than
// kKRTStatisticsRequestsPerSecond in a second.
//
// Holds no lock of its own: its connection's lock guards it. Times are
// passed in, so that its decisions can be tested without waiting.
class StatisticsRequests {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr auto kAnswerLimit = flow::kStatisticsAnswerLimit;
  // The most that leave at once, a tenth of a second's worth: a backlog
  // leaves in a few sends a second.
  static constexpr uint32_t kBurst = kKRTStatisticsRequestsPerSecond / 10;

  StatisticsRequests() = default;
  StatisticsRequests(const StatisticsRequests&) = delete;
  StatisticsRequests& operator=(const StatisticsRequests&) = delete;

  // How far the service has proved it read the stream.
  void NoteProvenRead(uint64_t offset) { provenRead = std::max(provenRead, offset); }
  // Whether group `id` may be asked now: it has no request waiting, none
  // unread, none read and still within its time for an answer.
  bool MayQueue(uint32_t id, Clock::time_point now) const;
  // Queues `command`, which asks for group `id`, taking over the caller's
  // reference; false, nothing taken, when the group may not be asked now.
  bool Queue(uint32_t id, KRTRemoteControlPendingCmd* command, Clock::time_point now);
  // The oldest waiting request with its reference, now counted as sent at
  // `streamAt` (the bytes of the stream before it), when the allowance lets
  // one leave at `now`; else null.
  KRTRemoteControlPendingCmd* TakeToSend(Clock::time_point now, uint64_t streamAt = 0);
  // The waiting request for group `id`, whatever its place, counted as
  // sent at `streamAt` (a probe), when the allowance lets one leave at
  // `now`; null when none waits or the allowance does not.
  KRTRemoteControlPendingCmd* TakeWaiting(uint32_t id, Clock::time_point now, uint64_t streamAt);
  // Whether the allowance lets a request leave at `now`, and when it lets
  // the next one.
  bool AllowanceLets(Clock::time_point now) const { return AllowanceFrom(now) + kInterval <= now; }
  Clock::time_point NextSlot(Clock::time_point now) const { return std::max(now, AllowanceFrom(now) + kInterval); }
  // The oldest waiting request whatever the allowance, handed to the caller
  // and forgotten (its group may be asked again): for whoever empties the
  // queue without sending. Allocates nothing.
  KRTRemoteControlPendingCmd* DropOldest();
  // When TakeToSend gives at least as many requests as wait (up to
  // kBurst), so that a backlog leaves in batches; Clock::time_point::max()
  // while none waits.
  Clock::time_point NextDue(Clock::time_point now) const;
  // Whether an answer for group `id` would be the late answer to a request
  // given up, not the answer to the group's present one.
  bool IsLateAnswer(uint32_t id, Clock::time_point now) const;
  // The answer for group `id` came: the group may be asked again (unless
  // it was a late one). True when it answered the group's request sent.
  bool Answered(uint32_t id, Clock::time_point now);
  size_t Waiting() const { return waiting.size(); }
  // Forgets every request sent and not answered; the waiting ones are taken
  // first with DropOldest. Allocates nothing.
  void ForgetSent();

 private:
  static constexpr Clock::duration kInterval =
      Clock::duration(std::chrono::seconds(1)) / kKRTStatisticsRequestsPerSecond;
  // Marks a request that waits (not sent yet) in `asked`.
  static constexpr Clock::time_point kNotSent = Clock::time_point::max();

  struct Asked {
    Clock::time_point sent = kNotSent;
    uint64_t streamAt = 0;
    // Requests given up whose answers may yet come, and since when.
    uint32_t late = 0;
    Clock::time_point lateSince{};
  };
  bool IsGivenUp(const Asked& asked, Clock::time_point now) const;
  static bool OwesLate(const Asked& asked, Clock::time_point now);
  // Where the allowance stands at `now`: what was not used within the last
  // kBurst intervals is gone.
  Clock::time_point AllowanceFrom(Clock::time_point now) const;
  // Drops given-up requests of groups not asked since (groups deleted
  // meanwhile), once the map has doubled since the last time.
  void ForgetGivenUp(Clock::time_point now);

  std::deque<std::pair<uint32_t, KRTRemoteControlPendingCmd*>> waiting;
  // Every group with a request here: when and where in the stream it was
  // sent, or kNotSent.
  std::unordered_map<uint32_t, Asked> asked;
  size_t forgetAt = 64;
  uint64_t provenRead = 0;
  // The allowance: how far ahead the requests sent so far have used it,
  // one kInterval each. It never lags `now` by more than kBurst intervals.
  Clock::time_point usedUntil{};
};
