#include "common/Look.h"
#include "prefs/KRTRCRemoteControlPreferencesDialog.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>

bool KRTRCRemoteControlPreferencesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style,
                                                 const wxString& name) {
  return wxDialog::Create(parent, id, title, position, size, style, name);
}

void KRTRCRemoteControlPreferencesDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  cancelButton = new krtButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
  buttons->Add(cancelButton, 0, wxALL, 5);
  okButton = new krtButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  buttons->Add(okButton, 0, wxALL, 5);
  okButton->SetDefault();
}
