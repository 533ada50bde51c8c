#pragma once
// The window manager as the tests that run under one see it (the entries
// that tests/CMakeLists.txt makes with krt_window_manager_test): the frame
// it puts around a window, and its close box.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

// True when a window manager frames this program's windows.
bool UnderWindowManager();

// Waits until the window manager has published the screen's work area with
// the room it leaves for a panel: openbox may say it is ready a moment
// before. False when it did not within the time limit.
bool WaitForWorkArea(int timeoutMs = 5000);

// The window as the user sees it on the screen, in screen coordinates: its
// client area with the title bar and borders the window manager put around
// it (_NET_FRAME_EXTENTS). Without a window manager, the client area alone.
// An empty rectangle when the window is not mapped.
wxRect OuterFrame(wxTopLevelWindow* window);

// Pumps events until the window manager has framed the shown window (it
// sets the frame's extents and places the window after the map, not with
// it); true when it did within the time limit. Without a window manager,
// until the window is mapped.
bool PumpUntilFramed(wxTopLevelWindow* window, int timeoutMs = 5000);

// The window's X window, which outlives the wx object (a file dialog on the
// stack) for a look after it has gone; 0 for none.
unsigned long XWindowId(wxTopLevelWindow* window);
// The window's place in the window manager's stacking order of the mapped
// windows it manages, 0 at the bottom; -1 for one it does not list (not
// mapped, or gone).
int StackingPlace(unsigned long xid);

// What a click on the window's close box does: asks the window manager to
// close the window (_NET_CLOSE_WINDOW), which sends it WM_DELETE_WINDOW. The
// toolkit receives it as events: pump them, or let a modal loop run.
void PressCloseBox(wxTopLevelWindow* window);
// The same for a window of the toolkit's own that wx does not wrap (a
// GtkWindow, such as the file chooser's question before it replaces a file).
void PressToolkitCloseBox(void* gtkWindow);
