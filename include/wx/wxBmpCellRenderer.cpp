/*
 * Paints a group's state cell as the string renderer does, then draws over it the ball picked at
 * construction from the running flag.
 */
#include "wx/wxBmpCellRenderer.h"

#include <wx/dc.h>

#include "graphics/KRTImages.h"

wxBmpCellRenderer::wxBmpCellRenderer(bool running) : running(running), ball(KRTGetGridBall(running)) {}

void wxBmpCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                             bool isSelected) {
  wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
  if (!ball.IsOk()) return;
  // For a 16 x 16 ball in a 60 x 20 cell at (0, 0), the ball starts at (22, 2).
  dc.DrawBitmap(ball, rect.x + rect.width / 2 - ball.GetWidth() / 2, rect.y + rect.height / 2 - ball.GetHeight() / 2,
                true);
}

wxSize wxBmpCellRenderer::GetBestSize(wxGrid&, wxGridCellAttr&, wxDC&, int, int) {
  return ball.IsOk() ? ball.GetSize() : wxSize(0, 0);
}

wxGridCellRenderer* wxBmpCellRenderer::Clone() const { return new wxBmpCellRenderer(running); }
