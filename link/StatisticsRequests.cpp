#include "link/StatisticsRequests.h"

#include <algorithm>
#include <iterator>

StatisticsRequests::Clock::time_point StatisticsRequests::AllowanceFrom(Clock::time_point now) const {
  return std::max(usedUntil, now - kBurst * kInterval);
}

bool StatisticsRequests::IsGivenUp(const Asked& asked, Clock::time_point now) {
  return asked.sent != kNotSent && now - asked.sent >= kAnswerLimit;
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

KRTRemoteControlPendingCmd* StatisticsRequests::TakeToSend(Clock::time_point now, uint64_t streamAt) {
  if (waiting.empty()) return nullptr;
  const Clock::time_point from = AllowanceFrom(now);
  if (from + kInterval > now) return nullptr;
  usedUntil = from + kInterval;
  const auto [id, command] = waiting.front();
  waiting.pop_front();
  asked[id] = Asked{now, streamAt};
  return command;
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
  const auto batch = Clock::duration::rep(std::min<size_t>(waiting.size(), kBurst));
  return std::max(now, AllowanceFrom(now) + batch * kInterval);
}

std::optional<uint64_t> StatisticsRequests::Answered(uint32_t id) {
  auto found = asked.find(id);
  // An answer to a request given up while the group's next one waits
  // leaves that one waiting, and the group with one request.
  if (found == asked.end() || found->second.sent == kNotSent) return std::nullopt;
  const uint64_t streamAt = found->second.streamAt;
  asked.erase(found);
  return streamAt;
}

void StatisticsRequests::ForgetSent() {
  asked.clear();
  forgetAt = 64;
}

void StatisticsRequests::ForgetGivenUp(Clock::time_point now) {
  for (auto it = asked.begin(); it != asked.end();) {
    it = IsGivenUp(it->second, now) ? asked.erase(it) : std::next(it);
  }
  forgetAt = std::max<size_t>(64, 2 * asked.size());
}
