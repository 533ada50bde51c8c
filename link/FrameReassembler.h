#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Cuts the byte stream of a TCP connection into frames. Received bytes are
// written straight into its buffer (FreeSpace, FreeSize) and taken; the
// frames that are then whole go to a handler, oldest first, as many as the
// caller has time for (HandSome), the rest kept for later. Bytes that do not start with a valid header are all
// dropped: the stream has lost its framing, and reception goes on with the
// bytes that come next.
//
// The buffer holds 65,536 bytes and a frame at most 65,535: read only once
// no whole frame waits, it always has room for the rest of a partial frame.
class KRTFrameReassembler {
 public:
  using FrameHandler = std::function<void(const uint8_t* frame, size_t length)>;

  KRTFrameReassembler();

  // Where the next bytes go: the bytes not handed over yet are moved to the
  // front first.
  uint8_t* FreeSpace();
  size_t FreeSize() const { return buffer.size() - (kept - handed); }

  // Takes `count` bytes written at FreeSpace() without handing anything over.
  void Take(size_t count);
  // Hands over whole frames, oldest first, until `enough` says so after one
  // of them; true when whole frames are left.
  bool HandSome(const FrameHandler& onFrame, const std::function<bool()>& enough);

 private:
  bool HasWholeFrame() const;
  // The length of the whole frame at `handed`; 0 when it has not come yet
  // or, `broken`, when no header stands there.
  size_t WholeFrameLength(bool* broken) const;
  // As WholeFrameLength, dropping everything kept where no header stands.
  size_t NextFrame();

  std::vector<uint8_t> buffer;
  // [handed, kept) holds what came and was not handed over yet.
  size_t handed = 0;
  size_t kept = 0;
};
