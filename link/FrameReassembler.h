#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Cuts the byte stream of a TCP connection into frames. Received bytes are
// written straight into its buffer (FreeSpace, FreeSize) and committed; every
// frame that is then complete goes to the handler, oldest first. Bytes that
// do not start with a valid header are all dropped: the stream has lost its
// framing, and reception goes on with the bytes that come next.
//
// The buffer holds 65,536 bytes and a frame at most 65,535, so there is always
// room for the rest of a partial frame.
class KRTFrameReassembler {
 public:
  using FrameHandler = std::function<void(const uint8_t* frame, size_t length)>;

  KRTFrameReassembler();

  uint8_t* FreeSpace() { return buffer.data() + kept; }
  size_t FreeSize() const { return buffer.size() - kept; }

  // Takes `count` bytes written at FreeSpace() and hands over the frames.
  void Commit(size_t count, const FrameHandler& onFrame);

 private:
  std::vector<uint8_t> buffer;
  size_t kept = 0;
};
