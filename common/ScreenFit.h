#pragma once
// Every window's size and place on the screen: its outer frame, the window
// manager's title bar and borders included, lies inside the work area of its
// display (the screen less the panels). A window whose contents need more
// room than that takes what there is, and its contents scroll.
#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

// The work area of the display the window is on (before it is shown: its
// parent's display), or of the first display.
wxRect WorkAreaOf(const wxWindow* window);

// The room the window manager's frame takes around the window's client area
// (both borders across, title bar and borders down): what the toolkit
// knows once it has seen a window of this kind framed, before that a
// generous guess.
wxSize FrameAroundOf(const wxTopLevelWindow* window);

// The largest client area whose frame fits the window's work area.
wxSize ClientRoomOf(const wxTopLevelWindow* window);

// Sizes the window, before it is shown, for contents whose client area
// needs `natural`: that size where the work area holds it with the frame,
// else the room there is, `scrollBarWidth` wider for the scroll bar of the
// contents that now scroll. The size is also the window's smallest. Places
// it centred on its parent (or on the work area), inside the work area.
// Once the window manager has framed the window, does both again where the
// real frame leaves the work area or the contents less room than they need
// (the frame had to be guessed, or wx took it off the client area). Called
// once per window; returns the client size.
wxSize FitToScreen(wxTopLevelWindow* window, wxSize natural, int scrollBarWidth = 0);
// The same for contents that the window's sizer lays out.
wxSize FitToScreen(wxTopLevelWindow* window);

// Moves a shown window as little as it takes for its outer frame to lie
// inside its work area (after it has grown).
void KeepInWorkArea(wxTopLevelWindow* window);
