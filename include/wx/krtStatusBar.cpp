#include "wx/krtStatusBar.h"

#include <wx/control.h>

#include "wx/krtControls.h"

namespace {

bool IsTextField(int field) { return field >= 0 && field < krtStatusBar::kTextFields; }

}  // namespace

krtStatusBar::krtStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name) {
  SetForegroundColour(*wxWHITE);
}

void krtStatusBar::SetText(const wxString& text, int field) {
  if (!IsTextField(field)) return;
  krtStaticText*& slot = texts[field];
  if (slot != nullptr) {
    if (slot->GetLabelText() == text) return;
    slot->Hide();
    slot->Destroy();
    slot = nullptr;
  }
  SetForegroundColour(*wxWHITE);
  // The text is shown as it is: an "&" in a user name is no mnemonic.
  slot = new krtStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(text), wxPoint(10 + 300 * field, 5),
                           wxDefaultSize, 0, "staticText");
  slot->Show();
}

wxString krtStatusBar::GetText(int field) const {
  krtStaticText* text = GetTextWindow(field);
  return text != nullptr ? text->GetLabelText() : wxString();
}

krtStaticText* krtStatusBar::GetTextWindow(int field) const { return IsTextField(field) ? texts[field] : nullptr; }
