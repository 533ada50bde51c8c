#include "link/StatisticsRequests.h"

StatisticsRequests::time_point StatisticsRequests::AllowanceFrom(time_point now) const {
  return std::max(usedUntil, now - flow::kStatisticsBurst * kInterval);
}

StatisticsRequests::time_point StatisticsRequests::SecondFreeAt(size_t requests) const {
  // The place of the oldest of the last second's that the next `requests`
  // take: free once it is a second old.
  if (lastSecond.size() + requests <= kKRTStatisticsRequestsPerSecond) return time_point();
  const size_t taken = requests - (kKRTStatisticsRequestsPerSecond - lastSecond.size());
  return lastSecond[(oldest + taken - 1) % lastSecond.size()] + std::chrono::seconds(1);
}

bool StatisticsRequests::AllowanceLets(time_point now, uint32_t requests) const {
  return AllowanceFrom(now) + FlowClock::duration::rep(requests) * kInterval <= now && SecondFreeAt(requests) <= now;
}

void StatisticsRequests::Use(time_point now) {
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
  lastSecond[oldest] = time_point();
}

bool StatisticsRequests::Queue(uint32_t id, KRTRemoteControlPendingCmd* command) {
  if (!MayQueue(id)) return false;
  // Queued whole or not at all when memory runs out: a group marked as
  // asked with no request waiting would never be asked again.
  waiting.emplace_back(id, command);
  try {
    asked.emplace(id, false);
  } catch (...) {
    waiting.pop_back();
    throw;
  }
  return true;
}

KRTRemoteControlPendingCmd* StatisticsRequests::TakeToSend(time_point now, bool mayGo, uint32_t* id) {
  if (waiting.empty()) return nullptr;
  if (!mayGo) {
    heldBack = true;
    return nullptr;
  }
  if (heldBack) {
    SpendWhileHeldBack(now);
    heldBack = false;
  }
  if (!AllowanceLets(now)) return nullptr;
  Use(now);
  const auto [group, command] = waiting.front();
  waiting.pop_front();
  asked[group] = true;  // there: every waiting request has its entry
  if (id) *id = group;
  return command;
}

void StatisticsRequests::Unsend(uint32_t id) {
  asked.erase(id);
  GiveBack();
}

void StatisticsRequests::SpendWhileHeldBack(time_point now) {
  // All but one request's worth: what was held back leaves at the pace once
  // let go, and a probe may go meanwhile.
  usedUntil = std::max(usedUntil, now - kInterval);
}

bool StatisticsRequests::TakeAllowance(time_point now, uint32_t frames) {
  if (heldBack) SpendWhileHeldBack(now);
  if (!AllowanceLets(now, frames)) return false;
  for (uint32_t i = 0; i < frames; ++i) Use(now);
  return true;
}

KRTRemoteControlPendingCmd* StatisticsRequests::DropOldest() {
  if (waiting.empty()) return nullptr;
  const auto [id, command] = waiting.front();
  waiting.pop_front();
  asked.erase(id);
  return command;
}

StatisticsRequests::time_point StatisticsRequests::NextDue(time_point now) const {
  if (waiting.empty()) return time_point::max();
  const size_t batch = std::min<size_t>(waiting.size(), flow::kStatisticsBatch);
  // A backlog held back leaves at the pace once let go (TakeToSend).
  const time_point from = heldBack ? std::max(usedUntil, now - kInterval) : AllowanceFrom(now);
  const time_point due = from + FlowClock::duration::rep(batch) * kInterval;
  // ... and once as many of the last second's places are free.
  return std::max({now, due, SecondFreeAt(batch)});
}

bool StatisticsRequests::Answered(uint32_t id) {
  const auto found = asked.find(id);
  // A request still waiting stays: the answer is to one sent before it,
  // given up or a probe.
  if (found == asked.end() || !found->second) return false;
  asked.erase(found);
  return true;
}

void StatisticsRequests::GiveUp(uint32_t id) { Answered(id); }

void StatisticsRequests::ForgetSent() { asked.clear(); }
