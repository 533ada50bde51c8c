#pragma once
// A page of the unit-group editor: a window that scrolls its rows when the
// dialog is lower than they are.
#include <wx/krtWx.h>

class ScrolledPage : public krtScrolledWindow {
 public:
  ScrolledPage(wxWindow* parent, wxWindowID id, long style);

  // Lays the rows out over the area they scroll across, also across the
  // page where it does not scroll: a page the notebook has not sized yet
  // has the toolkit's default size, and rows squeezed into it would be the
  // sizes GTK is given when the page first shows (a list whose scroll bar
  // does not fit, a panel of no width).
  bool Layout() override;

  // Moves the rows by laying them out again at the new scroll position. The
  // toolkit's own scroll moves every child of the window, the hidden ones
  // too, and GTK refuses to place a hidden control: a critical for each
  // hidden control at each step.
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
};
