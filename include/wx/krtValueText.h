#pragma once
// A text that changes while its window is open (a runtime, a counter, a
// status value): drawn by the kit itself at the size its layout gives it. A
// new text repaints the text's own rectangle only; unlike a toolkit label it
// is never measured again and never makes the toolkit lay out its window,
// which a label changed every second does on every change. With
// wxST_ELLIPSIZE_END a text wider than its room ends with an ellipsis and is
// whole in the tooltip (such a text is measured on every change).
// The generic label needs its base declared first (files compiled in groups
// may not have it yet).
#include <wx/stattext.h>

#include <wx/generic/stattextg.h>

class krtValueText : public wxGenericStaticText {
 public:
  // As a static text's arguments; wxST_NO_AUTORESIZE is always added.
  krtValueText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "staticText");

  // Shows `text` as it is (no mnemonics); nothing when it is what it shows.
  void SetLabelText(const wxString& text) override;
  // True when the text is cut to its room (wxST_ELLIPSIZE_END only).
  bool IsCut() const;
  // The parent's font and colours: asking the toolkit for a label's own
  // (which every paint does for a colour not set) builds a toolkit widget.
  wxVisualAttributes GetDefaultAttributes() const override;
  // The text is drawn here, with the font and colour the window keeps: the
  // toolkit is not given them. wxGTK would give the widget a style provider
  // of its own for them, and each such widget's teardown scans those of
  // all the others (a list of a thousand services took many seconds to
  // close). A colour or font the parent has is taken through
  // GetDefaultAttributes, not copied onto the text.
  bool SetFont(const wxFont& font) override;
  bool SetForegroundColour(const wxColour& colour) override;
  void InheritAttributes() override {}

 protected:
  // A new room may cut the text, or hold it whole again.
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  void ShowCutTextInTip();
  void OnEraseBackground(wxEraseEvent&) {}
  // Draws as the toolkit's generic label does, but measures a one-line text
  // once (not three times) and a left, top aligned one not at all: a text
  // that changes every second is drawn every second.
  void OnPaint(wxPaintEvent&);
  void DrawText(wxDC& dc, const wxRect& rect) const;
  wxDECLARE_EVENT_TABLE();
};
