// A long job off the GUI thread: the windows go on with their timers while
// it runs, take no input, and count as in a modal step.
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "common/OffGuiThread.h"
#include "common/OpenModalDialogs.h"
#include "support/GuiTest.h"

namespace {

class OffGuiThreadTest : public GuiTest {};

// The job waits for a timer of the GUI thread: it ends only when the loop
// runs while it waits. Meanwhile the window is disabled and the wait counts
// as modal; afterwards both are over and the job's result is here.
TEST_F(OffGuiThreadTest, TheGuiRunsWhileTheJobWaitsForIt) {
  wxFrame* frame = NewFrame();
  std::atomic<bool> ticked{false};
  bool disabledMeanwhile = false, modalMeanwhile = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    disabledMeanwhile = !frame->IsEnabled();
    modalMeanwhile = OpenModalDialogs().IsAnyOpen();
    ticked = true;
  });
  timer.StartOnce(200);  // after the job's quick wait
  const int result = RunOffGuiThread([&] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ticked && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ticked ? 42 : -1;
  });
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(modalMeanwhile);
  EXPECT_TRUE(frame->IsEnabled());
  EXPECT_FALSE(OpenModalDialogs().IsAnyOpen());
}

// A quick job needs no loop; a job's exception comes back to the caller.
TEST_F(OffGuiThreadTest, QuickJobsAndFailures) {
  EXPECT_EQ(RunOffGuiThread([] { return std::string("quick"); }), "quick");
  EXPECT_THROW(RunOffGuiThread([]() -> int { throw std::runtime_error("failed"); }), std::runtime_error);
  EXPECT_FALSE(OpenModalDialogs().IsAnyOpen());
}

}  // namespace
