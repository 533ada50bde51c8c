#include "link/StatisticsRequests.h"

#include <algorithm>
#include <iterator>

StatisticsRequests::Clock::time_point StatisticsRequests::AllowanceFrom(Clock::time_point now) const {
  return std::max(usedUntil, now - kBurst * kInterval);
}

// Read (the proof has passed where it began) and unanswered for its time.
bool StatisticsRequests::IsGivenUp(const Asked& asked, Clock::time_point now) const {
  return asked.sent != kNotSent && provenRead > asked.streamAt && now - asked.sent >= kAnswerLimit;
}

// A late answer comes within a second limit or not at all.
bool StatisticsRequests::OwesLate(const Asked& asked, Clock::time_point now) {
  return asked.late > 0 && now - asked.lateSince < 2 * kAnswerLimit;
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
    Asked& entry = asked[id];
    if (entry.sent != kNotSent) {  // given up: its answer may still come
      entry.late = OwesLate(entry, now) ? entry.late + 1 : 1;
      entry.lateSince = now;
    }
    entry.sent = kNotSent;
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
  Asked& entry = asked[id];  // there: every waiting request has its entry
  entry.sent = now;
  entry.streamAt = streamAt;
  return command;
}

KRTRemoteControlPendingCmd* StatisticsRequests::TakeWaiting(uint32_t id, Clock::time_point now, uint64_t streamAt) {
  const auto found = asked.find(id);
  if (found == asked.end() || found->second.sent != kNotSent || !AllowanceLets(now)) return nullptr;
  // Seldom: a probe every few dozen frames at most.
  const auto place = std::find_if(waiting.begin(), waiting.end(), [id](const auto& entry) { return entry.first == id; });
  if (place == waiting.end()) return nullptr;
  KRTRemoteControlPendingCmd* command = place->second;
  waiting.erase(place);
  usedUntil = AllowanceFrom(now) + kInterval;
  found->second.sent = now;
  found->second.streamAt = streamAt;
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

bool StatisticsRequests::IsLateAnswer(uint32_t id, Clock::time_point now) const {
  const auto found = asked.find(id);
  return found != asked.end() && OwesLate(found->second, now);
}

bool StatisticsRequests::Answered(uint32_t id, Clock::time_point now) {
  auto found = asked.find(id);
  if (found == asked.end()) return false;
  Asked& entry = found->second;
  // The service answers in the order it reads: an answer owed to a request
  // given up comes before the one to the group's next.
  if (OwesLate(entry, now)) {
    --entry.late;
    return false;
  }
  if (entry.sent == kNotSent) return false;  // the next one waits: it stays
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
