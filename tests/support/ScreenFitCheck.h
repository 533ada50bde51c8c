#pragma once
// What a user sees of a window's fit: shown and framed, its outer frame (the
// window manager's title bar and borders included) lies inside the work
// area, and so do the buttons that end it (and any other control that must
// be in sight). Without a window manager the
// frame is the client area alone.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <string>
#include <vector>

#include "support/PumpEvents.h"
#include "support/WindowManager.h"

inline std::string RectText(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Pumps events until the window's frame and client area stay as they are
// for a few rounds: a window placed before its frame was known is fitted
// and placed again once it is framed.
inline void PumpUntilSettled(wxTopLevelWindow* window, int timeoutMs = 10000) {
  wxRect last;
  wxSize lastClient;
  int still = 0;
  PumpUntil(
      [&] {
        const wxRect outer = OuterFrame(window);
        const wxSize client = window->GetClientSize();
        still = outer == last && client == lastClient ? still + 1 : 0;
        last = outer;
        lastClient = client;
        return still >= 10;
      },
      timeoutMs);
}

// Shows the window if it is not, waits until it is framed and has settled
// in the work area (a window placed before its frame was known is placed
// again once it is), then checks the frame and the controls of `ids`, each
// whole inside the client area and the work area.
inline void ExpectFramedInWorkArea(wxTopLevelWindow* window, const std::vector<int>& ids) {
  if (UnderWindowManager()) {
    ASSERT_TRUE(WaitForWorkArea());
  }
  if (!window->IsShown()) window->Show();
  ASSERT_TRUE(PumpUntilFramed(window, 15000)) << "never framed";
  const wxRect work = wxDisplay(0u).GetClientArea();
  PumpUntilSettled(window);
  const wxRect outer = OuterFrame(window);
  EXPECT_TRUE(work.Contains(outer)) << "frame " << RectText(outer) << " outside the work area " << RectText(work);
  const wxRect client(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
  for (int id : ids) {
    wxWindow* control = window->FindWindow(id);
    ASSERT_NE(control, nullptr) << "control " << id;
    EXPECT_TRUE(control->IsShownOnScreen()) << "control " << id;
    const wxRect rect = control->GetScreenRect();
    EXPECT_TRUE(client.Contains(rect) && work.Contains(rect))
        << "control " << id << " at " << RectText(rect) << ", client area " << RectText(client);
  }
}
