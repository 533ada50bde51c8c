/*
 * Checks that a plain top-level frame can be shown, closed and then deleted at idle time.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

TEST(AppWindow, OpensAndCloses) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "KRT Remote Control");
  frame->Show();
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(frame->Close(true));
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();  // deletes the closed frame
}
