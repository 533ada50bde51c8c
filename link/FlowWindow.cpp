#include "link/FlowWindow.h"

#include <algorithm>

#include "link/FlowRules.h"
#include "link/FrameHeader.h"

namespace {

// Probes on their way at most: a service that reads nothing gets one a
// second, and no more than these.
constexpr size_t kMostProbes = 4;

}  // namespace

FlowWindow::FlowWindow() : limitFrames(flow::kMinWindowFrames), limitBytes(flow::kMinWindowBytes) {}

bool FlowWindow::Admits() const {
  const size_t ordinary = onTheirWay.size() - probesOnTheirWay;
  return ordinary < limitFrames && sentEnd - provenRead < limitBytes;
}

void FlowWindow::FollowPace(Clock::time_point now) {
  if (now - paceStart < flow::kWindowPace) return;
  // A pace long past proved nothing since: the window falls to its least.
  const bool recent = now - paceStart < 2 * flow::kWindowPace;
  limitFrames = std::clamp(recent ? 2 * paceFrames : 0, flow::kMinWindowFrames, flow::kMaxWindowFrames);
  limitBytes = std::clamp<uint64_t>(recent ? 2 * paceBytes : 0, flow::kMinWindowBytes, flow::kMaxWindowBytes);
  paceStart = now;
  paceFrames = 0;
  paceBytes = 0;
}

void FlowWindow::NoteSent(uint64_t end, const FrameAnswer& expects, bool userCommand, bool probe,
                          Clock::time_point now) {
  FollowPace(now);
  if (onTheirWay.empty()) lastProgress = now;  // the wait for a proof begins
  onTheirWay.push_back(Sent{end, expects, userCommand, probe});
  if (expects) ++awaited[TypeSlot(expects.type)];
  sentEnd = end;
  unansweredAtEnd = expects ? 0 : unansweredAtEnd + 1;
  if (probe) {
    lastProbe = now;
    ++probesOnTheirWay;
  }
}

size_t FlowWindow::TypeSlot(uint16_t type) {
  return type >= kKRTMsgNone && type <= kKRTMsgLeapSecondApplied ? size_t(type - kKRTMsgNone) : 0;
}

bool FlowWindow::NoteAnswer(const FrameAnswer& answer, Clock::time_point now) {
  // Most frames a service sends prove nothing on their way: no look at each.
  if (!answer || awaited[TypeSlot(answer.type)] == 0) return false;
  for (size_t i = 0; i < onTheirWay.size(); ++i) {
    if (Proves(answer, onTheirWay[i].expects)) {
      ProveThrough(i, now);
      return true;
    }
  }
  return false;
}

void FlowWindow::ProveThrough(size_t index, Clock::time_point now) {
  FollowPace(now);
  paceFrames += index + 1;
  paceBytes += onTheirWay[index].end - provenRead;
  provenRead = std::max(provenRead, onTheirWay[index].end);
  for (size_t i = 0; i <= index; ++i) {
    probesOnTheirWay -= onTheirWay[i].probe ? 1 : 0;
    if (onTheirWay[i].expects) --awaited[TypeSlot(onTheirWay[i].expects.type)];
  }
  onTheirWay.erase(onTheirWay.begin(), onTheirWay.begin() + std::ptrdiff_t(index + 1));
  unansweredAtEnd = std::min(unansweredAtEnd, onTheirWay.size());
  lastProgress = now;
}

bool FlowWindow::WantsProbe(Clock::time_point now) const {
  if (onTheirWay.empty()) return false;
  const size_t probes = probesOnTheirWay;
  if (probes >= kMostProbes) return false;
  // Answers to the service's own requests prove nothing: a probe once half
  // the window is of them keeps them moving.
  if (unansweredAtEnd >= limitFrames / 2) return true;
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
