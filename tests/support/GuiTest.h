#pragma once
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <vector>

#include "support/PumpEvents.h"
#include "support/TempHome.h"

// Fixture of the GUI tests: a temporary HOME for the test, a frame to put
// windows into, and every top-level window the test leaves destroyed after it.
class GuiTest : public ::testing::Test {
 protected:
  // A shown frame of the given client size; destroyed after the test.
  wxFrame* NewFrame(const wxSize& clientSize = wxSize(400, 300), const wxString& title = "test") {
    auto* frame = new wxFrame(nullptr, wxID_ANY, title);
    frame->SetClientSize(clientSize);
    frame->Show();
    return frame;
  }

  void TearDown() override {
    std::vector<wxWindow*> open(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : open) window->Destroy();
    wxTheApp->ProcessIdle();  // deletes the destroyed windows
  }

  TempHome home;
};
