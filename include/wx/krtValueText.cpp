#include "wx/krtValueText.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(krtValueText, wxGenericStaticText)
  EVT_ERASE_BACKGROUND(krtValueText::OnEraseBackground)
wxEND_EVENT_TABLE()

krtValueText::krtValueText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxGenericStaticText() {
  // Made in two steps so that the creation calls this class's own
  // InheritAttributes, not the base's.
  Create(parent, id, label, pos, size, style | wxST_NO_AUTORESIZE, name);
  // Bound after the generic label's own handler, so called before it; it
  // does not pass the event on.
  Bind(wxEVT_PAINT, &krtValueText::OnPaint, this);
}

void krtValueText::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxRect rect = GetClientRect();
  if (!IsEnabled()) {
    // The generic label's disabled look: a light shadow under a dark text.
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    wxRect shadow = rect;
    shadow.Offset(1, 1);
    DrawText(dc, shadow);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
  }
  DrawText(dc, rect);
}

void krtValueText::DrawText(wxDC& dc, const wxRect& rect) const {
  const wxString text = WXGetVisibleLabel();
  const int alignment = GetAlignment();
  // Several lines or a mnemonic: as the generic label draws them.
  if (text.find('\n') != wxString::npos || GetLabel().find('&') != wxString::npos) {
    dc.DrawLabel(text, rect, alignment, FindAccelIndex(GetLabel()));
    return;
  }
  if (text.empty()) return;
  const bool left = (alignment & (wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL)) == 0;
  const bool top = (alignment & (wxALIGN_BOTTOM | wxALIGN_CENTRE_VERTICAL)) == 0;
  if (left && top) {
    dc.DrawText(text, rect.GetLeft(), rect.GetTop());
    return;
  }
  // The places the generic label's wxDC::DrawLabel gives one line.
  const wxSize size = dc.GetTextExtent(text);
  int x = rect.GetLeft(), y = rect.GetTop();
  if (alignment & wxALIGN_RIGHT)
    x = rect.GetRight() - size.x;
  else if (alignment & wxALIGN_CENTRE_HORIZONTAL)
    x = (rect.GetLeft() + rect.GetRight() + 1 - size.x) / 2;
  if (alignment & wxALIGN_BOTTOM)
    y = rect.GetBottom() - size.y;
  else if (alignment & wxALIGN_CENTRE_VERTICAL)
    y = (rect.GetTop() + rect.GetBottom() + 1 - size.y) / 2;
  dc.DrawText(text, x, y);
}

wxVisualAttributes krtValueText::GetDefaultAttributes() const {
  wxVisualAttributes attributes;
  const wxWindow* parent = GetParent();
  attributes.font = parent->GetFont();
  attributes.colFg = parent->GetForegroundColour();
  attributes.colBg = parent->GetBackgroundColour();
  return attributes;
}

bool krtValueText::SetFont(const wxFont& font) {
  if (!wxWindowBase::SetFont(font)) return false;
  InvalidateBestSize();
  // A text cut to its room is cut again in the new font.
  UpdateLabel();
  ShowCutTextInTip();
  Refresh();
  return true;
}

bool krtValueText::SetForegroundColour(const wxColour& colour) {
  if (!wxWindowBase::SetForegroundColour(colour)) return false;
  Refresh();
  return true;
}

void krtValueText::SetLabelText(const wxString& text) {
  const wxString label = wxControl::EscapeMnemonics(text);
  if (label == GetLabel()) return;
  SetLabel(label);
  ShowCutTextInTip();
}

// The generic label ellipsizes what it shows to its room on every new text
// and size.
bool krtValueText::IsCut() const { return IsEllipsized() && WXGetVisibleLabel() != GetLabelText(); }

void krtValueText::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  wxGenericStaticText::DoSetSize(x, y, width, height, sizeFlags);
  ShowCutTextInTip();
}

void krtValueText::ShowCutTextInTip() {
  if (!IsEllipsized()) return;
  const wxString tip = IsCut() ? GetLabelText() : wxString();
  if (GetToolTipText() != tip) SetToolTip(tip);
}
