#include "link/ReadBound.h"

#include <algorithm>
#include <chrono>

#include "link/FlowRules.h"

void ReadBound::NoteSent(uint64_t end, bool question, time_point now) {
  // The service owes an answer from now on; the time before was idle.
  if (question && !OwesAnAnswer()) busySince = now;
  sent = std::max(sent, end);
  if (question) asked = sent;
}

void ReadBound::EndBusyIfIdle(time_point now) {
  if (busySince == time_point() || OwesAnAnswer()) return;
  // Everything answered about: the service waits for more, which is no
  // reading time.
  paceBusy += now - busySince;
  busySince = time_point();
}

void ReadBound::NoteHeard(uint64_t offset, time_point now) {
  heard = std::max(heard, std::min(offset, sent));
  EndBusyIfIdle(now);
}

void ReadBound::NoteProved(const ProofLedger::Proof& proof, time_point now) {
  const uint64_t offset = std::min(proof.end, sent);
  if (offset <= read) return;
  read = offset;
  grown = 0;
  lastProof = now;
  // Frames read past unanswered, by this proof or one that lagged before
  // it: the service's time since went on what it did not answer.
  readPastUnanswered = readPastUnanswered || proof.readPastUnanswered;
  if (proof.own) {
    if (readPastUnanswered) {
      RestartPace(now);
      lowering.reset();
    } else {
      MeasurePace(now);
    }
    if (proof.sentRoomy) answerDelay.Note(now - proof.taken);
  }
  EndBusyIfIdle(now);
  FollowPace();
}

void ReadBound::NoteReadThrough(uint64_t offset, time_point now) {
  offset = std::min(offset, sent);
  if (offset <= read) return;
  read = offset;
  lastProof = now;
  EndBusyIfIdle(now);
}

void ReadBound::MeasurePace(time_point now) {
  if (JoinLowering(now)) return;
  const FlowClock::duration busy = paceBusy + (busySince == time_point() ? FlowClock::duration() : now - busySince);
  // A service that answers a while after it reads proves in bursts, a
  // while apart: the measure spans a few of them.
  const FlowClock::duration least =
      std::max<FlowClock::duration>(flow::kReadPaceLeast, flow::kReadPaceAnswerDelays * AnswerDelay());
  if (busy < least) {
    answeredAtOnce = true;
    return;  // measured on over the next proofs
  }
  const double measured = double(read - paceFrom) / std::chrono::duration<double>(busy).count();
  // One measure raises the pace by a factor at most: bytes sent while the
  // service owed nothing were read in a while not counted here. A lower
  // one is taken whole: a service slower than it was thought gets no more
  // than it reads.
  const double before = pace;
  pace = pace <= 0 ? measured : std::min(measured, pace * flow::kReadPaceStep);
  if (pace < before) lowering = Lowering{before, paceFrom, busy, now};
  RestartPace(now);
}

bool ReadBound::JoinLowering(time_point now) {
  if (lowering && now - lowering->at >= flow::kReadPaceLeast) lowering.reset();
  if (!lowering) return false;
  // Measured again to this proof, from the pace before: a step above it
  // at most, as any measure.
  const FlowClock::duration busy = lowering->busy + (now - lowering->at);
  const double measured = double(read - lowering->from) / std::chrono::duration<double>(busy).count();
  pace = std::min(measured, lowering->paceBefore * flow::kReadPaceStep);
  RestartPace(now);
  return true;
}

void ReadBound::RestartPace(time_point now) {
  readPastUnanswered = false;
  paceFrom = read;
  paceBusy = FlowClock::duration();
  if (busySince != time_point()) busySince = now;
}

void ReadBound::NoteRoundTrip(FlowClock::duration smoothed) {
  roundTrip = smoothed;
  FollowPace();
}

void ReadBound::FollowPace() {
  if (pace <= 0) return;
  const FlowClock::duration reading =
      std::max<FlowClock::duration>(flow::kReadAhead, flow::kReadAheadRoundTrips * roundTrip);
  const auto bytesIn = [this](FlowClock::duration span) {
    const double bytes = pace * std::chrono::duration<double>(span).count();
    return uint64_t(std::clamp<double>(bytes, flow::kReadFloorBytes, kLimitMost));
  };
  readingLimit = bytesIn(reading);
  limit = bytesIn(reading + AnswerDelay());
}

uint64_t ReadBound::Limit() const { return std::min<uint64_t>(limit + grown, kLimitMost); }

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
  if (blockedSince == time_point() || Limit() >= kLimitMost) return time_point::max();
  const time_point growth = std::max({blockedSince, lastProof, lastGrowth}) + flow::kReadGrowAfter;
  // A stalled system takes nothing more: room it is given only waits here.
  return growth >= stallsAt ? time_point::max() : growth;
}
