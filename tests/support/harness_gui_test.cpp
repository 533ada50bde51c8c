// The GUI test helpers themselves.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <cstdlib>

#include "support/GuiTest.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"

namespace {

// A scripted answer is used up by the first box; later boxes get the default answer. Each box is
// recorded in order, whether or not it was answered.
TEST(Harness, MessageBoxesTakeScriptedAnswersAndAreRecorded) {
  MessageBoxHook hook;
  hook.Answer(wxID_YES);
  EXPECT_EQ(wxMessageBox("Discard changes?", "Attention", wxYES_NO | wxICON_EXCLAMATION), wxYES);
  // With nothing scripted, a Yes/No box gets No and an OK box gets OK.
  EXPECT_EQ(wxMessageBox("Still running.", "localhost", wxYES_NO | wxICON_QUESTION), wxNO) << "cautious default";
  EXPECT_EQ(wxMessageBox("Could not connect.", "Error", wxOK | wxICON_ERROR), wxOK);
  ASSERT_EQ(hook.Count(), 3u);
  EXPECT_EQ(hook.Boxes()[0].title, "Attention");
  EXPECT_EQ(hook.Boxes()[0].message, "Discard changes?");
  EXPECT_TRUE(hook.Boxes()[0].style & wxICON_EXCLAMATION);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_TRUE(hook.Last().isMessageBox);
}

TEST(Harness, PumpRunsTimers) {
  int ticks = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
  timer.Start(10);
  // A 10 ms timer gets twelve chances in 120 ms; expecting three leaves room for a loaded machine.
  PumpEvents(120);
  timer.Stop();
  EXPECT_GE(ticks, 3);
}

class HarnessFixture : public GuiTest {};

// The fixture points HOME at a temporary folder and removes XDG_DATA_HOME, so the toolkit's user
// folders fall under that home.
TEST_F(HarnessFixture, HomeIsATemporaryFolder) {
  EXPECT_EQ(std::getenv("HOME"), home.Path());
  EXPECT_EQ(std::getenv("XDG_DATA_HOME"), nullptr);
  NewFrame();  // destroyed by the fixture
}

}  // namespace
