/*
 * Tracks a connection's stream by byte offsets: sentEnd, acknowledged (taken by the service's
 * system) and provenRead (shown read by an answer). NoteSent records each frame and, where it
 * expects an answer, appends it to the awaited deque and links it into a chain per answer key by
 * sequence number. NoteAnswer picks the oldest acknowledged frame the answer matches, and
 * ProveThrough drops it with everything older. Pace windows turn the bytes taken and the frames
 * proved into the byte window and the statistics limit, which the gate and probe queries read.
 */
#include "link/FlowWindow.h"

#include <algorithm>
#include <functional>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"

size_t FlowWindow::AnswerKeyHash::operator()(const AnswerKey& key) const {
  return std::hash<uint64_t>()(key.object) * 31 + size_t(key.type) * 2 + (key.anyObject ? 1 : 0);
}

FlowWindow::FlowWindow() : statisticsLimit(flow::kLeastStatisticsOnTheirWay), limitBytes(flow::kMinWindowBytes) {}

void FlowWindow::FollowPace(Clock::time_point now) {
  if (now - paceStart < flow::kWindowPace) return;
  // A pace long past took nothing since: the window falls to its least.
  const bool recent = now - paceStart < 2 * flow::kWindowPace;
  // Twice the bytes taken in the last pace, clamped: 40 KiB taken gives 80 KiB, 10 KiB gives the
  // 64 KiB floor, and a pace older than 200 ms gives the floor too.
  limitBytes = std::clamp<uint64_t>(recent ? 2 * paceBytes : 0, flow::kMinWindowBytes, flow::kMaxWindowBytes);
  paceStart = now;
  paceBytes = 0;
}

void FlowWindow::FollowStatisticsPace(Clock::time_point now) {
  if (now - statisticsPaceStart < flow::kStatisticsPace) return;
  const bool recent = now - statisticsPaceStart < 2 * flow::kStatisticsPace;
  // The frames proved in the last second, clamped to between a burst and a second's allowance: 350
  // proved gives 350.
  statisticsLimit = std::clamp(recent ? framesProvenInPace : 0, flow::kLeastStatisticsOnTheirWay,
                               flow::kMostStatisticsOnTheirWay);
  statisticsPaceStart = now;
  framesProvenInPace = 0;
}

void FlowWindow::NoteSent(uint64_t end, const FrameAnswer& expects, Kind kind, Clock::time_point now) {
  FollowPace(now);
  FollowStatisticsPace(now);
  // With nothing outstanding, the wait for acknowledgment starts at this send rather than at an
  // old acknowledgment.
  if (sentEnd == acknowledged) lastAcknowledged = now;  // the wait for the system begins
  sentEnd = end;
  ++framesSent;
  if (kind == Kind::kUserCommand) {
    userCommandEnds.push_back(end);
    lastUserCommandEnd = end;
  }
  if (kind == Kind::kProbe) lastProbe = now;
  if (!expects) return;
  // At the cap the oldest frame is forgotten first, so each entry's sequence stays firstSequence
  // plus its index.
  if (awaited.size() == flow::kMostAwaitedAnswers) DropOldest();
  const uint64_t sequence = firstSequence + awaited.size();
  awaited.push_back(Awaited{end, framesSent, expects, kind, 0});
  Chain& chain = chains[KeyOf(expects)];
  // A chain whose first is 0 is empty; otherwise the new frame is linked after chain.last through
  // nextSameAnswer.
  if (chain.first == 0)
    chain.first = sequence;
  else
    awaited[size_t(chain.last - firstSequence)].nextSameAnswer = sequence;
  chain.last = sequence;
  if (kind == Kind::kStatistics || kind == Kind::kProbe) {
    if (statisticsOnTheirWay++ == 0) statisticsWaitSince = now;
  }
}

void FlowWindow::NoteAcknowledged(uint64_t offset, Clock::time_point now) {
  FollowPace(now);
  FollowStatisticsPace(now);
  // An offset past what was sent is clamped, and one not past acknowledged is ignored, so
  // paceBytes counts each byte once.
  offset = std::min(offset, sentEnd);
  if (offset <= acknowledged) return;
  paceBytes += offset - acknowledged;
  acknowledged = offset;
  lastAcknowledged = now;
  if (groupAnswersEnd > 0 && groupAnswersEnd <= acknowledged && groupAnswersAcknowledgedAt == Clock::time_point())
    groupAnswersAcknowledgedAt = now;
  while (!userCommandEnds.empty() && userCommandEnds.front() <= acknowledged) userCommandEnds.pop_front();
}

