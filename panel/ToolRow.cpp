#include "panel/ToolRow.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "graphics/KRTImages.h"
#include "panel/ToolButtonTable.h"

void ToolRow::Create(wxWindow* parent, wxBoxSizer* column, wxWindowID firstButtonId, wxWindowID userTextId,
                     wxWindowID noticeId, const Actions& actions) {
  sizer = new wxBoxSizer(wxHORIZONTAL);
  column->Add(sizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  for (int i = 0; i < kToolButtonCount; ++i) {
    const ToolButtonInfo& info = kToolButtons[i];
    auto* button = new krtModernButton(parent, firstButtonId + i, KRTGetBitmapResource(info.image), wxDefaultPosition,
                                       wxSize(32, 32), 0, "staticBitmap");
    button->SetToolTip(wxGetTranslation(info.tooltip));
    // The click is passed on, so that the button draws itself released.
    button->Bind(wxEVT_LEFT_UP, [action = actions[size_t(i)]](wxMouseEvent& event) {
      event.Skip();
      action();
    });
    sizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | (info.leftBorder ? wxLEFT : 0), 5);
    buttons[size_t(i)] = button;
    if (info.spacerAfter) sizer->Add(5, 5, info.spacerAfter, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (info.userLabelAfter) {
      userText = new krtStaticText(parent, userTextId, wxGetTranslation("User: Anonymous"), wxDefaultPosition,
                                   wxDefaultSize, 0, "staticText");
      userText->SetFont(LookHeadingFont(9));
      sizer->Add(userText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
    }
  }
  // The notice has a line of its own under the buttons, as wide as the
  // page: between them, a laptop's screen left it the room of a few words.
  notice = new krtValueText(parent, noticeId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
  notice->SetFont(LookHeadingFont(9));
  notice->SetMinSize(wxSize(0, -1));
  notice->Hide();
  column->Add(notice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 15);
}

void ToolRow::ShowService(const wxString& login) {
  for (int i = 0; i < kToolButtonCount; ++i) KRTSetButtonImages(*buttons[size_t(i)], kToolButtons[i].image);
  userText->SetLabel(login);
}

void ToolRow::Hide() {
  sizer->Show(false);
  notice->Hide();
}

void ToolRow::ShowNotice(const std::string& text) {
  if (notice == nullptr || text == shownNotice) return;
  shownNotice = text;
  notice->SetLabelText(wxString::FromUTF8(text));
  if (notice->IsShown() == text.empty()) {
    notice->Show(!text.empty());
    // Its line comes or goes: the grid below takes the room.
    notice->GetParent()->Layout();
  }
}

void ToolRow::ShowEnabled(const ToolButtonFlags& enabled) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->IsButtonEnabled() != enabled[i]) buttons[i]->Enable(enabled[i]);
  }
}
