/*
 * Runs one non-blocking socket of the test service. Receive reads no more than the reassembler's
 * free space and the read pace allow, and hands complete frames to the caller. Queue sorts output
 * into chunks: kCoalesce bytes gather until EndPass makes them one chunk, and each other write is
 * its own chunk. Flush sends chunks in order, sending a byte-by-byte chunk one byte per byteGap.
 * blocked records that the socket refused more, and each Flush clears it.
 */
#include "fakesvc/FakeConnection.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "fakesvc/FakeSocket.h"

FakeConnection::FakeConnection(int fd, int number, KRTRef<KRTRemoteConnection> link, int byteGapMs,
                               bool acksAtOnce)
    : fd(fd), number(number), link(std::move(link)), byteGap(byteGapMs), acksAtOnce(acksAtOnce) {
  // Set before the first read.
  AckAtOnce();
}

void FakeConnection::AckAtOnce() {
  // The system leaves quick acknowledgement after a while: set again after
  // each read.
  if (acksAtOnce) FakeSetQuickAck(fd);
}

FakeConnection::~FakeConnection() { Close(); }

void FakeConnection::Close() { FakeClose(fd); }

FakeConnection::ReadResult FakeConnection::Receive(const KRTFrameReassembler::FrameHandler& onFrame,
                                                   Clock::time_point now, uint64_t bytesPerSecond) {
  // Limited by the room left in the reassembler and, when paced, by what the pace allows at `now`.
  size_t most = received.FreeSize();
  if (bytesPerSecond > 0) most = std::min(most, readPace.Allowed(now, bytesPerSecond));
  // A read of nothing would look like the peer's end.
  if (most == 0) return ReadResult::kNothing;
  ssize_t count = recv(fd, received.FreeSpace(), most, MSG_DONTWAIT);
  if (count > 0) {
    // Only the bytes actually read are charged to the pace.
    if (bytesPerSecond > 0) readPace.Spend(size_t(count), now, bytesPerSecond);
    received.Take(size_t(count));
    AckAtOnce();
    received.HandSome(onFrame, [] { return false; });
    return ReadResult::kData;
  }
  // Nothing has arrived yet, or the call was interrupted: reading may go on.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return ReadResult::kNothing;
  // A count of 0 (the peer's end) or any other error ends the reading.
  readEnded = true;
  return ReadResult::kClosed;
}

bool FakeConnection::MayRead(Clock::time_point now, uint64_t bytesPerSecond) const {
  return bytesPerSecond == 0 || readPace.Allowed(now, bytesPerSecond) > 0;
}

FakeConnection::Clock::time_point FakeConnection::NextRead(Clock::time_point now, uint64_t bytesPerSecond) const {
  return bytesPerSecond == 0 ? now : readPace.NextByte(now, bytesPerSecond);
}

void FakeConnection::NotePeerGone() {
  peerGone = true;
  // Drops the chunks and the gathered bytes. Clearing blocked means no caller waits for the socket
  // to take more.
  chunks.clear();
  gathered.clear();
  blocked = false;
}

void FakeConnection::Queue(std::vector<uint8_t> bytes, FakeWriteMode mode) {
  // Empty writes and writes after the peer is gone are dropped.
  if (bytes.empty() || peerGone) return;
  if (mode == FakeWriteMode::kCoalesce) {
    gathered.insert(gathered.end(), bytes.begin(), bytes.end());
    return;
  }
  chunks.push_back(Chunk{std::move(bytes), 0, mode == FakeWriteMode::kByteByByte});
}

void FakeConnection::EndPass() {
  if (gathered.empty()) return;
  // The gathered bytes go as one chunk that is not paced byte by byte.
  chunks.push_back(Chunk{std::move(gathered), 0, false});
  gathered.clear();
}

bool FakeConnection::Flush(Clock::time_point now) {
  blocked = false;
  // Stops once the queue is empty or the descriptor is negative.
  while (!chunks.empty() && fd >= 0) {
    Chunk& chunk = chunks.front();
    const bool paced = chunk.byteByByte;
    // A paced chunk waits for its next byte's time. true means the peer is still there.
    if (paced && now < nextWrite) return true;
    if (!WriteChunk(chunk)) return false;
    // The socket took nothing more: stop and wait until it is writable.
    if (blocked) return true;
    // A partly sent chunk stays at the front, and sent marks where it resumes.
    if (chunk.sent == chunk.bytes.size()) chunks.pop_front();
    if (paced) {
      // With a gap of 0, the loop sends the next byte in the same Flush.
      nextWrite = now + byteGap;
      if (byteGap.count() > 0) return true;
    }
  }
  return true;
}

bool FakeConnection::WriteChunk(Chunk& chunk) {
  // A byte-by-byte chunk sends one byte per call, and any other chunk sends all that is left.
  size_t length = chunk.byteByByte ? 1 : chunk.bytes.size() - chunk.sent;
  // MSG_NOSIGNAL turns a write to a gone peer into an error here rather than a signal.
  ssize_t count = send(fd, chunk.bytes.data() + chunk.sent, length, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (count >= 0) {
    chunk.sent += size_t(count);
    written += uint64_t(count);
    return true;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
    blocked = true;
    return true;
  }
  return false;
}

std::optional<FakeConnection::Clock::time_point> FakeConnection::NextWrite() const {
  // Only a paced chunk at the front has a due time.
  if (chunks.empty() || !chunks.front().byteByByte) return std::nullopt;
  return nextWrite;
}
