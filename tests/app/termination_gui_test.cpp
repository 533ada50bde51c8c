// SIGINT and SIGTERM end the program from the event loop: open dialogs are
// cancelled first, then the main window goes (no question, nothing saved).
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/KRTRCVersionHintDialog.h"
#include "app/Termination.h"
#include "common/OffGuiThread.h"
#include "support/GuiTest.h"
#include "support/PumpEvents.h"

namespace {

class TerminationTest : public GuiTest {
 protected:
  void SetUp() override {
    window = NewFrame();
    alive = window;
    termination = std::make_unique<KRTTermination>(window, [this] { return inTick; });
    ASSERT_TRUE(termination->Start());
  }
  void TearDown() override {
    termination.reset();
    GuiTest::TearDown();
  }

  wxFrame* window = nullptr;
  wxWeakRef<wxWindow> alive;
  bool inTick = false;
  std::unique_ptr<KRTTermination> termination;
};

TEST_F(TerminationTest, SignalDuringAModalDialogCancelsItThenEndsTheWindow) {
  auto* hint = new KRTRCVersionHintDialog(window, "localhost");
  hint->CallAfter([] { raise(SIGTERM); });
  const int result = hint->ShowModal();
  hint->Destroy();
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_TRUE(alive) << "destroyed while a dialog was on the stack";
  EXPECT_TRUE(termination->IsRequested());
  PumpEvents(300);
  EXPECT_FALSE(alive);
  // A second signal, with no window left, does nothing.
  raise(SIGINT);
  PumpEvents(50);
}

TEST_F(TerminationTest, SignalDuringAMessageBoxAnswersItWithCancel) {
  window->CallAfter([] { raise(SIGTERM); });
  const int answer = wxMessageBox("2 Groups (1 Device) are still running.\nDo you really want to disconnect?",
                                  "localhost", wxYES_NO | wxICON_QUESTION);
  EXPECT_NE(answer, wxYES);
  EXPECT_TRUE(alive);
  PumpEvents(300);
  EXPECT_FALSE(alive);
}

TEST_F(TerminationTest, WaitsWhileATickIsOnTheStack) {
  inTick = true;
  raise(SIGTERM);
  PumpEvents(300);
  EXPECT_TRUE(alive);
  inTick = false;
  PumpEvents(300);
  EXPECT_FALSE(alive);
}

// A job off the GUI thread cannot be cancelled: the window waits for it,
// and goes once it has ended. The job lasts until the request has been
// tried for a while.
TEST_F(TerminationTest, WaitsForAJobOffTheGuiThread) {
  window->CallAfter([] { raise(SIGTERM); });
  std::atomic<bool> release{false};
  int triedTicks = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (termination->IsRequested() && ++triedTicks == 20) release = true;  // 200 ms of retries
  });
  watch.Start(10);
  const bool released = RunOffGuiThread([&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!release && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return bool(release);
  });
  watch.Stop();
  EXPECT_TRUE(released);
  EXPECT_TRUE(alive) << "destroyed while a job was waited for";
  PumpEvents(300);
  EXPECT_FALSE(alive);
}

}  // namespace
