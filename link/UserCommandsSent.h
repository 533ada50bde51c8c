#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "link/FlowClock.h"
#include "link/FrameProof.h"

// The user's commands sent and not yet shown read (link/FlowRules.h), for
// what an ending and the status bar tell the user: how many did not reach
// the service (its system did not take them) and, apart, how many its
// system took that the service has not shown it read. A start, stop or
// delete that the service sends in kind shows the page that group started,
// stopped or gone, and is counted against the oldest command of ours it
// matches; but the same bytes relay another controller's command, so it
// proves nothing read: such a command stays among those not shown read,
// and the ending only names apart how many of them the page shows carried
// out. A start or stop that comes later undoes what the page shows of the
// other kind (a relayed start after our stop shows the group running): the
// command it undoes is no longer named so, and waits to be shown again.
//
// Owned by the connection thread; no lock. Times are passed in.
class UserCommandsSent {
 public:
  using time_point = FlowClock::time_point;

  // A command was sent, ending at `end` in the stream; `shownBy` is what the
  // service sends when it carries it out (CarryingOut), none for others.
  void NoteSent(uint64_t end, const FrameAnswer& shownBy, time_point now);
  // The service proved the stream read up to `read`.
  void NoteRead(uint64_t read);
  // The service sent `shown` (CarryingOut of its frame): the oldest command
  // it matches that the service's system took, up to `taken`, is carried
  // out. True when one matched.
  bool NoteCarriedOut(const FrameAnswer& shown, uint64_t taken);

  // Of the commands not shown read: those the service's system has not
  // taken, of the stream taken up to `taken`, and those it took; of these,
  // those a frame in kind showed carried out.
  uint32_t NotTaken(uint64_t taken) const;
  uint32_t TakenUnread(uint64_t taken) const;
  uint32_t Unread() const { return uint32_t(sent.size()); }
  uint32_t CarriedOut() const { return uint32_t(carriedOut); }
  // Where the newest command sent ends in the stream; 0 for none.
  uint64_t LastEnd() const { return sent.empty() ? 0 : sent.back().end; }
  // When the oldest of them was sent; time_point() for none.
  time_point OldestSentAt() const;

 private:
  struct Sent {
    uint64_t end = 0;
    FrameAnswer shownBy;
    time_point at{};
    bool carriedOut = false;
  };
  struct KeyHash {
    size_t operator()(const FrameAnswer& key) const { return size_t(key.object * 31 + key.type); }
  };
  struct KeyEqual {
    bool operator()(const FrameAnswer& a, const FrameAnswer& b) const {
      return a.type == b.type && a.object == b.object;
    }
  };
  Sent& At(uint64_t sequence) { return sent[size_t(sequence - firstSequence)]; }

  std::deque<Sent> sent;  // in stream order
  uint64_t firstSequence = 0;
  size_t carriedOut = 0;
  // The commands not carried out that a frame of the service's would show
  // carried out, by that frame, oldest first; and those shown carried out.
  std::unordered_map<FrameAnswer, std::deque<uint64_t>, KeyHash, KeyEqual> awaitingShow;
  std::unordered_map<FrameAnswer, std::deque<uint64_t>, KeyHash, KeyEqual> shown;
  // The commands shown carried out by `frame` are undone: they wait to be
  // shown again, before those that waited already.
  void Undo(const FrameAnswer& frame);
};
