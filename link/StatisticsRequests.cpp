#include "link/StatisticsRequests.h"

#include <iterator>

StatisticsRequests::Clock::time_point StatisticsRequests::AllowanceFrom(Clock::time_point now) const {
  return std::max(usedUntil, now - flow::kStatisticsBurst * kInterval);
}

StatisticsRequests::Clock::time_point StatisticsRequests::SecondFreeAt(size_t requests) const {
  // The place of the oldest of the last second's that the next `requests`
  // take: free once it is a second old.
  if (lastSecond.size() + requests <= kKRTStatisticsRequestsPerSecond) return Clock::time_point();
  const size_t taken = requests - (kKRTStatisticsRequestsPerSecond - lastSecond.size());
  return lastSecond[(oldest + taken - 1) % lastSecond.size()] + std::chrono::seconds(1);
}

bool StatisticsRequests::AllowanceLets(Clock::time_point now) const {
  return AllowanceFrom(now) + kInterval <= now && SecondFreeAt(1) <= now;
}

void StatisticsRequests::Use(Clock::time_point now) {
  usedUntil = AllowanceFrom(now) + kInterval;
  if (lastSecond.size() < kKRTStatisticsRequestsPerSecond) {
    lastSecond.push_back(now);
    return;
  }
  lastSecond[oldest] = now;
  oldest = (oldest + 1) % lastSecond.size();
}

void StatisticsRequests::GiveBack() {
  usedUntil -= kInterval;
  if (lastSecond.size() < kKRTStatisticsRequestsPerSecond) {
    lastSecond.pop_back();
    return;
  }
  oldest = (oldest + lastSecond.size() - 1) % lastSecond.size();
  // The place it took keeps a time a second old: free again.
  lastSecond[oldest] = Clock::time_point();
}

// Read past (a later frame's answer came) and unanswered for its time.
bool StatisticsRequests::IsGivenUp(const Asked& asked, Clock::time_point now) const {
  return asked.sent != kNotSent && provenRead > asked.streamAt && now - asked.sent >= flow::kStatisticsAnswerLimit;
}

bool StatisticsRequests::MayQueue(uint32_t id, Clock::time_point now) const {
  const auto found = asked.find(id);
  return found == asked.end() || IsGivenUp(found->second, now);
}

bool StatisticsRequests::Queue(uint32_t id, KRTRemoteControlPendingCmd* command, Clock::time_point now) {
  if (!MayQueue(id, now)) return false;
  if (asked.size() >= forgetAt) ForgetGivenUp(now);
  // Queued whole or not at all when memory runs out: a group marked as
  // asked with no request waiting would never be asked again.
  waiting.emplace_back(id, command);
  try {
    asked[id] = Asked();
  } catch (...) {
    waiting.pop_back();
    throw;
  }
  return true;
}

KRTRemoteControlPendingCmd* StatisticsRequests::TakeToSend(Clock::time_point now, uint64_t streamAt, bool mayGo,
                                                           uint32_t* id) {
  if (waiting.empty()) return nullptr;
  if (!mayGo) {
    // Held back by the window: the allowance is spent meanwhile, all but
    // one request's worth (a probe may go), so that what was held back
    // leaves at the rate once let go, not in a burst on top of what the
    // service is still to read.
    usedUntil = std::max(usedUntil, now - kInterval);
    return nullptr;
  }
  if (!AllowanceLets(now)) return nullptr;
  Use(now);
  const auto [group, command] = waiting.front();
  waiting.pop_front();
  Asked& entry = asked[group];  // there: every waiting request has its entry
  entry.sent = now;
  entry.streamAt = streamAt;
  if (id) *id = group;
  return command;
}

void StatisticsRequests::Unsend(uint32_t id) {
  asked.erase(id);
  GiveBack();
}

bool StatisticsRequests::TakeAllowance(Clock::time_point now) {
  if (!AllowanceLets(now)) return false;
  Use(now);
  return true;
}

KRTRemoteControlPendingCmd* StatisticsRequests::DropOldest() {
  if (waiting.empty()) return nullptr;
  const auto [id, command] = waiting.front();
  waiting.pop_front();
  asked.erase(id);
  return command;
}

StatisticsRequests::Clock::time_point StatisticsRequests::NextDue(Clock::time_point now) const {
  if (waiting.empty()) return Clock::time_point::max();
  const size_t batch = std::min<size_t>(waiting.size(), flow::kStatisticsBatch);
  const Clock::time_point due = AllowanceFrom(now) + Clock::duration::rep(batch) * kInterval;
  // ... and once as many of the last second's places are free.
  return std::max({now, due, SecondFreeAt(batch)});
}

bool StatisticsRequests::Answered(uint32_t id) {
  const auto found = asked.find(id);
  // A request still waiting stays: the answer is to one sent before it,
  // given up or a probe.
  if (found == asked.end() || found->second.sent == kNotSent) return false;
  asked.erase(found);
  return true;
}

void StatisticsRequests::ForgetSent() {
  asked.clear();
  forgetAt = 64;
  provenRead = 0;
}

void StatisticsRequests::ForgetGivenUp(Clock::time_point now) {
  for (auto it = asked.begin(); it != asked.end();) {
    it = IsGivenUp(it->second, now) ? asked.erase(it) : std::next(it);
  }
  forgetAt = std::max<size_t>(64, 2 * asked.size());
}
