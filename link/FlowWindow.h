#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <array>
#include <deque>

#include "link/FrameProof.h"

// What a connection has put into its socket that the service has not yet
// shown it read (see link/FlowRules.h): the frames on their way, each with
// the answer that would prove it read, and how far the service has proved
// it read the stream. The connection thread lets a frame go only while the
// window admits it, notes every frame the service sends, and sends a probe
// when the frames on their way would prove nothing on their own.
//
// Owned by the connection thread; no lock.
class FlowWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // Whether one more frame may go now: a window of frames or bytes not
  // yet full (the last frame may pass the bytes; a frame larger than the
  // window goes alone). Probes go whatever the window. The window follows
  // the service's pace (flow::kWindowPace).
  bool Admits() const;
  size_t LimitFrames() const { return limitFrames; }
  // A frame left for the service, ending at `end` in the stream (the bytes
  // the stream held before it and its own): `expects` proves it read.
  void NoteSent(uint64_t end, const FrameAnswer& expects, bool userCommand, bool probe, Clock::time_point now);
  // The service sent `answer`: it read everything up to the oldest frame
  // on its way that the answer proves. True when that moved the proof.
  bool NoteAnswer(const FrameAnswer& answer, Clock::time_point now);

  // Whether a probe should go now: frames are on their way that would not
  // be proved soon on their own, and no probe is on its way for them.
  bool WantsProbe(Clock::time_point now) const;
  // No probe can be made (the service holds no group): the frames on their
  // way up to `acknowledged`, which the service's system took, count as
  // read.
  void SlideWhenStuck(uint64_t acknowledged, Clock::time_point now);

  uint64_t ProvenRead() const { return provenRead; }
  size_t FramesOnTheirWay() const { return onTheirWay.size(); }
  // Since when the service has proved nothing while frames were on their
  // way: the last proof, or when the window last filled from empty.
  Clock::time_point LastProgress() const { return lastProgress; }
  // The user's commands on their way whose frames end past `offset`.
  uint32_t UserCommandsPast(uint64_t offset) const;
  uint32_t UserCommandsOnTheirWay() const { return UserCommandsPast(provenRead); }

 private:
  struct Sent {
    uint64_t end = 0;
    FrameAnswer expects;
    bool userCommand = false;
    bool probe = false;
  };
  // Proof up to and including the frame at `index`.
  void ProveThrough(size_t index, Clock::time_point now);
  // Sets the window from what was proved in the pace that ended, once it
  // has.
  void FollowPace(Clock::time_point now);

  // The slot of a message type in `awaited` (0 for any other type).
  static size_t TypeSlot(uint16_t type);

  std::deque<Sent> onTheirWay;
  // How many frames on their way await an answer of each message type.
  std::array<size_t, 32> awaited{};
  size_t probesOnTheirWay = 0;
  // The frames on their way behind the newest one that expects an answer.
  size_t unansweredAtEnd = 0;
  uint64_t provenRead = 0;
  uint64_t sentEnd = 0;
  Clock::time_point lastProgress{};
  Clock::time_point lastProbe{};
  size_t limitFrames;
  uint64_t limitBytes;
  // What was proved since the pace began.
  Clock::time_point paceStart{};
  size_t paceFrames = 0;
  uint64_t paceBytes = 0;

 public:
  FlowWindow();
};
