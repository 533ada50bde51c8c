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
  pace = double(paceBytes) / std::chrono::duration<double>(busy).count();
  paceBytes = 0;
  paceBusy = FlowClock::duration();
  FollowPace();
}

void ReadBound::NoteRoundTrip(FlowClock::duration smoothed) {
  roundTrip = smoothed;
  FollowPace();
}

void ReadBound::FollowPace() {
  if (pace <= 0) return;
  const FlowClock::duration ahead =
      std::max<FlowClock::duration>(flow::kReadAhead, flow::kReadAheadRoundTrips * roundTrip);
  const double bytes = pace * std::chrono::duration<double>(ahead).count();
  limit = uint64_t(std::clamp<double>(bytes, flow::kReadFloorBytes, flow::kReadMostBytes));
}

uint64_t ReadBound::Limit() const { return std::min<uint64_t>(limit + grown, flow::kReadMostBytes); }

double ReadBound::Pace() const {
  if (pace > 0) return pace;
  return double(flow::kReadFloorBytes) / std::chrono::duration<double>(flow::kReadAhead).count();
}

void ReadBound::Follow(bool blocked, time_point stallsAt, time_point now) {
  if (!blocked) {
    blockedSince = time_point();
    return;
  }
  if (blockedSince == time_point()) blockedSince = now;
  if (now < NextGrowth(stallsAt)) return;
  grown += flow::kReadFloorBytes;
  lastGrowth = now;
}

ReadBound::time_point ReadBound::NextGrowth(time_point stallsAt) const {
  if (blockedSince == time_point() || Limit() >= flow::kReadMostBytes) return time_point::max();
  const time_point growth = std::max({blockedSince, lastProof, lastGrowth}) + flow::kReadGrowAfter;
  // A stalled system takes nothing more: room it is given only waits here.
  return growth >= stallsAt ? time_point::max() : growth;
}
