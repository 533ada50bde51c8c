#include "link/FrameReassembler.h"

#include <cstring>

#include "link/FrameHeader.h"

KRTFrameReassembler::KRTFrameReassembler() : buffer(kKRTMaxFrameSize + 1) {}

uint8_t* KRTFrameReassembler::FreeSpace() {
  // One move per read, however many frames were handed over since.
  if (handed > 0) {
    std::memmove(buffer.data(), buffer.data() + handed, kept - handed);
    kept -= handed;
    handed = 0;
  }
  return buffer.data() + kept;
}

void KRTFrameReassembler::Take(size_t count) {
  const size_t room = buffer.size() - kept;
  kept += count < room ? count : room;
}

size_t KRTFrameReassembler::WholeFrameLength(bool* broken) const {
  *broken = false;
  if (kept - handed < kKRTFrameHeaderSize) return 0;
  uint16_t type = 0;
  size_t length = kept - handed;
  const KRTStatus status = CheckFrameHeader(buffer.data() + handed, &type, &length);
  if (status == kKRTStatusSuccess) return length;
  // Too long for what came: the rest has not come yet.
  *broken = status != kKRTStatusMessageTooLong;
  return 0;
}

size_t KRTFrameReassembler::NextFrame() {
  bool broken;
  const size_t length = WholeFrameLength(&broken);
  if (broken) handed = kept = 0;  // no header where one must be: drop everything kept
  return length;
}

bool KRTFrameReassembler::HandSome(const FrameHandler& onFrame, const std::function<bool()>& enough) {
  for (size_t length = NextFrame(); length > 0; length = NextFrame()) {
    const size_t start = handed;
    handed += length;
    onFrame(buffer.data() + start, length);
    if (enough()) return HasWholeFrame();
  }
  return false;
}

bool KRTFrameReassembler::HasWholeFrame() const {
  bool broken;
  return WholeFrameLength(&broken) > 0;
}
