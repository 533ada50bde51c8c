#include "link/FrameReassembler.h"

#include <cstring>

#include "link/FrameHeader.h"

KRTFrameReassembler::KRTFrameReassembler() : buffer(kKRTMaxFrameSize + 1) {}

void KRTFrameReassembler::Commit(size_t count, const FrameHandler& onFrame) {
  kept += count < FreeSize() ? count : FreeSize();
  size_t start = 0;
  while (kept - start >= kKRTFrameHeaderSize) {
    uint16_t type = 0;
    size_t length = kept - start;
    KRTStatus status = CheckFrameHeader(buffer.data() + start, &type, &length);
    if (status == kKRTStatusMessageTooLong) break;  // the rest has not come yet
    if (status != kKRTStatusSuccess) {
      start = kept;  // no header where one must be: drop everything kept
      break;
    }
    onFrame(buffer.data() + start, length);
    start += length;
  }
  // One move per commit, however many frames it held.
  if (start > 0) {
    std::memmove(buffer.data(), buffer.data() + start, kept - start);
    kept -= start;
  }
}
