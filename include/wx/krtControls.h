#pragma once
// The thin controls of the kit. Each takes its toolkit control's own
// constructor arguments. Most never erase their background before painting;
// the double buffering that other platforms add through a window style is what
// GTK3 does for every window anyway.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Declares a control whose background is never erased before it paints.
#define KRT_DECLARE_UNERASED_CONTROL(Class, Base) \
  class Class : public Base {                     \
   public:                                        \
    using Base::Base;                             \
                                                  \
   private:                                       \
    void OnEraseBackground(wxEraseEvent&) {}      \
    wxDECLARE_EVENT_TABLE();                      \
  }

// A control with text that looks disabled while it is. GTK draws a text
// colour the window set in every state, the insensitive one included: the
// colour is put aside while the control is disabled, so that the toolkit's
// own disabled look shows, and given back once it is enabled again.
template <class Base>
class krtDisabledLook : public Base {
 public:
  using Base::Base;

  bool Enable(bool enable = true) override {
    const wxColour shown = this->UseForegroundColour() ? this->GetForegroundColour() : wxColour();
    if (!Base::Enable(enable)) return false;
    if (enable) {
      if (aside.IsOk()) Base::SetForegroundColour(aside);
      aside = wxColour();
    } else {
      aside = shown;
      Base::SetForegroundColour(wxNullColour);
    }
    return true;
  }

  // While disabled, a new colour waits until the control is enabled.
  bool SetForegroundColour(const wxColour& colour) override {
    if (this->IsThisEnabled()) return Base::SetForegroundColour(colour);
    aside = colour;
    return true;
  }

 private:
  wxColour aside;
};

using krtButtonBase = krtDisabledLook<wxButton>;
using krtChoiceBase = krtDisabledLook<wxChoice>;
using krtTextCtrlBase = krtDisabledLook<wxTextCtrl>;
using krtStaticTextBase = krtDisabledLook<wxStaticText>;

KRT_DECLARE_UNERASED_CONTROL(krtButton, krtButtonBase);
KRT_DECLARE_UNERASED_CONTROL(krtChoice, krtChoiceBase);
KRT_DECLARE_UNERASED_CONTROL(krtTextCtrl, krtTextCtrlBase);
// A static text whose best size always holds its label in its own font.
// GTK3 measures a label with the font it had before SetFont until the window
// has been drawn again, so a text made with a larger font in a window that is
// already shown (an overview row, a service page) came out cut ("localhos").
// wx measures the text with the font itself; GTK's label needs one pixel more
// across than that extent.
class krtStaticText : public krtStaticTextBase {
 public:
  using krtStaticTextBase::krtStaticTextBase;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnEraseBackground(wxEraseEvent&) {}
  wxDECLARE_EVENT_TABLE();
};

KRT_DECLARE_UNERASED_CONTROL(krtStaticBitmap, wxStaticBitmap);
KRT_DECLARE_UNERASED_CONTROL(krtGrid, wxGrid);

// A borderless image button of the kit (the service rows draw their menu
// image themselves).
class krtBitmapButton : public wxBitmapButton {
 public:
  using wxBitmapButton::wxBitmapButton;

 protected:
  virtual void OnEraseBackground(wxEraseEvent&) {}

 private:
  wxDECLARE_EVENT_TABLE();
};

// Setting the value from code raises no event (as wxCheckBox::SetValue).
class krtCheckBox : public krtDisabledLook<wxCheckBox> {
 public:
  using krtDisabledLook<wxCheckBox>::krtDisabledLook;
};

// A number field with arrows.
class krtSpinCtrl : public krtDisabledLook<wxSpinCtrl> {
 public:
  using krtDisabledLook<wxSpinCtrl>::krtDisabledLook;
};

class krtListBox : public wxListBox {
 public:
  using wxListBox::wxListBox;
};

// A plain panel: the base of every page and part panel.
class krtPanel : public wxPanel {
 public:
  using wxPanel::wxPanel;
};

class krtScrolledWindow : public wxScrolledWindow {
 public:
  using wxScrolledWindow::wxScrolledWindow;
};
