#include "prefs/KRTRCDaemonPreferencesDialog.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>

#include "common/DialogShell.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/PortText.h"
#include "common/ScreenFit.h"
#include "link/ConfigurationRoom.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "prefs/ApplyServicePreferences.h"
#include "prefs/ServiceFieldText.h"

wxIMPLEMENT_CLASS(KRTRCDaemonPreferencesDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(KRTRCDaemonPreferencesDialog, wxDialog)
  EVT_CLOSE(KRTRCDaemonPreferencesDialog::OnClose)
  EVT_CHECKBOX(KRTRCDaemonPreferencesDialog::kAnonymousLoginId, KRTRCDaemonPreferencesDialog::OnAnonymousLoginCheck)
  EVT_CHECKBOX(KRTRCDaemonPreferencesDialog::kAnnouncementsId, KRTRCDaemonPreferencesDialog::OnBroadcastInfoCheck)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kUdpSourcePortId, KRTRCDaemonPreferencesDialog::OnUdpSourcePortText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kUdpDestinationPortId, KRTRCDaemonPreferencesDialog::OnUdpDestPortText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kTcpPortId, KRTRCDaemonPreferencesDialog::OnTcpSourcePortText)
  EVT_BUTTON(KRTRCDaemonPreferencesDialog::kSaveUserId, KRTRCDaemonPreferencesDialog::OnSaveUser)
  EVT_BUTTON(KRTRCDaemonPreferencesDialog::kCancelUserId, KRTRCDaemonPreferencesDialog::OnCancelUser)
  EVT_LIST_ITEM_SELECTED(KRTRCDaemonPreferencesDialog::kUserListId, KRTRCDaemonPreferencesDialog::OnUserSelected)
  EVT_BUTTON(KRTRCDaemonPreferencesDialog::kApplyAliasId, KRTRCDaemonPreferencesDialog::OnApplyAlias)
  EVT_BUTTON(KRTRCDaemonPreferencesDialog::kCancelAliasId, KRTRCDaemonPreferencesDialog::OnCancelAlias)
  EVT_LIST_ITEM_SELECTED(KRTRCDaemonPreferencesDialog::kInterfaceListId,
                         KRTRCDaemonPreferencesDialog::OnInterfaceSelected)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kMinMacLimit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kDefaultMacLimit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kMaxMacLimit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kMinIPv4Limit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kDefaultIPv4Limit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kMaxIPv4Limit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kMinIPv6Limit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kDefaultIPv6Limit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kFirstLimitId + kMaxIPv6Limit, KRTRCDaemonPreferencesDialog::OnLimitText)
  EVT_CHECKBOX(KRTRCDaemonPreferencesDialog::kStatisticsStdoutId, KRTRCDaemonPreferencesDialog::OnStatsStdoutCheck)
  EVT_CHECKBOX(KRTRCDaemonPreferencesDialog::kStatisticsFileCheckId, KRTRCDaemonPreferencesDialog::OnStatsFileCheck)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kStatisticsIntervalId, KRTRCDaemonPreferencesDialog::OnStatsIntervalText)
  EVT_TEXT(KRTRCDaemonPreferencesDialog::kStatisticsFileId, KRTRCDaemonPreferencesDialog::OnStatsFileText)
  EVT_BUTTON(KRTRCDaemonPreferencesDialog::kOkId, KRTRCDaemonPreferencesDialog::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

std::string TextOf(const krtTextCtrl* field) { return field->GetValue().utf8_string(); }

}  // namespace

KRTRCDaemonPreferencesDialog::KRTRCDaemonPreferencesDialog(wxWindow* owner, KRTRemoteConnection* connection) {
  SetConnection(connection);
  const wxString title = wxString::Format("%s Preferences", wxString::FromUTF8(GetAddressText(connection)));
  Create(owner, kDialogId, title, wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
         "dialog");
  CreateControls();
  FitToScreen(this);
}

KRTRCDaemonPreferencesDialog::~KRTRCDaemonPreferencesDialog() { SetConnection(nullptr); }

void KRTRCDaemonPreferencesDialog::SetConnection(KRTRemoteConnection* value) {
  // The same connection passed again stays held throughout.
  KRTReplaceRef(connection, value);
  copy.users.clear();
  copy.interfaces.clear();
  if (!connection) return;
  if (KRTRef<KRTDaemon> model = ShareDaemon(connection)) LoadWorkingCopy(*model, copy);
}

void KRTRCDaemonPreferencesDialog::Reload() {
  SetConnection(connection);
  UpdateGeneralPage();
  UpdateUserPage(true);
  UpdateInterfacesPage(true);
  UpdateAddressingPage();
  UpdateStatisticsPage();
}

wxBitmap KRTRCDaemonPreferencesDialog::GetBitmapResource(const wxString& name) {
  static const char* const kNames[] = {
      "krtlib/graphics/buttons/button_plus.xpm", "krtlib/graphics/buttons/button_edit.xpm",
      "krtlib/graphics/buttons/button_delete.xpm", "krtlib/graphics/buttons/button_load.xpm",
      "krtlib/graphics/buttons/button_save.xpm"};
  return ListedImage(name, kNames);
}

