#pragma once
// How large the editor's window is made once, at its creation: what its
// pages need, or, on a screen too small for that, what the screen's work
// area leaves, with pages that scroll.

struct FitSize {
  int width = 0;
  int height = 0;
};

// The client size for contents that need `natural`, in a frame that adds
// `frame` around the client area, on a work area of `workArea`. A window
// that fits keeps the natural size. One too high takes the height the work
// area leaves and grows by `scrollBarWidth`, so that a page's scroll bar
// covers none of its rows; it is never wider than the work area leaves
// either.
FitSize FitToWorkArea(FitSize natural, FitSize frame, FitSize workArea, int scrollBarWidth);
