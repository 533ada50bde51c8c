#pragma once
// Builds the rows of an editor page the one way every page lays them out: a
// horizontal sizer per row, 200-pixel labels with the static id, 200 x 27
// inputs in the page's text colour, check-box rows kept 33 pixels high.
// Every label, item and check-box text passes through the translation.
#include <functional>
#include <initializer_list>

#include <wx/gdicmn.h>

class EditorImages;
class krtModernButton;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class PageRowBuilder {
 public:
  // `onText` sees every text field as it is made (the page binds its
  // key-up filter); image buttons take their images from `images`, which
  // dresses them once the page is built (none: a builder without images).
  PageRowBuilder(wxWindow* panel, wxBoxSizer* pageSizer, std::function<void(wxTextCtrl*)> onText, EditorImages* images);

  // A new row at the bottom of the page, with `border` pixels left and
  // right; a row of proportion 1 takes the height the page has to spare.
  wxBoxSizer* Row(int border = 5, int proportion = 0);
  // A column of alternative fields in `row`, one of them shown at a time.
  wxBoxSizer* Column(wxSizer* row);

  wxStaticText* Label(wxSizer* row, const char* text, int width = 200);
  // A unit ("sec") or a narrow text between two fields ("to"): no border.
  wxStaticText* Unit(wxSizer* row, const char* text, int width = -1);
  wxTextCtrl* Text(wxSizer* row, int id, const wxSize& size = wxSize(200, 27), long style = 0);
  // A read-only display without border that reads like a label, alone in
  // its row or in a column.
  wxTextCtrl* Display(wxSizer* row, int id, int maxLength);
  wxTextCtrl* ColumnDisplay(wxSizer* column, int id, int maxLength);
  wxChoice* Choice(wxSizer* row, int id, std::initializer_list<const char*> items);
  wxCheckBox* CheckBox(wxSizer* row, int id, const char* text);
  // A stretching gap, then the page's Reset image at the row's right end.
  krtModernButton* ResetButton(wxSizer* row);
  // An image that acts as a button, 32 x 32 with its tooltip: made and added
  // to `row`, or only made (its place is the caller's).
  krtModernButton* ImageButton(wxSizer* row, int id, const char* image, const char* tooltip);
  krtModernButton* NewImageButton(int id, const char* image, const char* tooltip);
  // A gap that takes the width the row has to spare.
  void Gap(wxSizer* row);
  // The gap that gives a row without an input box the height of one.
  void Strut(wxSizer* row, int width);
  void Separator();

  // Inputs placed in a column: stretched (first address, DSCP) or centred
  // (the computed displays, the gateway address).
  enum class Fit { Stretch, Centre };
  wxTextCtrl* ColumnText(wxSizer* column, int id, Fit fit);
  wxChoice* ColumnChoice(wxSizer* column, int id, std::initializer_list<const char*> items);

  wxWindow* Panel() const { return panel; }
  // The sizer the rows go into, for blocks of rows the rules show as wholes.
  wxBoxSizer* Sizer() const { return pageSizer; }

 private:
  wxTextCtrl* NewText(int id, long style, const wxSize& size);
  wxTextCtrl* NewDisplay(int id, int maxLength);
  wxChoice* NewChoice(int id, std::initializer_list<const char*> items);

  wxStaticText* NewLabel(const char* text, int width);

  wxWindow* panel;
  wxBoxSizer* pageSizer;
  // Every one-line text of a page is as high as the first: measuring it once
  // spares the toolkit a text layout per label.
  int textHeight = -1;
  std::function<void(wxTextCtrl*)> onText;
  EditorImages* images;
};
