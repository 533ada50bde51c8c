/*
 * Keeps a base width and weight per column and, when the outer width changes, sets every present
 * column's width from krtComputeColumnWidths. AppendColumn records a column's values and clears
 * the cached width, so the next size event lays all columns out again. The erase handler clears
 * only the part of the client area outside the visible rows.
 */
#include "wx/krtListCtrl.h"

#include <wx/dc.h>
#include <wx/region.h>
#include <wx/settings.h>

#include "wx/krtKitLogic.h"

#include <algorithm>

wxBEGIN_EVENT_TABLE(krtListCtrl, wxListCtrl)
  EVT_ERASE_BACKGROUND(krtListCtrl::OnEraseBackground)
  EVT_SIZE(krtListCtrl::OnSize)
wxEND_EVENT_TABLE()

krtListCtrl::krtListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxValidator& validator, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style, validator, name) {}

long krtListCtrl::AppendColumn(const wxString& heading, wxListColumnFormat format, int baseWidth, int weight) {
  // After the columns were cleared the lists start again at column 0.
  const int column = GetColumnCount();
  // Trimming to the present column count drops entries of columns removed since, so entry i
  // belongs to column i.
  baseWidths.resize(column);
  weights.resize(column);
  baseWidths.push_back(baseWidth);
  weights.push_back(weight);
  cachedWidth = 0;
  return InsertColumn(column, heading, format, baseWidth);
}

void krtListCtrl::OnSize(wxSizeEvent& event) {
  // Skipped first so the base class still handles the resize even when the widths stay as they
  // are.
  event.Skip();
  const int width = GetSize().x;
  if (width == cachedWidth) return;
  cachedWidth = width;
  // Only the columns that are there now take part.
  const size_t count = std::min<size_t>(GetColumnCount(), baseWidths.size());
  const std::vector<int> base(baseWidths.begin(), baseWidths.begin() + count);
  const std::vector<int> weight(weights.begin(), weights.begin() + count);
  // A negative metric counts as no scroll bar.
  const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
  const std::vector<int> widths = krtComputeColumnWidths(width, scrollBar, base, weight);
  for (size_t i = 0; i < widths.size(); ++i) SetColumnWidth(static_cast<int>(i), widths[i]);
}

// Clears only around the item rows so that they do not flicker.
void krtListCtrl::OnEraseBackground(wxEraseEvent& event) {
  wxDC* dc = event.GetDC();
  const int count = GetItemCount();
  if (count == 0 || dc == nullptr) {
    event.Skip();
    return;
  }
  const wxSize client = GetClientSize();
  // Clipping to the client area makes the box below exactly the part of the window this erase may
  // touch.
  dc->SetClippingRegion(0, 0, client.x, client.y);
  wxCoord x, y, w, h;
  dc->GetClippingBox(&x, &y, &w, &h);
  const wxRect box(x, y, w, h);

  const int top = GetTopItem();
  const int last = krtLastVisibleRow(top, GetCountPerPage(), count);
  wxRect topLabel, lastBounds;
  GetItemRect(top, topLabel, wxLIST_RECT_LABEL);
  GetItemRect(last, lastBounds, wxLIST_RECT_BOUNDS);
  const krtRect rows = krtRowsRectangle({topLabel.x, topLabel.y, topLabel.width, topLabel.height},
                                        {lastBounds.x, lastBounds.y, lastBounds.width, lastBounds.height});
  wxRegion erase(box);
  // Cutting the rows out of that box leaves only the margins around and below them to be cleared.
  erase.Subtract(wxRect(rows.x, rows.y, rows.width, rows.height));

  dc->DestroyClippingRegion();
  dc->SetDeviceClippingRegion(erase);
  dc->SetBackground(wxBrush(GetBackgroundColour()));
  dc->Clear();
  dc->DestroyClippingRegion();
  // The context ends clipped to the client box, as it was before the clear.
  dc->SetClippingRegion(box);
}
