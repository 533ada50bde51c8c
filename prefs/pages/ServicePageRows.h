#pragma once
// The rows the pages of the service preferences are made of, one look for
// all five: a label and a field side by side, check boxes, separators, the
// image buttons and the report lists; and how their text fields filter and
// cut what is typed.
#include <cstddef>
#include <string>

#include <wx/bitmap.h>
#include <wx/string.h>

#include "common/InputFilter.h"

class krtCheckBox;
class krtListCtrl;
class krtModernButton;
class krtPanel;
class krtStaticText;
class krtTextCtrl;
class wxBoxSizer;
class wxSizer;
class wxTextCtrl;

// The images of the pages' image buttons, which the dialog lists as its own.
constexpr char kPlusImage[] = "krtlib/graphics/buttons/button_plus.xpm";
constexpr char kEditImage[] = "krtlib/graphics/buttons/button_edit.xpm";
constexpr char kDeleteImage[] = "krtlib/graphics/buttons/button_delete.xpm";
constexpr char kLoadImage[] = "krtlib/graphics/buttons/button_load.xpm";
constexpr char kExportImage[] = "krtlib/graphics/buttons/button_save.xpm";

class ServicePageRows {
 public:
  // The dialog's compiled-in images by name (its GetBitmapResource).
  using Images = wxBitmap (*)(const wxString& name);

  // Rows of `page`, one under the other in its vertical sizer.
  ServicePageRows(krtPanel* page, Images images);

  krtPanel* Page() const { return page; }
  wxBoxSizer* NewRow();
  krtStaticText* Label(wxBoxSizer* row, const wxString& text, int width = 200);
  krtTextCtrl* Field(wxBoxSizer* row, wxWindowID id, unsigned long maxLength, long style = 0, int height = 27);
  // A label and a field on a row of their own.
  krtTextCtrl* LabelledField(const wxString& text, wxWindowID id, unsigned long maxLength, krtStaticText** label,
                             long style = 0, int height = 27);
  // A check box 410 wide; `holdHeight` keeps its row 33 pixels high.
  krtCheckBox* Check(wxWindowID id, const wxString& text, bool holdHeight = false);
  void Separator();
  // An image button 32 x 32 with all four of its images.
  krtModernButton* ImageButton(wxSizer* into, wxWindowID id, const char* image, const wxString& tip, int align);
  krtListCtrl* List(wxBoxSizer* row, wxWindowID id);
  // Empty room under the rows.
  void Space(int width, int height);

 private:
  krtPanel* const page;
  wxBoxSizer* const column;
  const Images images;
};

// A field's text as UTF-8.
std::string Utf8Of(const wxTextCtrl& field);

// Takes out what `filter` does not allow once the key is released.
void FilterWhileTyped(krtTextCtrl& field, InputFilter filter);

// A field that fills a record field of `bytes`: the toolkit counts
// characters, so a longer UTF-8 text is cut while it is typed.
void FitWhileTyped(krtTextCtrl& field, size_t bytes);
