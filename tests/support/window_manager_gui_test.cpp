// The window manager as the tests see it: it frames a window, and its close
// box reaches the window as a close. Runs under openbox in the entries that
// krt_window_manager_test makes; elsewhere there is nothing to check.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "support/PumpEvents.h"
#include "support/WindowManager.h"

namespace {

TEST(WindowManager, FramesAWindowAndItsCloseBoxClosesIt) {
  if (!UnderWindowManager()) GTEST_SKIP() << "no window manager on this display";
  const wxRect work = wxDisplay(0u).GetClientArea();
  EXPECT_LT(work.height, wxDisplay(0u).GetGeometry().height) << "the work area leaves room for a panel";

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Framed", wxDefaultPosition, wxSize(300, 200));
  int closes = 0;
  frame->Bind(wxEVT_CLOSE_WINDOW, [&closes](wxCloseEvent& event) {
    ++closes;
    event.Veto();  // the test destroys it
  });
  frame->Show();
  ASSERT_TRUE(PumpUntilFramed(frame));
  const wxRect outer = OuterFrame(frame);
  EXPECT_GT(outer.height, frame->GetClientSize().y) << "a title bar above the client area";
  EXPECT_TRUE(work.Contains(outer));

  PressCloseBox(frame);
  EXPECT_TRUE(PumpUntil([&closes] { return closes > 0; }));
  frame->Destroy();
  PumpEvents(20);
}

}  // namespace
