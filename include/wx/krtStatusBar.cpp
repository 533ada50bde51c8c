#include "wx/krtStatusBar.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dcclient.h>

#include "wx/krtValueText.h"

namespace {

bool IsTextField(int field) { return field >= 0 && field < krtStatusBar::kTextFields; }

constexpr int kFieldStep = 300;
constexpr int kFieldGap = 10;

}  // namespace

krtStatusBar::krtStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name) {
  Create(parent, id, style, name);
}

bool krtStatusBar::Create(wxWindow* parent, wxWindowID id, long style, const wxString& name) {
  if (!wxStatusBar::Create(parent, id, style, name)) return false;
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    SizeTexts();
    event.Skip();
  });
  Bind(wxEVT_PAINT, &krtStatusBar::OnPaint, this);
  return true;
}

// The bar is drawn again under its value text whenever that text changes
// (every half second on the Main page). The toolkit's own paint of a bar sets
// up a drawing context and measures its font only to find that no field has a
// text of its own: the fields' texts are the value texts, which draw
// themselves. Only a text given to a field the toolkit's way is its to draw.
void krtStatusBar::OnPaint(wxPaintEvent& event) {
  for (int field = 0; field < GetFieldsCount(); ++field) {
    if (!GetStatusText(field).empty()) {
      event.Skip();
      return;
    }
  }
  wxPaintDC dc(this);
}

void krtStatusBar::SetText(const wxString& text, int field) {
  if (!IsTextField(field)) return;
  // The text is shown as it is: an "&" in a user name is no mnemonic.
  const wxString label = wxControl::EscapeMnemonics(text);
  krtValueText*& slot = texts[field];
  if (slot != nullptr) {
    if (slot->GetLabel() != label) slot->SetLabel(label);
    return;
  }
  // The texts take the colour that the bar's maker gave it.
  if (UseForegroundColour()) SetForegroundColour(GetForegroundColour());
  // One label per field for the bar's life, of a fixed size: a text that
  // changes every second then neither builds a window nor makes the toolkit
  // measure the label and lay out the window again.
  slot = new krtValueText(this, wxID_ANY, label, wxPoint(kFieldGap + kFieldStep * field, 5));
  SizeTexts();
  slot->Show();
}

void krtStatusBar::SizeTexts() {
  for (int field = 0; field < kTextFields; ++field) {
    krtValueText* text = texts[field];
    if (text == nullptr) continue;
    // A field reaches the next field that has a text, or the bar's end.
    int end = GetClientSize().x - kFieldGap;
    for (int next = field + 1; next < kTextFields; ++next)
      if (texts[next] != nullptr) {
        end = kFieldStep * next;
        break;
      }
    const wxPoint at = text->GetPosition();
    const wxSize size(std::max(end - at.x, kFieldStep - kFieldGap), text->GetCharHeight() + 4);
    if (text->GetSize() != size) text->SetSize(size);
  }
}

wxString krtStatusBar::GetText(int field) const {
  krtValueText* text = GetTextWindow(field);
  return text != nullptr ? text->GetLabelText() : wxString();
}

krtValueText* krtStatusBar::GetTextWindow(int field) const { return IsTextField(field) ? texts[field] : nullptr; }
