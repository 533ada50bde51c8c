#include "link/UserCommandsSent.h"

#include <algorithm>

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

bool UserCommandsSent::NoteCarriedOut(const FrameAnswer& shown, uint64_t taken) {
  if (!shown) return false;
  const auto found = awaitingShow.find(shown);
  if (found == awaitingShow.end()) return false;
  Sent& command = At(found->second.front());
  // One still in this computer cannot have been carried out.
  if (command.end > taken) return false;
  command.carriedOut = true;
  ++carriedOut;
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
