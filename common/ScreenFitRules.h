#pragma once
// The arithmetic of a window's fit to the screen, without the toolkit: how
// large its client area may be and where its outer frame goes, so that the
// frame with the window manager's title bar and borders lies inside the
// screen's work area (the screen less the panels).

struct FitSize {
  int width = 0;
  int height = 0;
};

struct FitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The client size for contents that need `natural`, in a frame that adds
// `frame` around the client area, on a work area of `workArea`. A window
// that fits keeps the natural size. One too high takes the height the work
// area leaves and grows by `scrollBarWidth`, so that its scroll bar covers
// none of its contents; it is never wider than the work area leaves either.
FitSize FitToWorkArea(FitSize natural, FitSize frame, FitSize workArea, int scrollBarWidth);

// Where an outer frame of `outer` goes: centred on `over` (the parent's
// frame, or the work area itself), then moved as little as it takes to lie
// inside `workArea`; a frame larger than the work area keeps its top left
// corner (title bar and close box) in it.
FitRect PlaceInWorkArea(FitSize outer, FitRect over, FitRect workArea);
