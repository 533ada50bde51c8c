#pragma once
// A user's command given on a service's page and followed to the service:
// the row selected, the tool button clicked once the page enables it, and
// the time until the service has read what the click queued, waited for on
// a thread of its own while the window runs.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>

#include "LoggedInPage.h"
#include "fakesvc/FakeService.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/ToolButtonStates.h"
#include "support/GroupPageControls.h"
#include "support/PumpEvents.h"

// Selects `row` alone and gives `button` once the page enables it for
// that row; null when it stayed disabled for `limit`.
inline krtModernButton* ButtonForRow(KRTRCDaemonConfigPanel* page, int row, ToolButton button,
                                     std::chrono::milliseconds limit) {
  GridOf(page)->SelectRow(row);
  krtModernButton* tool = ToolButtonOf(page, button);
  return PumpUntil([tool] { return tool->IsButtonEnabled(); }, int(limit.count())) ? tool : nullptr;
}

// ... and clicks it; false when it stayed disabled (nothing was clicked).
inline bool ClickForRow(KRTRCDaemonConfigPanel* page, int row, ToolButton button, std::chrono::milliseconds limit) {
  krtModernButton* tool = ButtonForRow(page, row, button, limit);
  if (tool != nullptr) ClickButton(tool);
  return tool != nullptr;
}

// The milliseconds from `give` (called at once) until the service has read
// `more` frames of `type` beyond those it had, the window running
// meanwhile; -1 when they did not come within `limit`.
inline double MillisecondsUntilRead(FakeService& service, uint16_t type, size_t more, std::chrono::milliseconds limit,
                                    const std::function<void()>& give) {
  using Clock = std::chrono::steady_clock;
  const size_t before = service.CountFrames(type);
  std::future<Clock::time_point> read = std::async(std::launch::async, [&service, type, limit, wanted = before + more] {
    return service.WaitForFrame(type, limit, wanted) ? Clock::now() : Clock::time_point();
  });
  const Clock::time_point given = Clock::now();
  give();
  PumpUntil([&] { return read.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            int(limit.count()) + 1000);
  const Clock::time_point at = read.get();
  if (at == Clock::time_point()) return -1;
  return std::chrono::duration<double, std::milli>(at - given).count();
}

// A command given for `row` with `button`, which queues one frame of
// `type`: the milliseconds from the click until the service read it; -1
// when the button stayed disabled or the frame did not come within `limit`.
inline double TimeACommand(LoggedInPage& scene, int row, ToolButton button, uint16_t type,
                           std::chrono::milliseconds limit) {
  krtModernButton* tool = ButtonForRow(scene.Page(), row, button, limit);
  if (tool == nullptr) return -1;
  return MillisecondsUntilRead(scene.service, type, 1, limit, [tool] { ClickButton(tool); });
}
