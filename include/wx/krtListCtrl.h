#pragma once
#include <wx/listctrl.h>

#include <vector>

// A report list whose columns share the free width by weights: whenever the
// window's outer width changes, the width left after the base widths, the
// scroll bar and 5 pixels goes to the columns in proportion to their weights
// (evenly when every weight is 0). Add every column through AppendColumn.
class krtListCtrl : public wxListCtrl {
 public:
  krtListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxLC_REPORT,
              const wxValidator& validator = wxDefaultValidator, const wxString& name = wxListCtrlNameStr);

  // Appends a report column of the base width; returns its index. The next
  // size event shares the free width anew.
  long AppendColumn(const wxString& heading, wxListColumnFormat format, int baseWidth, int weight);

 private:
  void OnEraseBackground(wxEraseEvent& event);
  void OnSize(wxSizeEvent& event);

  std::vector<int> baseWidths;
  std::vector<int> weights;
  int cachedWidth = 0;  // outer width the column widths were computed for; 0: none

  wxDECLARE_EVENT_TABLE();
};
