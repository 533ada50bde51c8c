#pragma once
// A read-only choice whose list is drawn on demand: only the rows the open
// list shows are ever drawn or measured, so that a choice of a thousand
// items costs what one of ten costs to build, show and fill. It answers the
// calls of a toolkit choice that the status window makes, and sends the
// choice event (wxEVT_CHOICE with the item's index) when the user picks an
// item; a selection set from code sends none.
#include <wx/combo.h>

#include <vector>

class VirtualChoice : public wxComboCtrl {
 public:
  VirtualChoice(wxWindow* parent, wxWindowID id, const wxSize& size);

  // Replaces the items; the selection becomes none.
  void SetItems(std::vector<wxString> texts);
  unsigned int GetCount() const { return unsigned(items.size()); }
  wxString GetString(unsigned int index) const { return index < items.size() ? items[index] : wxString(); }
  // -1 (wxNOT_FOUND) for none.
  int GetSelection() const { return selection; }
  void SetSelection(int index);

  // The popup picked an item (or the user stepped with the keyboard).
  void Pick(int index);

 private:
  std::vector<wxString> items;
  int selection = wxNOT_FOUND;
};
