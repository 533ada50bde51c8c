// The window of the service preferences: the notebook with its five pages,
// the OK and Cancel row, and the handlers bound at run time.
#include <wx/intl.h>
#include <wx/krtWx.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <algorithm>

#include "common/FieldFilter.h"
#include "common/Look.h"
#include "common/ModelText.h"
#include "common/DialogShell.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/ServiceFieldText.h"

namespace {

// Rows of a page: label and field side by side, check boxes, separators.
class PageRows {
 public:
  // PageRows only borrows the page and its column; every control it makes is a child of the page.
  PageRows(krtPanel* page, wxBoxSizer* column) : page(page), column(column) {}

  wxBoxSizer* NewRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Each row stretches to the column's width, with 5 pixels of margin on the left and right.
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    return row;
  }
  // The default width of 200 lines the fields up in a column; -1 lets a label take its text's own
  // width.
  krtStaticText* Label(wxBoxSizer* row, const wxString& text, int width = 200) {
    auto* label = new krtStaticText(page, wxID_STATIC, text, wxDefaultPosition, wxSize(width, -1), 0, "staticText");
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return label;
  }
  krtTextCtrl* Field(wxBoxSizer* row, wxWindowID id, unsigned long maxLength, long style = 0, int height = 27) {
    auto* field = new krtTextCtrl(page, id, wxEmptyString, wxDefaultPosition, wxSize(200, height), style,
                                  wxDefaultValidator, "text");
    field->SetForegroundColour(LookFrameBlue());
    // A maxLength of 0 leaves the field's length unlimited.
    if (maxLength > 0) field->SetMaxLength(maxLength);
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    return field;
  }
  // A label and a field on a row of their own.
  krtTextCtrl* LabelledField(const wxString& text, wxWindowID id, unsigned long maxLength, krtStaticText** label,
                             long style = 0, int height = 27) {
    wxBoxSizer* row = NewRow();
    *label = Label(row, text);
    return Field(row, id, maxLength, style, height);
  }
  // A check box 410 wide; `holdHeight` keeps its row 33 pixels high.
  krtCheckBox* Check(wxWindowID id, const wxString& text, bool holdHeight = false) {
    wxBoxSizer* row = NewRow();
    auto* box = new krtCheckBox(page, id, text, wxDefaultPosition, wxSize(410, -1), 0, wxDefaultValidator, "checkBox");
    row->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A spacer 0 wide and 33 high keeps the row's height even when the box is shorter.
    if (holdHeight) row->Add(0, 33, 0, wxALIGN_CENTER_VERTICAL, 0);
    return box;
  }
  void Separator() {
    column->Add(new wxStaticLine(page, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                wxEXPAND | wxALL, 5);
  }
  // An image button 32 x 32 with all four of its images.
  krtModernButton* ImageButton(wxSizer* into, const char* image, const wxString& tip, int align) {
    // The starting bitmap comes from GetBitmapResource, which gives the null bitmap for a name
    // outside its list.
    auto* button = new krtModernButton(page, wxID_STATIC, KRTRCDaemonPreferencesDialog::GetBitmapResource(image),
                                       wxDefaultPosition, wxSize(32, 32), 0, "modernButton");
    KRTSetButtonImages(*button, image);
    if (!tip.empty()) button->SetToolTip(tip);
    into->Add(button, 0, align | wxALL, 3);
    return button;
  }
  krtListCtrl* List(wxBoxSizer* row, wxWindowID id) {
    auto* list = new krtListCtrl(page, id, wxDefaultPosition, wxSize(-1, 150),
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE, wxDefaultValidator, "listCtrl");
    list->SetFont(LookFont(9));
    list->SetForegroundColour(LookFrameBlue());
    // Proportion 1 gives the list all the row's spare width, leaving the image buttons at their
    // own size.
    row->Add(list, 1, wxEXPAND | wxALL, 5);
    return list;
  }

  krtPanel* const page;
  wxBoxSizer* const column;
};

const char kPlusImage[] = "krtlib/graphics/buttons/button_plus.xpm";
const char kEditImage[] = "krtlib/graphics/buttons/button_edit.xpm";
const char kDeleteImage[] = "krtlib/graphics/buttons/button_delete.xpm";
const char kLoadImage[] = "krtlib/graphics/buttons/button_load.xpm";
const char kExportImage[] = "krtlib/graphics/buttons/button_save.xpm";

}  // namespace

void KRTRCDaemonPreferencesDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  notebook = new krtNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  notebook->SetForegroundColour(LookFrameBlue());
  notebook->SetFont(LookBoldFont(9));
  top->Add(notebook, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxLEFT | wxRIGHT, 10);

  // The creation order here is the tab order, and it comes before SetMinSize so the tab row's
  // width counts every tab.
  CreateGeneralPage();
  CreateUserPage();
  CreateInterfacesPage();
  CreateAddressingPage();
  CreateStatisticsPage();
  // As wide as the tab row, so that every page's tab is in sight.
  notebook->SetMinSize(wxSize(std::max(notebook->GetBestSize().x, notebook->GetTabRowWidth()), -1));

  // The pointers are kept so the dialog can reach both buttons later.
  const CancelOkButtons buttons = AddCancelOkButtons(this, top, kOkId);
  cancelButton = buttons.cancel;
  okButton = buttons.ok;

  // Binding comes after every page is built, because it uses each field and button pointer.
  BindRunTimeHandlers();
  UpdateGeneralPage();
  // true refills the lists from the working copy.
  UpdateUserPage(true);
  UpdateInterfacesPage(true);
  UpdateAddressingPage();
  UpdateStatisticsPage();
}

krtPanel* KRTRCDaemonPreferencesDialog::NewPage(int id, const wxString& title) {
  auto* page = new krtPanel(notebook, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
  page->SetForegroundColour(LookFrameBlue());
  page->SetBackgroundColour(LookPageWhite());
  page->SetFont(LookFont(9));
  page->SetSizer(new wxBoxSizer(wxVERTICAL));
  // false leaves the new page unselected.
  notebook->AddPage(page, title, false);
  return page;
}

void KRTRCDaemonPreferencesDialog::CreateGeneralPage() {
  generalPage = NewPage(kGeneralPageId, _("General      "));
  // The cast holds because NewPage gave the page a wxBoxSizer.
  PageRows rows(generalPage, static_cast<wxBoxSizer*>(generalPage->GetSizer()));
  anonymousLoginBox = rows.Check(kAnonymousLoginId, _("Anonymous Login (Disable User Authentication)"));
  rows.Separator();
  announcementsBox = rows.Check(kAnnouncementsId, _("Send Daemon Information periodically (UDP Broadcast)"));
  // A maximum length of 0 means no limit; BindRunTimeHandlers filters these fields to digits as
  // keys are released.
  udpSourcePortField = rows.LabelledField(_(kUdpSourcePortLabel), kUdpSourcePortId, 0, &udpSourcePortLabel);
  udpDestinationPortField =
      rows.LabelledField(_(kUdpDestinationPortLabel), kUdpDestinationPortId, 0, &udpDestinationPortLabel);
  rows.Separator();
  tcpPortField = rows.LabelledField(_(kTcpPortLabel), kTcpPortId, 0, &tcpPortLabel);
}

void KRTRCDaemonPreferencesDialog::CreateUserPage() {
  userPage = NewPage(kUserPageId, _("User Database  "));
  PageRows rows(userPage, static_cast<wxBoxSizer*>(userPage->GetSizer()));
  userNameField = rows.LabelledField(_(kNameLabel), kUserNameId, kUserTextBytes, &userNameLabel);
  wxBoxSizer* row = rows.NewRow();
  userTypeLabel = rows.Label(row, _("Type:"));
  const wxString types[] = {_("Administrator"), _("Default User"), _("Info User")};
  // The choice's positions follow the types array: 0 Administrator, 1 Default User, 2 Info User.
  userTypeChoice = new krtChoice(userPage, kUserTypeId, wxDefaultPosition, wxSize(200, 27), 3, types, 0,
                                 wxDefaultValidator, "choice");
  userTypeChoice->SetForegroundColour(LookFrameBlue());
  row->Add(userTypeChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
  userPrivateBox = rows.Check(kUserPrivateId, _("Private"));
  passwordField = rows.LabelledField(_(kPasswordLabel), kUserPasswordId, kUserTextBytes, &passwordLabel, wxTE_PASSWORD);
  confirmationField = rows.LabelledField(_("Confirm Password:"), kUserConfirmationId, kUserTextBytes,
                                         &confirmationLabel, wxTE_PASSWORD);
  // The inline Save and Cancel pair comes back in the same struct as the dialog's OK and Cancel.
  const CancelOkButtons userButtons = AddInlineOkCancel(userPage, rows.NewRow(), kSaveUserId, kCancelUserId);
  saveUserButton = userButtons.ok;
  cancelUserButton = userButtons.cancel;
  rows.Separator();

  row = rows.NewRow();
  userList = rows.List(row, kUserListId);
  userList->AppendColumn(_("Name"), wxLIST_FORMAT_LEFT, 130, 1);
  userList->AppendColumn(_("Type"), wxLIST_FORMAT_LEFT, 130, 0);
  userList->AppendColumn(_("Private"), wxLIST_FORMAT_CENTRE, 110, 0);
  // The image buttons stand in a vertical column to the right of the user list.
  auto* images = new wxBoxSizer(wxVERTICAL);
  row->Add(images, 0, wxALIGN_TOP | wxALL, 2);
  addUserButton = rows.ImageButton(images, kPlusImage, _("Add User"), wxALIGN_CENTER_HORIZONTAL);
  editUserButton = rows.ImageButton(images, kEditImage, _("Edit User"), wxALIGN_CENTER_HORIZONTAL);
  deleteUserButton = rows.ImageButton(images, kDeleteImage, _("Delete User"), wxALIGN_CENTER_HORIZONTAL);
  importUsersButton = rows.ImageButton(images, kLoadImage, _("Import User Database"), wxALIGN_CENTER_HORIZONTAL);
  exportUsersButton = rows.ImageButton(images, kExportImage, _("Export User Database"), wxALIGN_CENTER_HORIZONTAL);
}

void KRTRCDaemonPreferencesDialog::CreateInterfacesPage() {
  interfacePage = NewPage(kInterfacePageId, _("Interfaces  "));
  PageRows rows(interfacePage, static_cast<wxBoxSizer*>(interfacePage->GetSizer()));
  interfaceNameField =
      rows.LabelledField(_(kNameLabel), kInterfaceNameId, kAliasBytes, &interfaceNameLabel, wxTE_READONLY);
  // 17 characters fit a MAC text: 6 bytes of 2 hex digits plus 5 separators.
  interfaceMacField = rows.LabelledField(_("MAC Address:"), kInterfaceMacId, 17, &interfaceMacLabel, wxTE_READONLY);
  interfaceAddressesField = rows.LabelledField(_("IP Address(es):"), kInterfaceAddressesId, 0, &interfaceAddressesLabel,
                                               wxTE_READONLY | wxTE_MULTILINE, 81);
  aliasField = rows.LabelledField(_("Alias:"), kInterfaceAliasId, kAliasBytes, &aliasLabel);
  const CancelOkButtons aliasButtons = AddInlineOkCancel(interfacePage, rows.NewRow(), kApplyAliasId, kCancelAliasId);
  applyAliasButton = aliasButtons.ok;
  cancelAliasButton = aliasButtons.cancel;
  rows.Separator();

  wxBoxSizer* row = rows.NewRow();
  interfaceList = rows.List(row, kInterfaceListId);
  // A minimum width of 30 lets the list shrink below its column widths.
  interfaceList->SetMinSize(wxSize(30, 150));
  interfaceList->AppendColumn(_("Index"), wxLIST_FORMAT_CENTRE, 45, 0);
  interfaceList->AppendColumn(_("Name"), wxLIST_FORMAT_CENTRE, 70, 1);
  interfaceList->AppendColumn(_("MAC Address"), wxLIST_FORMAT_LEFT, 140, 0);
  interfaceList->AppendColumn(_("Alias"), wxLIST_FORMAT_LEFT, 115, 0);
  // The alias Edit button sits beside the list, aligned to its top, with no tooltip.
  editAliasButton = rows.ImageButton(row, kEditImage, wxEmptyString, wxALIGN_TOP);
  // A 5 by 5 spacer leaves a gap below the list at the foot of the page.
  rows.column->Add(5, 5, 0, 0, 0);
}

void KRTRCDaemonPreferencesDialog::CreateAddressingPage() {
  addressingPage = NewPage(kAddressingPageId, _("Addressing   "));
  PageRows rows(addressingPage, static_cast<wxBoxSizer*>(addressingPage->GetSizer()));
  // 45 characters take the longest IPv6 text (an IPv4 tail included).
  static const unsigned long kMaxLength[3] = {17, 15, 45};
  for (int i = 0; i < kLimitCount; ++i) {
    krtStaticText* label = nullptr;
    limitFields[size_t(i)] =
        rows.LabelledField(wxGetTranslation(kLimitLabels[i]), kFirstLimitId + i, kMaxLength[i / 3], &label);
    // A separator after the last MAC limit and after the last IPv4 limit sets the three kinds
    // apart.
    if (i == kMaxMacLimit || i == kMaxIPv4Limit) rows.Separator();
  }
}

void KRTRCDaemonPreferencesDialog::CreateStatisticsPage() {
  statisticsPage = NewPage(kStatisticsPageId, _("Statistics    "));
  PageRows rows(statisticsPage, static_cast<wxBoxSizer*>(statisticsPage->GetSizer()));
  // holdHeight keeps both check box rows 33 pixels high, as on the General page.
  statisticsStdoutBox = rows.Check(kStatisticsStdoutId, _("Print Statistics to stdout every second (-s)"), true);
  rows.Separator();
  statisticsFileBox = rows.Check(kStatisticsFileCheckId, _("Print Statistics to file periodically"), true);
  wxBoxSizer* row = rows.NewRow();
  intervalLabel = rows.Label(row, _(kIntervalLabel));
  // The interval field takes at most 4 characters; its "sec" label after it takes its own width.
  intervalField = rows.Field(row, kStatisticsIntervalId, 4);
  rows.Label(row, _("sec"), -1);
  fileField = rows.LabelledField(_(kStatisticsFileLabel), kStatisticsFileId, kStatisticsFileBytes, &fileLabel);
}

void KRTRCDaemonPreferencesDialog::BindRunTimeHandlers() {
  auto filter = [this](krtTextCtrl* field, InputFilter kind) {
    // Each key release filters the field's text to its kind and always writes the result back.
    field->Bind(wxEVT_KEY_UP, [kind](wxKeyEvent& event) { FilterKeyUp(event, kind, FilterWrite::Always); });
  };
  for (krtTextCtrl* field : {udpSourcePortField, udpDestinationPortField, tcpPortField, intervalField})
    filter(field, InputFilter::Digits);
  static const InputFilter kLimitFilters[3] = {InputFilter::Mac, InputFilter::IPv4, InputFilter::IPv6};
  // The same i/3 grouping as on the Addressing page picks the MAC, IPv4 or IPv6 filter.
  for (int i = 0; i < kLimitCount; ++i) filter(limitFields[size_t(i)], kLimitFilters[i / 3]);

  // Names, passwords and aliases fill 16-byte record fields: the toolkit
  // counts characters, so a longer UTF-8 text is cut while it is typed.
  for (krtTextCtrl* field : {userNameField, passwordField, confirmationField, aliasField}) {
    field->Bind(wxEVT_TEXT, [field](wxCommandEvent& event) {
      // ToModelText cuts the text to kUserTextBytes bytes; the field is changed only when the cut
      // text differs from what was typed.
      const wxString fitted = wxString::FromUTF8(ToModelText(field->GetValue(), kUserTextBytes));
      if (fitted != field->GetValue()) {
        // ChangeValue raises no wxEVT_TEXT event, so this handler does not run again; the caret is
        // then put back at the end.
        field->ChangeValue(fitted);
        field->SetInsertionPointEnd();
      }
      event.Skip();
    });
  }

  // The image buttons report clicks as left-button releases, not as button commands, so their
  // handlers take wxMouseEvent.
  auto click = [](krtModernButton* button, void (KRTRCDaemonPreferencesDialog::*handler)(wxMouseEvent&),
                  KRTRCDaemonPreferencesDialog* dialog) { button->Bind(wxEVT_LEFT_UP, handler, dialog); };
  click(addUserButton, &KRTRCDaemonPreferencesDialog::OnAddUser, this);
  click(editUserButton, &KRTRCDaemonPreferencesDialog::OnEditUser, this);
  click(deleteUserButton, &KRTRCDaemonPreferencesDialog::OnDeleteUser, this);
  click(importUsersButton, &KRTRCDaemonPreferencesDialog::OnImportUsers, this);
  click(exportUsersButton, &KRTRCDaemonPreferencesDialog::OnExportUsers, this);
  click(editAliasButton, &KRTRCDaemonPreferencesDialog::OnEditAlias, this);
  // A double-click on the interface list starts an alias edit through OnInterfaceDoubleClick.
  interfaceList->Bind(wxEVT_LEFT_DCLICK, &KRTRCDaemonPreferencesDialog::OnInterfaceDoubleClick, this);
}
