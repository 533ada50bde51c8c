/*
 * Builds the rows of an editor page as horizontal sizers stacked in the page's sizer. It creates
 * the toolkit's labels, texts, read-only displays, choices, check boxes and image buttons on one
 * panel. Each row method makes its control through the matching New method, then adds it with that
 * kind's border and alignment; the Column methods add to a vertical sizer inside a row instead.
 * Texts and displays are passed to onText when one is given, and image buttons are registered with
 * images when it is given.
 */
#include "editor/PageRowBuilder.h"

#include <wx/arrstr.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "editor/EditorImages.h"

namespace {

constexpr const char* kResetImage = "krtlib/graphics/buttons/button_reset.xpm";

// A computed display: the mouse may still select its text to copy it, but
// Tab passes it by, as it passes a label.
class DisplayText : public krtTextCtrl {
 public:
  using krtTextCtrl::krtTextCtrl;
  bool AcceptsFocusFromKeyboard() const override { return false; }
};

// A text broken at spaces into lines no wider than `width` in the window's font.
wxString LinesOfWidth(wxWindow& window, const wxString& text, int width) {
  class Lines : public wxTextWrapper {
   public:
    wxString text;

   protected:
    // The wrapper calls these for each line and between lines, so `text` collects the lines joined
    // by line breaks.
    void OnOutputLine(const wxString& line) override { text += line; }
    void OnNewLine() override { text += '\n'; }
  } lines;
  lines.Wrap(&window, text, width);
  return lines.text;
}

}  // namespace

PageRowBuilder::PageRowBuilder(wxWindow* panel, wxBoxSizer* pageSizer, std::function<void(wxTextCtrl*)> onText,
                               EditorImages* images)
    : panel(panel), pageSizer(pageSizer), onText(std::move(onText)), images(images) {}

wxBoxSizer* PageRowBuilder::Row(int border, int proportion) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // A row takes the whole width, with borders on the left and right only.
  pageSizer->Add(row, proportion, wxEXPAND | wxLEFT | wxRIGHT, border);
  return row;
}

wxBoxSizer* PageRowBuilder::Column(wxSizer* row) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // The column does not stretch and is centred in its row's height.
  row->Add(column, 0, wxALIGN_CENTER_VERTICAL, 5);
  return column;
}

wxStaticText* PageRowBuilder::NewLabel(const char* text, int width) {
  // A text without a width of its own is measured whole, once; a label of
  // a given size is never measured (the toolkit's resizing to the text
  // would measure it while it is made).
  const int height = width > 0 ? textHeight : -1;
  auto* label = new krtStaticText(panel, wxID_STATIC, wxGetTranslation(text), wxDefaultPosition, wxSize(width, height),
                                 wxST_NO_AUTORESIZE);
  // While textHeight is below zero, fixed-width labels also get the default height -1; the first
  // label made then sets it for all later ones.
  if (textHeight < 0) textHeight = label->GetSize().y;
  return label;
}

wxStaticText* PageRowBuilder::Label(wxSizer* row, const char* text, int width) {
  wxStaticText* label = NewLabel(text, width);
  row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return label;
}

wxStaticText* PageRowBuilder::Unit(wxSizer* row, const char* text, int width) {
  wxStaticText* unit = NewLabel(text, width);
  // Unlike Label, the unit gets no border, because no side is named in the flags, so it sits right
  // after its field.
  row->Add(unit, 0, wxALIGN_CENTER_VERTICAL, 5);
  return unit;
}

wxTextCtrl* PageRowBuilder::NewText(int id, long style, const wxSize& size) {
  auto* text = new krtTextCtrl(panel, id, wxEmptyString, wxDefaultPosition, size, style);
  text->SetForegroundColour(LookFrameBlue());
  // onText sees each text after its colour is set and before it is added to a sizer.
  if (onText) onText(text);
  return text;
}

wxTextCtrl* PageRowBuilder::Text(wxSizer* row, int id, const wxSize& size, long style) {
  wxTextCtrl* text = NewText(id, style, size);
  row->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  return text;
}

wxTextCtrl* PageRowBuilder::NewDisplay(int id, int maxLength) {
  wxTextCtrl* display =
      new DisplayText(panel, id, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY | wxBORDER_NONE);
  display->SetForegroundColour(LookFrameBlue());
  if (onText) onText(display);
  // The background is set after onText, so this white replaces any background the callback sets.
  display->SetBackgroundColour(LookPageWhite());
  display->SetMaxLength(maxLength);
  return display;
}

