#pragma once
#include <wx/statusbr.h>

class krtValueText;

// A status bar that shows the texts of fields 0 and 1 as value texts in its
// own text colour (which its maker gives it), at x = 10 and x = 310. Each field keeps one label of a fixed size whose
// text is set only when it changes, so that the main window's refresh every
// 250 ms neither rebuilds the bar nor lays it out again.
class krtStatusBar : public wxStatusBar {
 public:
  static const int kTextFields = 2;

  // In two steps, a bar takes its colours and font before it exists.
  krtStatusBar() = default;
  krtStatusBar(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxSTB_DEFAULT_STYLE,
               const wxString& name = wxStatusBarNameStr);
  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxSTB_DEFAULT_STYLE,
              const wxString& name = wxStatusBarNameStr);

  bool ShouldInheritColours() const override { return false; }

  // Shows text in field 0 or 1; other fields carry no text.
  virtual void SetText(const wxString& text, int field);
  // The text of field 0 or 1; empty when it has none.
  virtual wxString GetText(int field) const;
  // The static text that shows the field, for tests and layout; may be null.
  krtValueText* GetTextWindow(int field) const;

 private:
  void SizeTexts();
  void OnPaint(wxPaintEvent& event);

  krtValueText* texts[kTextFields] = {nullptr, nullptr};
};
