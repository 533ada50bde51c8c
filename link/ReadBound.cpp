#include "link/ReadBound.h"

#include <algorithm>
#include <chrono>

#include "link/FlowRules.h"

void ReadBound::NoteSent(uint64_t end, time_point now) {
  // The service has something to read from now on; the time before was idle.
  if (sent == read) busySince = now;
  sent = std::max(sent, end);
}

void ReadBound::NoteProved(uint64_t offset, time_point now) {
  offset = std::min(offset, sent);
  if (offset <= read) return;
  paceBytes += offset - read;
  read = offset;
  grown = 0;
  lastProof = now;
  const FlowClock::duration busy = paceBusy + (now - busySince);
  // Everything proved: the service waits for more, which is no reading time.
  busySince = read == sent ? time_point() : now;
  paceBusy = busy;
  if (busy < flow::kReadPaceLeast) return;
  const double bytesPerSecond = double(paceBytes) / std::chrono::duration<double>(busy).count();
  const double ahead = bytesPerSecond * std::chrono::duration<double>(flow::kReadAhead).count();
  limit = std::clamp<uint64_t>(uint64_t(ahead), flow::kReadFloorBytes, flow::kReadMostBytes);
  paceBytes = 0;
  paceBusy = FlowClock::duration();
}

void ReadBound::Follow(bool blocked, bool stalled, time_point now) {
  if (!blocked) {
    blockedSince = time_point();
    return;
  }
  if (blockedSince == time_point()) blockedSince = now;
  if (stalled || now < NextGrowth()) return;
  grown += flow::kReadFloorBytes;
  lastGrowth = now;
}

ReadBound::time_point ReadBound::NextGrowth() const {
  if (blockedSince == time_point()) return time_point::max();
  return std::max({blockedSince, lastProof, lastGrowth}) + flow::kReadGrowAfter;
}
