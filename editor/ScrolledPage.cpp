/*
 * Places its sizer at the scrolled origin across the whole virtual size, so each scroll lays the
 * rows out again and repaints, and a zero move does nothing.
 */
#include "editor/ScrolledPage.h"

#include <wx/sizer.h>

ScrolledPage::ScrolledPage(wxWindow* parent, wxWindowID id, long style)
    : krtScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize, style | wxVSCROLL, "panel") {}

bool ScrolledPage::Layout() {
  wxSizer* rows = GetSizer();
  if (!rows) return krtScrolledWindow::Layout();
  rows->SetDimension(CalcScrolledPosition(wxPoint(0, 0)), GetVirtualSize());
  return true;
}

void ScrolledPage::ScrollWindow(int dx, int dy, const wxRect*) {
  if (dx == 0 && dy == 0) return;
  Layout();
  Refresh();
}
