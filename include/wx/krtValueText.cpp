#include "wx/krtValueText.h"

#include <wx/control.h>

wxBEGIN_EVENT_TABLE(krtValueText, wxGenericStaticText)
  EVT_ERASE_BACKGROUND(krtValueText::OnEraseBackground)
wxEND_EVENT_TABLE()

krtValueText::krtValueText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxGenericStaticText(parent, id, label, pos, size, style | wxST_NO_AUTORESIZE, name) {}

wxVisualAttributes krtValueText::GetDefaultAttributes() const {
  wxVisualAttributes attributes;
  const wxWindow* parent = GetParent();
  attributes.font = parent->GetFont();
  attributes.colFg = parent->GetForegroundColour();
  attributes.colBg = parent->GetBackgroundColour();
  return attributes;
}

void krtValueText::SetLabelText(const wxString& text) {
  const wxString label = wxControl::EscapeMnemonics(text);
  if (label != GetLabel()) SetLabel(label);
}
