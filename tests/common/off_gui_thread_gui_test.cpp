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
#include "support/WaitUntil.h"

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

// A handler that throws while the wait's loop runs ends the loop, and the
// exception comes out of the wait as the job's would: the job has ended, the
// wait no longer counts as modal and the window takes input again.
TEST_F(OffGuiThreadTest, AHandlerThrowingInTheWaitsLoopEndsTheWaitCleanly) {
  wxFrame* frame = NewFrame();
  std::atomic<bool> thrown{false}, jobEnded{false};
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    thrown = true;
    throw std::runtime_error("a handler failed");
  });
  timer.StartOnce(200);  // after the job's quick wait
  EXPECT_THROW(WaitForJob([&] {
                 WaitUntil([&] { return thrown.load(); }, std::chrono::seconds(30));
                 jobEnded = true;
               }),
               std::runtime_error);
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(jobEnded);
  EXPECT_FALSE(OpenModalDialogs().IsAnyOpen());
  EXPECT_TRUE(frame->IsEnabled());
}

}  // namespace
