#include "link/UserCommandsSent.h"

#include <algorithm>

#include "link/FrameHeader.h"

namespace {

// The frame that undoes what `frame` shows: a start and a stop of one group
// each undo the other; none for a delete.
FrameAnswer UndoneBy(const FrameAnswer& frame) {
  switch (frame.type) {
    case kKRTMsgStartUnitGroup: return {kKRTMsgStopUnitGroup, frame.object};
    case kKRTMsgStopUnitGroup: return {kKRTMsgStartUnitGroup, frame.object};
    default: return {};
  }
}

}  // namespace

void UserCommandsSent::NoteSent(uint64_t end, const FrameAnswer& shownBy, time_point now) {
  const uint64_t sequence = firstSequence + sent.size();
  sent.push_back(Sent{end, shownBy, now, false});
  if (shownBy) awaitingShow[shownBy].push_back(sequence);
}

void UserCommandsSent::NoteRead(uint64_t read) {
  while (!sent.empty() && sent.front().end <= read) {
    const Sent& front = sent.front();
    if (front.carriedOut) {
      --carriedOut;
      const auto found = shown.find(front.shownBy);
      found->second.pop_front();
      if (found->second.empty()) shown.erase(found);
    } else if (front.shownBy) {
      // The oldest of its kind: first in its list.
      const auto found = awaitingShow.find(front.shownBy);
      found->second.pop_front();
      if (found->second.empty()) awaitingShow.erase(found);
    }
    sent.pop_front();
    ++firstSequence;
  }
}

void UserCommandsSent::Undo(const FrameAnswer& frame) {
  const auto found = shown.find(frame);
  if (found == shown.end()) return;
  std::deque<uint64_t>& waiting = awaitingShow[frame];
  // Sent before any that waits still: in stream order ahead of them.
  waiting.insert(waiting.begin(), found->second.begin(), found->second.end());
  for (uint64_t sequence : found->second) At(sequence).carriedOut = false;
  carriedOut -= found->second.size();
  shown.erase(found);
}

bool UserCommandsSent::NoteCarriedOut(const FrameAnswer& frame, uint64_t taken) {
  if (!frame) return false;
  if (const FrameAnswer undone = UndoneBy(frame)) Undo(undone);
  const auto found = awaitingShow.find(frame);
  if (found == awaitingShow.end()) return false;
  const uint64_t sequence = found->second.front();
  Sent& command = At(sequence);
  // One still in this computer cannot have been carried out.
  if (command.end > taken) return false;
  std::deque<uint64_t>& done = shown[frame];
  command.carriedOut = true;
  ++carriedOut;
  done.push_back(sequence);
  found->second.pop_front();
  if (found->second.empty()) awaitingShow.erase(found);
  return true;
}

uint32_t UserCommandsSent::NotTaken(uint64_t taken) const {
  // The ends rise along the stream: those past what was taken are at the
  // back, none of them carried out.
  const auto firstNotTaken =
      std::upper_bound(sent.begin(), sent.end(), taken, [](uint64_t offset, const Sent& s) { return offset < s.end; });
  return uint32_t(sent.end() - firstNotTaken);
}

uint32_t UserCommandsSent::TakenUnread(uint64_t taken) const { return Unread() - NotTaken(taken); }

UserCommandsSent::time_point UserCommandsSent::OldestSentAt() const {
  return sent.empty() ? time_point() : sent.front().at;
}
