#pragma once
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "fakesvc/FakeAnswerDelay.h"
#include "fakesvc/FakeReadPace.h"
#include "fakesvc/FakeService.h"
#include "link/FrameReassembler.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTRef.h"

// One TCP connection of the test service, used by the service thread only:
// the bytes received and not yet taken as frames, the bytes waiting to be
// written (in the write mode they were queued in) and where the connection
// stands in the protocol. Its link connection (role flag 1, on the
// service's model) is what the dispatcher applies received frames to and
// queues its answers on.
class FakeConnection {
 public:
  using Clock = std::chrono::steady_clock;
  enum class ReadResult { kData, kNothing, kClosed };

  FakeConnection(int fd, int number, KRTRef<KRTRemoteConnection> link, int byteGapMs, bool acksAtOnce = false);
  ~FakeConnection();  // closes the socket
  FakeConnection(const FakeConnection&) = delete;
  FakeConnection& operator=(const FakeConnection&) = delete;

  int Fd() const { return fd; }
  int Number() const { return number; }
  KRTRemoteConnection* Link() const { return link.get(); }

  // Reads what has arrived, no more than `bytesPerSecond` allows over time
  // (0: all there is), and hands each frame it completes to `onFrame`, cut
  // from the stream as the controller cuts it. Once the peer has closed or
  // reset the connection and everything before that is read, the reading
  // has ended (ReadEnded).
  ReadResult Receive(const KRTFrameReassembler::FrameHandler& onFrame, Clock::time_point now, uint64_t bytesPerSecond);
  // Whether that rate lets it read at `now`, and when it next does.
  bool MayRead(Clock::time_point now, uint64_t bytesPerSecond) const;
  Clock::time_point NextRead(Clock::time_point now, uint64_t bytesPerSecond) const;
  bool ReadEnded() const { return readEnded; }
  // The peer is gone: nothing more is written to it, and what waits for it
  // is dropped.
  void NotePeerGone();

  void Queue(std::vector<uint8_t> bytes, FakeWriteMode mode);
  // Hands what kCoalesce gathered in this pass to the writer as one write.
  void EndPass();
  // Writes what may go now; false when the peer is gone.
  bool Flush(Clock::time_point now);
  bool Blocked() const { return blocked; }
  // The bytes its system took from it so far.
  uint64_t Written() const { return written; }
  bool HasOutput() const { return !chunks.empty() || !gathered.empty(); }
  // When the next paced write is due, while one is waiting.
  std::optional<Clock::time_point> NextWrite() const;

  void Close();
  bool IsClosed() const { return fd < 0; }

  // Protocol state, kept by the service thread.
  bool loginSeen = false;
  bool loggedIn = false;
  bool closeWhenFlushed = false;
  std::optional<Clock::time_point> loginDue;
  Clock::time_point nextDaemonRecord;
  // The model's next group to send in answer to a request for all of them,
  // while that answer is under way.
  std::optional<size_t> nextGroup;
  // Frames read and not yet handled, oldest first: nothing more is read
  // until they are. Work on them ended at workedUntil so far; the front
  // one's ends at frontDone once begun.
  std::deque<std::vector<uint8_t>> unhandled;
  Clock::time_point workedUntil;
  std::optional<Clock::time_point> frontDone;
  bool Working() const { return !unhandled.empty(); }
  // When the answer to the frame in hand may leave, and the answers held
  // back until theirs may.
  Clock::time_point answerDue;
  FakeHeldAnswers heldAnswers;
  // Statistics answers of the late group (SetLateStatistics), with the
  // time each leaves: every other answer overtakes them.
  std::deque<std::pair<std::chrono::steady_clock::time_point, std::vector<uint8_t>>> lateAnswers;
  // The unit flood's next request to this peer.
  size_t nextUnitRequest = 0;
  // The re-addressed flood's requests not yet answered: the MAC address
  // asked about and the unit's other place.
  std::deque<std::pair<uint64_t, uint64_t>> unansweredUnits;

 private:
  void AckAtOnce();
  struct Chunk {
    std::vector<uint8_t> bytes;
    size_t sent = 0;
    bool byteByByte = false;
  };
  bool WriteChunk(Chunk& chunk);

  int fd;
  uint64_t written = 0;
  bool peerGone = false;
  bool readEnded = false;
  int number;
  KRTRef<KRTRemoteConnection> link;
  std::chrono::milliseconds byteGap;
  bool acksAtOnce;
  KRTFrameReassembler received;
  FakeReadPace readPace;
  std::deque<Chunk> chunks;
  std::vector<uint8_t> gathered;
  Clock::time_point nextWrite{};
  bool blocked = false;
};
