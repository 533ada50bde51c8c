/*
 * Builds the shared controls of the service pages into a page panel's vertical sizer. Each call
 * creates a control whose parent is the page, adds it to a new horizontal row or straight to the
 * column, and returns the raw pointer so that the page can bind its handlers. The free helpers
 * attach key-release filtering and UTF-8 byte fitting to text fields. The panel must already have
 * a wxBoxSizer, since the constructor casts GetSizer to one without checking.
 */
#include "prefs/pages/ServicePageRows.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "common/FieldFilter.h"
#include "common/Look.h"
#include "common/ModelText.h"

ServicePageRows::ServicePageRows(krtPanel* page, Images images)
    : page(page), column(static_cast<wxBoxSizer*>(page->GetSizer())), images(images) {}

wxBoxSizer* ServicePageRows::NewRow() {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The column sizer takes ownership of the row; the caller fills it through the returned pointer.
  column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  return row;
}

krtStaticText* ServicePageRows::Label(wxBoxSizer* row, const wxString& text, int width) {
  auto* label = new krtStaticText(page, wxID_STATIC, text, wxDefaultPosition, wxSize(width, -1), 0, "staticText");
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return label;
}

krtTextCtrl* ServicePageRows::Field(wxBoxSizer* row, wxWindowID id, unsigned long maxLength, long style, int height) {
  auto* field = new krtTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxSize(200, height), style,
                                wxDefaultValidator, "text");
  field->SetForegroundColour(LookFrameBlue());
  // A maxLength of 0 leaves the length unlimited. SetMaxLength counts characters, not bytes, which
  // is why FitWhileTyped exists.
  if (maxLength > 0) field->SetMaxLength(maxLength);
  row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  return field;
}

krtTextCtrl* ServicePageRows::LabelledField(const wxString& text, wxWindowID id, unsigned long maxLength,
                                            krtStaticText** label, long style, int height) {
  wxBoxSizer* row = NewRow();
  *label = Label(row, text);
  return Field(row, id, maxLength, style, height);
}

krtCheckBox* ServicePageRows::Check(wxWindowID id, const wxString& text, bool holdHeight) {
  wxBoxSizer* row = NewRow();
  auto* box = new krtCheckBox(page, id, text, wxDefaultPosition, wxSize(410, -1), 0, wxDefaultValidator, "checkBox");
  row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // A spacer 0 wide and 33 high holds the row's height.
  if (holdHeight) row->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);
  return box;
}

void ServicePageRows::Separator() {
  column->Add(new wxStaticLine(page, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
              wxEXPAND | wxALL, 5);
}

krtModernButton* ServicePageRows::ImageButton(wxSizer* into, wxWindowID id, const char* image, const wxString& tip,
                                              int align) {
  auto* button = new krtModernButton(page, id, images(image), wxDefaultPosition, wxSize(32, 32), 0, "modernButton");
  // The constructor gets one bitmap; this call adds the button's other images for the same name.
  KRTSetButtonImages(*button, image);
  if (!tip.empty()) button->SetToolTip(tip);
  into->Add(button, 0, align | wxALL, 3);
  return button;
}

krtListCtrl* ServicePageRows::List(wxBoxSizer* row, wxWindowID id) {
  auto* list = new krtListCtrl(page, id, wxDefaultPosition, wxSize(-1, 150),
                               wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE, wxDefaultValidator, "listCtrl");
  list->SetFont(LookFont(9));
  list->SetForegroundColour(LookFrameBlue());
  row->Add(list, 1, wxEXPAND | wxALL, 5);
  return list;
}

// The space goes into the column, under the rows, not into a row.
void ServicePageRows::Space(int width, int height) { column->Add(width, height, 0, 0, 0); }

std::string Utf8Of(const wxTextCtrl& field) { return field.GetValue().utf8_string(); }

void FilterWhileTyped(krtTextCtrl& field, InputFilter filter) {
  field.Bind(wxEVT_KEY_UP, [filter](wxKeyEvent& event) { FilterKeyUp(event, filter, FilterWrite::Always); });
}

void FitWhileTyped(krtTextCtrl& field, size_t bytes) {
  field.Bind(wxEVT_TEXT, [&field, bytes](wxCommandEvent& event) {
    // ToModelText cuts the text to `bytes`; converting it back and comparing shows whether
    // anything was cut.
    const wxString fitted = wxString::FromUTF8(ToModelText(field.GetValue(), bytes));
    if (fitted != field.GetValue()) {
      // ChangeValue raises no second wxEVT_TEXT for the fitted text, and the cursor is then put
      // back at the end.
      field.ChangeValue(fitted);
      field.SetInsertionPointEnd();
    }
    // Skip lets the field's other wxEVT_TEXT handlers, such as a page's handler that writes the
    // copy, run as well.
    event.Skip();
  });
}