void KRTRCDaemonPreferencesDialog::SelectAfterRefill(wxListCtrl* list, long noted) {
  const long count = list->GetItemCount();
  if (count == 0) return;
  // The refill shows the row itself, also when it stays selected (no event).
  refilling = true;
  list->SetItemState(noted >= 0 && noted < count ? noted : 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  refilling = false;
}

// ---- closing and OK

// Nothing is written: the edits are dropped with the window.
void KRTRCDaemonPreferencesDialog::OnClose(wxCloseEvent&) { CloseWindow(); }

ServicePortTexts KRTRCDaemonPreferencesDialog::ReadPortTexts() const {
  return {TextOf(udpSourcePortField), TextOf(udpDestinationPortField), TextOf(tcpPortField)};
}

void KRTRCDaemonPreferencesDialog::OnOK(wxCommandEvent& event) {
  KRTRef<KRTDaemon> model = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!model) return;
  const ConfigurationRoom room = MeasureConfigurationRoom(*model);
  const ServiceUserRoom users{UsersAfterWrite(*model, copy.users), room.users, room.fits};
  const ServiceOkVerdict verdict = CheckServiceOk(copy, ReadPortTexts(), model->GetAnonymousLogin() != 0, users);
  if (verdict.kind == ServiceOkVerdict::Kind::Refuse) {
    ShowErrorBox(this, wxString::FromUTF8(verdict.message), "Error");
    return;
  }
  if (verdict.kind == ServiceOkVerdict::Kind::AskAnonymous &&
      !AskQuestion(this, wxString::FromUTF8(verdict.message), "Attention"))
    return;
  ApplyServicePreferences(*connection, copy);
  CloseWindow();
  event.Skip();
}

// ---- General page

void KRTRCDaemonPreferencesDialog::ApplyAnnouncementRule() {
  copy.announcements = announcementsBox->GetValue() ? 1 : 0;
  for (wxWindow* control :
       {static_cast<wxWindow*>(udpSourcePortLabel), static_cast<wxWindow*>(udpSourcePortField),
        static_cast<wxWindow*>(udpDestinationPortLabel), static_cast<wxWindow*>(udpDestinationPortField)})
    control->Enable(copy.announcements != 0);
}

void KRTRCDaemonPreferencesDialog::OnAnonymousLoginCheck(wxCommandEvent& event) {
  copy.anonymousLogin = anonymousLoginBox->GetValue() ? 1 : 0;
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnBroadcastInfoCheck(wxCommandEvent& event) {
  ApplyAnnouncementRule();
  event.Skip();
}

// A text that is no port leaves the member as it was: OK reads the field
// again and refuses it.
void KRTRCDaemonPreferencesDialog::OnUdpSourcePortText(wxCommandEvent& event) {
  copy.udpSourcePort = ParsePortText(TextOf(udpSourcePortField)).value_or(copy.udpSourcePort);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnUdpDestPortText(wxCommandEvent& event) {
  copy.udpDestinationPort = ParsePortText(TextOf(udpDestinationPortField)).value_or(copy.udpDestinationPort);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnTcpSourcePortText(wxCommandEvent& event) {
  copy.tcpPort = ParsePortText(TextOf(tcpPortField)).value_or(copy.tcpPort);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::UpdateGeneralPage() {
  anonymousLoginBox->SetValue(copy.anonymousLogin != 0);
  announcementsBox->SetValue(copy.announcements != 0);
  ApplyAnnouncementRule();
  udpSourcePortField->SetValue(wxString::Format("%u", unsigned(copy.udpSourcePort)));
  udpDestinationPortField->SetValue(wxString::Format("%u", unsigned(copy.udpDestinationPort)));
  tcpPortField->SetValue(wxString::Format("%u", unsigned(copy.tcpPort)));
}

// ---- Addressing page

void KRTRCDaemonPreferencesDialog::OnLimitText(wxCommandEvent& event) {
  const int limit = event.GetId() - kFirstLimitId;
  if (limit >= 0 && limit < kLimitCount && limitFields[size_t(limit)])
    ParseLimitText(TextOf(limitFields[size_t(limit)]), *copy.limits[size_t(limit)]);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::UpdateAddressingPage() {
  for (int i = 0; i < kLimitCount; ++i)
    limitFields[size_t(i)]->SetValue(wxString::FromUTF8(LimitText(*copy.limits[size_t(i)])));
}

// ---- Statistics page

void KRTRCDaemonPreferencesDialog::ApplyStatisticsFileRule() {
  copy.statisticsToFile = statisticsFileBox->GetValue() ? 1 : 0;
  for (wxWindow* control : {static_cast<wxWindow*>(intervalLabel), static_cast<wxWindow*>(intervalField),
                            static_cast<wxWindow*>(fileLabel), static_cast<wxWindow*>(fileField)})
    control->Enable(copy.statisticsToFile != 0);
}

void KRTRCDaemonPreferencesDialog::OnStatsStdoutCheck(wxCommandEvent& event) {
  copy.statisticsToStdout = statisticsStdoutBox->GetValue() ? 1 : 0;
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnStatsFileCheck(wxCommandEvent& event) {
  ApplyStatisticsFileRule();
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::OnStatsIntervalText(wxCommandEvent& event) {
  copy.statisticsInterval = ReadIntervalText(TextOf(intervalField));
  event.Skip();
}

// Kept whole: OK refuses a name longer than its field rather than cut it.
void KRTRCDaemonPreferencesDialog::OnStatsFileText(wxCommandEvent& event) {
  copy.statisticsFile = TextOf(fileField);
  event.Skip();
}

void KRTRCDaemonPreferencesDialog::UpdateStatisticsPage() {
  statisticsStdoutBox->SetValue(copy.statisticsToStdout != 0);
  statisticsFileBox->SetValue(copy.statisticsToFile != 0);
  ApplyStatisticsFileRule();
  intervalField->SetValue(wxString::Format("%u", unsigned(copy.statisticsInterval)));
  // Shown without its change event: a name that is no UTF-8 stays the
  // model's bytes until it is edited.
  fileField->ChangeValue(ToDisplayText(copy.statisticsFile));
}
