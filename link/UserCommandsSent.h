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
// delete that the service answers in kind shows the user that one command
// carried out, as the page does: it is told of no more, though the answer
// proves nothing read (it may be a relay of another controller's) and
// moves no bound.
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

  // Of the commands not shown read nor carried out: those the service's
  // system has not taken, of the stream taken up to `taken`, and those it
  // took.
  uint32_t NotTaken(uint64_t taken) const;
  uint32_t TakenUnread(uint64_t taken) const;
  uint32_t Unread() const { return uint32_t(sent.size() - carriedOut); }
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
  // Where OldestSentAt's look stopped: the commands before it are carried out.
  mutable uint64_t oldestLook = 0;
  // The commands not carried out that a frame of the service's would show
  // carried out, by that frame, oldest first.
  std::unordered_map<FrameAnswer, std::deque<uint64_t>, KeyHash, KeyEqual> awaitingShow;
};