wxTextCtrl* PageRowBuilder::Display(wxSizer* row, int id, int maxLength) {
  wxTextCtrl* display = NewDisplay(id, maxLength);
  row->Add(display, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  return display;
}

wxTextCtrl* PageRowBuilder::ColumnDisplay(wxSizer* column, int id, int maxLength) {
  wxTextCtrl* display = NewDisplay(id, maxLength);
  column->Add(display, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
  return display;
}

wxTextCtrl* PageRowBuilder::ColumnText(wxSizer* column, int id, Fit fit) {
  wxTextCtrl* text = NewText(id, 0, wxSize(200, 27));
  // Stretch fills the column's width; otherwise the text keeps its 200 pixels, centred.
  column->Add(text, 0, wxALL | (fit == Fit::Stretch ? int(wxEXPAND) : int(wxALIGN_CENTER_HORIZONTAL)), 3);
  return text;
}

wxChoice* PageRowBuilder::NewChoice(int id, std::initializer_list<const char*> items) {
  wxArrayString texts;
  for (const char* item : items) texts.Add(wxGetTranslation(item));
  // Items are translated in the order given, so item indices follow that order.
  auto* choice = new krtChoice(panel, id, wxDefaultPosition, wxSize(200, 27), texts);
  choice->SetForegroundColour(LookFrameBlue());
  return choice;
}

wxChoice* PageRowBuilder::Choice(wxSizer* row, int id, std::initializer_list<const char*> items) {
  wxChoice* choice = NewChoice(id, items);
  row->Add(choice, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  return choice;
}

wxChoice* PageRowBuilder::ColumnChoice(wxSizer* column, int id, std::initializer_list<const char*> items) {
  wxChoice* choice = NewChoice(id, items);
  column->Add(choice, 0, wxEXPAND | wxALL, 3);
  return choice;
}

wxCheckBox* PageRowBuilder::CheckBox(wxSizer* row, int id, const char* text) {
  const int width = 410;
  auto* box = new krtCheckBox(panel, id, wxGetTranslation(text), wxDefaultPosition, wxSize(width, -1));
  // A text longer than the box's width is broken into lines that fit it,
  // and the box is as high as they need, instead of being cut off.
  const int textRoom = width - (box->GetBestSize().x - box->GetTextExtent(box->GetLabel()).x);
  // Only a label that is too wide is wrapped; SetInitialSize with height -1 then lets the box take
  // the height of the wrapped lines.
  if (box->GetBestSize().x > width) {
    box->SetLabel(LinesOfWidth(*box, box->GetLabel(), textRoom));
    box->SetInitialSize(wxSize(width, -1));
  }
  row->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  // A zero-width strut keeps the row at least 33 pixels high.
  Strut(row, 0);
  return box;
}

krtModernButton* PageRowBuilder::ResetButton(wxSizer* row) {
  // The stretching gap comes first and pushes the reset button to the row's right end.
  Gap(row);
  return ImageButton(row, wxID_STATIC, kResetImage, "Reset");
}

krtModernButton* PageRowBuilder::NewImageButton(int id, const char* image, const char* tooltip) {
  auto* button = new krtModernButton(panel, id, EditorImages::Lookup(image), wxDefaultPosition, wxSize(32, 32));
  button->SetToolTip(wxGetTranslation(tooltip));
  if (images) images->Remember(*button, image);
  return button;
}

krtModernButton* PageRowBuilder::ImageButton(wxSizer* row, int id, const char* image, const char* tooltip) {
  krtModernButton* button = NewImageButton(id, image, tooltip);
  row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  return button;
}

// An empty spacer of proportion 1 takes all of the row's spare width.
void PageRowBuilder::Gap(wxSizer* row) { row->Add(0, 0, 1, wxALIGN_CENTER_VERTICAL, 5); }

void PageRowBuilder::Strut(wxSizer* row, int width) { row->Add(width, 33, 0, wxALIGN_CENTER_VERTICAL, 0); }

void PageRowBuilder::Separator() {
  // A full-width horizontal line under the rows so far, with a 5-pixel border on every side.
  pageSizer->Add(new wxStaticLine(panel, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                 wxEXPAND | wxALL, 5);
}
