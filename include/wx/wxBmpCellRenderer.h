#pragma once
#include <wx/bitmap.h>
#include <wx/grid.h>

// Draws a unit group's state in the group grid: the cell as the string
// renderer draws it, with a 16 x 16 ball in its middle, green while the group
// runs, red while it is stopped.
class wxBmpCellRenderer : public wxGridCellStringRenderer {
 public:
  explicit wxBmpCellRenderer(bool running);

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override;
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override;
  wxGridCellRenderer* Clone() const override;

 private:
  // Its tests read which ball it draws.
  friend class KitTestAccess;

  bool running;
  wxBitmap ball;
};
