#include "link/FlowWindow.h"

#include <algorithm>

#include "link/FlowRules.h"

namespace {

// Probes on their way at most: a service that reads nothing gets one a
// second, and no more than these.
constexpr size_t kMostProbes = 4;

}  // namespace

bool FlowWindow::Admits() const {
  const size_t ordinary = onTheirWay.size() - ProbesOnTheirWay();
  return ordinary < flow::kWindowFrames && sentEnd - provenRead < flow::kWindowBytes;
}

void FlowWindow::NoteSent(uint64_t end, const FrameAnswer& expects, bool userCommand, bool probe,
                          Clock::time_point now) {
  if (onTheirWay.empty()) lastProgress = now;  // the wait for a proof begins
  onTheirWay.push_back(Sent{end, expects, userCommand, probe});
  sentEnd = end;
  if (probe) lastProbe = now;
}

bool FlowWindow::NoteAnswer(const FrameAnswer& answer, Clock::time_point now) {
  if (!answer) return false;
  for (size_t i = 0; i < onTheirWay.size(); ++i) {
    if (Proves(answer, onTheirWay[i].expects)) {
      ProveThrough(i, now);
      return true;
    }
  }
  return false;
}

void FlowWindow::ProveThrough(size_t index, Clock::time_point now) {
  provenRead = std::max(provenRead, onTheirWay[index].end);
  onTheirWay.erase(onTheirWay.begin(), onTheirWay.begin() + std::ptrdiff_t(index + 1));
  lastProgress = now;
}

size_t FlowWindow::FramesNoAnswerCovers() const {
  size_t count = 0;
  for (auto it = onTheirWay.rbegin(); it != onTheirWay.rend() && !it->expects; ++it) ++count;
  return count;
}

size_t FlowWindow::ProbesOnTheirWay() const {
  return size_t(std::count_if(onTheirWay.begin(), onTheirWay.end(), [](const Sent& sent) { return sent.probe; }));
}

bool FlowWindow::WantsProbe(Clock::time_point now) const {
  if (onTheirWay.empty()) return false;
  const size_t probes = ProbesOnTheirWay();
  if (probes >= kMostProbes) return false;
  // Answers to the service's own requests prove nothing: a probe behind
  // every few dozen of them keeps them moving.
  if (FramesNoAnswerCovers() >= flow::kFramesBeforeProbe) return true;
  // Frames that should have been answered and were not (a stop for a group
  // the service does not hold): a probe after a while, and another once
  // the last has had its time, for a service that lost it.
  const Clock::time_point since = probes == 0 ? lastProgress : std::max(lastProgress, lastProbe);
  const auto wait = probes == 0 ? flow::kProbeAfter : flow::kProbeAgainAfter;
  return now - since >= wait;
}

void FlowWindow::SlideWhenStuck(uint64_t acknowledged, Clock::time_point now) {
  size_t taken = 0;
  while (taken < onTheirWay.size() && onTheirWay[taken].end <= acknowledged) ++taken;
  if (taken > 0) ProveThrough(taken - 1, now);
}

uint32_t FlowWindow::UserCommandsPast(uint64_t offset) const {
  return uint32_t(std::count_if(onTheirWay.begin(), onTheirWay.end(),
                                [offset](const Sent& sent) { return sent.userCommand && sent.end > offset; }));
}
