/*
 * Turns the command-line settings into FakeService calls in two groups. Switches that hold from
 * the start are applied directly, before the service starts. Timed switches become closures with a
 * time and a description. These are sorted by time so that main's loop can wait for each one in
 * turn and call it on the service.
 */
#include "fakesvc/TestServiceSwitches.h"

#include <algorithm>

#include "link/FrameHeader.h"

namespace {

// Every type a frame of the protocol has.
std::vector<uint16_t> EveryFrameType() {
  std::vector<uint16_t> types;
  // Takes every value from kKRTMsgNone up to kKRTMsgLeapSecondApplied, both included, so the
  // slow-reading delay covers any frame type in that range.
  for (uint16_t type = kKRTMsgNone; type <= kKRTMsgLeapSecondApplied; ++type) types.push_back(type);
  return types;
}

}  // namespace

void ApplyTestServiceSwitches(FakeService& service, const TestServiceSettings& settings) {
  // A msPerFrame of 0 or less leaves slow reading off. The other three setters are always called,
  // even with zeros.
  if (settings.msPerFrame > 0) service.SetSlowReading(std::chrono::milliseconds(settings.msPerFrame), EveryFrameType());
  service.SetKeepAfterGoodbye(settings.keepAfterGoodbye);
  service.SetSocketReadRate(settings.socketBytesPerSecond);
  service.SetAnswerDelay(std::chrono::milliseconds(settings.answerDelayLeastMs),
                         std::chrono::milliseconds(settings.answerDelayMostMs));
}

std::vector<TestServiceStep> TestServiceSteps(const TestServiceSettings& settings) {
  std::vector<TestServiceStep> steps;
  // Any stopReadingAfter that is present schedules the stop, so 0 stops reading as soon as the
  // loop starts.
  if (settings.stopReadingAfter)
    steps.push_back({std::chrono::seconds(*settings.stopReadingAfter), "stops reading",
                     [](FakeService& service) { service.SetReading(false); }});
  if (settings.dropFramesFor > 0) {
    const std::chrono::seconds span(settings.dropFramesFor);
    steps.push_back({std::chrono::seconds(settings.dropFrom),
                     "drops every frame it reads for " + std::to_string(settings.dropFramesFor) + " s",
                     [span](FakeService& service) { service.DropFramesFor(span); }});
  }
  // stable_sort keeps the order of pushing for equal times: with both steps at 5 s, stopping
  // reading is turned before the dropping starts.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const TestServiceStep& a, const TestServiceStep& b) { return a.at < b.at; });
  return steps;
}