// Only the chain's oldest frame can be proved, and only once its system has taken all of it;
// otherwise 0.
uint64_t FlowWindow::OldestAcknowledged(const AnswerKey& key) const {
  const auto found = chains.find(key);
  if (found == chains.end()) return 0;
  const uint64_t sequence = found->second.first;
  return At(sequence).end <= acknowledged ? sequence : 0;
}

bool FlowWindow::NoteAnswer(const FrameAnswer& answer, Clock::time_point now) {
  if (!answer || awaited.empty()) return false;
  // The frame that asked for it by its object, or the request for every
  // group, which any group answers: whichever went first.
  uint64_t sequence = OldestAcknowledged(KeyOf(answer));
  const uint64_t anyGroup = OldestAcknowledged(AnswerKey{answer.type, 0, true});
  // Whichever left first wins: an object's frame at sequence 12 loses to a request for every group
  // at sequence 9.
  if (anyGroup != 0 && (sequence == 0 || anyGroup < sequence)) sequence = anyGroup;
  if (sequence == 0) return false;
  switch (answer.type) {
    case kKRTMsgStatistics:
    case kKRTMsgStartUnitGroup:
    case kKRTMsgStopUnitGroup:
    case kKRTMsgUnitGroup: heldGroup = uint32_t(answer.object); break;
    case kKRTMsgDeleteUnitGroup:
      if (heldGroup == uint32_t(answer.object)) heldGroup = 0;
      break;
    default: break;
  }
  ProveThrough(sequence, now);
  return true;
}

// The front is always its chain's first, so the chain either advances to the next frame or is
// erased.
void FlowWindow::DropOldest() {
  const Awaited& oldest = awaited.front();
  const auto chain = chains.find(KeyOf(oldest.expects));
  // The oldest frame on its way is the oldest of its chain too.
  if (oldest.nextSameAnswer == 0)
    chains.erase(chain);
  else
    chain->second.first = oldest.nextSameAnswer;
  if (oldest.kind == Kind::kStatistics || oldest.kind == Kind::kProbe) --statisticsOnTheirWay;
  awaited.pop_front();
  ++firstSequence;
}

void FlowWindow::ProveThrough(uint64_t sequence, Clock::time_point now) {
  // The service reads its stream in order: what came before the frame it
  // answered was read too, answered or not.
  FollowStatisticsPace(now);
  const Awaited& proved = At(sequence);
  provenRead = std::max(provenRead, proved.end);
  // framesProven only grows: proving the 50th frame sent when 42 were proved adds 8 to this pace.
  if (proved.frames > framesProven) {
    framesProvenInPace += size_t(proved.frames - framesProven);
    framesProven = proved.frames;
  }
  while (!awaited.empty() && firstSequence <= sequence) DropOldest();
  statisticsWaitSince = now;
}

// Epoch means a new set may begin now; max means it waits for the last set to be taken.
FlowWindow::Clock::time_point FlowWindow::GroupSetMayBeginAt() const {
  if (groupAnswersEnd <= provenRead) return Clock::time_point();
  if (groupAnswersAcknowledgedAt == Clock::time_point()) return Clock::time_point::max();
  return groupAnswersAcknowledgedAt + flow::kGroupSetReadAfter;
}

// While a user command is unproved, at most 20 statistics frames may be on their way instead of
// the paced limit.
bool FlowWindow::StatisticsMayGo() const {
  const bool behindCommand = lastUserCommandEnd > provenRead;
  return statisticsOnTheirWay < (behindCommand ? flow::kStatisticsBehindCommands : statisticsLimit);
}

// Due kProbeAfter past the later of the wait's start and the last probe; never while nothing is on
// its way.
FlowWindow::Clock::time_point FlowWindow::NextProbeDue() const {
  if (statisticsOnTheirWay == 0) return Clock::time_point::max();
  return std::max(statisticsWaitSince, lastProbe) + flow::kProbeAfter;
}

bool FlowWindow::WantsProbe(Clock::time_point now) const { return now >= NextProbeDue(); }

// Epoch when every sent byte is acknowledged.
FlowWindow::Clock::time_point FlowWindow::AcknowledgingNothingSince() const {
  return sentEnd > acknowledged ? lastAcknowledged : Clock::time_point();
}
