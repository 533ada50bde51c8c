/*
 * Builds a read-only choice on wxComboCtrl whose popup is a wxVListBox that asks the choice for
 * each row's text, so the items live only in the choice's vector. The popup takes the item count
 * and selection each time it opens, follows the mouse and the Enter key, and hands picks back
 * through Pick. Pick sets the selection and sends the choice event, while SetSelection and
 * SetItems change only the shown text.
 */
#include "views/VirtualChoice.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <algorithm>

namespace {

constexpr int kListRowsShown = 16;

// The open list: as many rows as there are items, of which wx draws only
// the visible ones.
class VirtualChoicePopup : public wxVListBox, public wxComboPopup {
 public:
  explicit VirtualChoicePopup(VirtualChoice* choice) : choice(choice) {}

  bool Create(wxWindow* parent) override {
    if (!wxVListBox::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE)) return false;
    Bind(wxEVT_MOTION, &VirtualChoicePopup::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &VirtualChoicePopup::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &VirtualChoicePopup::OnKeyDown, this);
    return true;
  }
  // The list's window is made when it first opens.
  bool LazyCreate() override { return true; }
  wxWindow* GetControl() override { return this; }
  void SetStringValue(const wxString&) override {}
  wxString GetStringValue() const override { return choice->GetString(unsigned(std::max(choice->GetSelection(), 0))); }

  void OnPopup() override {
    // Set on every opening because SetItems may have replaced the items while the list was closed.
    SetItemCount(choice->GetCount());
    const int selected = choice->GetSelection();
    wxVListBox::SetSelection(selected);
    if (selected >= 0) ScrollToRow(size_t(selected));
  }

  wxSize GetAdjustedSize(int minWidth, int, int maxHeight) override {
    // At least one row and at most 16: with 40 items and rows 20 pixels high, the list is 16 * 20
    // + 4 = 324 pixels, unless maxHeight is smaller.
    const int rows = std::clamp(int(choice->GetCount()), 1, kListRowsShown);
    return wxSize(minWidth, std::min(maxHeight, rows * RowHeight() + 4));
  }

  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsSelected(n) ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                       : GetForegroundColour());
    dc.DrawText(choice->GetString(unsigned(n)), rect.x + 3, rect.y + 1);
  }
  wxCoord OnMeasureItem(size_t) const override { return RowHeight(); }

 private:
  int RowHeight() const { return GetCharHeight() + 4; }

  // Hovering moves only the list's highlight; the choice's own selection changes only on a release
  // or Enter.
  void OnMotion(wxMouseEvent& event) {
    const int row = VirtualHitTest(event.GetY());
    if (row != wxNOT_FOUND) wxVListBox::SetSelection(row);
    event.Skip();
  }
  void OnLeftUp(wxMouseEvent& event) {
    const int row = VirtualHitTest(event.GetY());
    // Dismissed before Pick, so the choice event's handler runs with the list already closed.
    Dismiss();
    if (row != wxNOT_FOUND) choice->Pick(row);
    event.Skip();
  }
  void OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
      const int row = wxVListBox::GetSelection();
      Dismiss();
      if (row != wxNOT_FOUND) choice->Pick(row);
      return;
    }
    event.Skip();
  }

  VirtualChoice* choice;
};

}  // namespace

VirtualChoice::VirtualChoice(wxWindow* parent, wxWindowID id, const wxSize& size)
    : wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, wxCB_READONLY) {
  // The combo refocuses itself on idle events.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  SetPopupControl(new VirtualChoicePopup(this));
}

void VirtualChoice::SetItems(std::vector<wxString> texts) {
  items = std::move(texts);
  selection = wxNOT_FOUND;
  SetText(wxEmptyString);
}

void VirtualChoice::SetSelection(int index) {
  // Any index out of range, -1 included, becomes none and clears the shown text.
  selection = index >= 0 && size_t(index) < items.size() ? index : wxNOT_FOUND;
  SetText(selection >= 0 ? items[size_t(selection)] : wxString());
}

void VirtualChoice::Pick(int index) {
  SetSelection(index);
  // The event carries the index after SetSelection's range check, so an out-of-range pick sends
  // -1.
  wxCommandEvent event(wxEVT_CHOICE, GetId());
  event.SetEventObject(this);
  event.SetInt(selection);
  event.SetString(GetValue());
  ProcessWindowEvent(event);
}
