#include "app/KRTRCDaemonOverviewPanel.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <optional>

#include "app/DisconnectQuestion.h"
#include "app/KRTRCDaemonConnectDialog.h"
#include "app/KRTRCMainDialog.h"
#include "app/KRTRCVersionHintDialog.h"
#include "app/RowTexts.h"
#include "app/RowView.h"
#include "app/ServiceVersion.h"
#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"

wxIMPLEMENT_CLASS(KRTRCDaemonOverviewPanel, wxPanel);

wxBEGIN_EVENT_TABLE(KRTRCDaemonOverviewPanel, krtPanel)
  EVT_LEFT_DCLICK(KRTRCDaemonOverviewPanel::OnDoubleClick)
  EVT_RIGHT_UP(KRTRCDaemonOverviewPanel::OnRightUp)
  EVT_BUTTON(KRTRCDaemonOverviewPanel::kMenuButtonId, KRTRCDaemonOverviewPanel::OnContextMenu)
  EVT_MENU(KRTRCDaemonOverviewPanel::kConnectMenuId, KRTRCDaemonOverviewPanel::OnConnect)
  EVT_MENU(KRTRCDaemonOverviewPanel::kDisconnectMenuId, KRTRCDaemonOverviewPanel::OnDisconnect)
wxEND_EVENT_TABLE()

namespace {

const char kMenuImage[] = "krtlib/graphics/16/bg_grey/navigate_open_bg_grey_16.xpm";
const char kYellowStar[] = "krtlib/graphics/64/tallwick_star_yellow.xpm";

// A row made while the window is on the screen has its texts measured by
// GTK in its default font, larger than the row's, until it is first drawn:
// laid out with those sizes it came out 20 pixels taller than the rows made
// as the window opened, and stood higher, until the window was resized.
// Sized from its own font, a text asks for the same room whenever it is made.
void SizeRowText(krtStaticText* text) {
  const wxSize extent = text->GetTextExtent(text->GetLabelText());
  text->SetMinSize(wxSize(extent.x + 1, extent.y));
}

wxBitmap ServiceIcon(KRTRowImage image) {
  switch (image) {
    case KRTRowImage::kRedStar:
      return KRTGetServiceIcon(KRTServiceIcon::StarRed);
    case KRTRowImage::kYellowStar:
      return KRTGetServiceIcon(KRTServiceIcon::StarYellow);
    case KRTRowImage::kOutdated:
      return KRTGetServiceIcon(KRTServiceIcon::Outdated);
    case KRTRowImage::kGreenStar:
      return KRTGetServiceIcon(KRTServiceIcon::StarGreen);
    case KRTRowImage::kGreyStar:
      break;
  }
  return KRTGetServiceIcon(KRTServiceIcon::StarGrey);
}

}  // namespace

KRTRCDaemonOverviewPanel::~KRTRCDaemonOverviewPanel() {
  KRTRCDaemonConfigPanel::Discard(page);
  page = nullptr;
  if (mainWindow) mainWindow->RemoveRowFromList(index);
  if (connection) connection->Release();
}

void KRTRCDaemonOverviewPanel::SetConnection(KRTRemoteConnection* value) {
  if (value) value->AddRef();
  if (connection) connection->Release();
  connection = value;
}

bool KRTRCDaemonOverviewPanel::Create(wxWindow* parent) {
  return krtPanel::Create(parent, kRowId, wxDefaultPosition, wxSize(kRowWidth, -1),
                          wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN, "panel");
}

wxBitmap KRTRCDaemonOverviewPanel::GetBitmapResource(const wxString& name) {
  return ListedImage(name, {kMenuImage, kYellowStar});
}

krtValueText* KRTRCDaemonOverviewPanel::AddLine(wxWindow* parent, wxBoxSizer* sizer, const wxString& label) {
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(line, 0, wxEXPAND | wxTOP | wxBOTTOM, 8);
  auto* labelText = new krtStaticText(parent, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  labelText->SetForegroundColour(parent->GetForegroundColour());
  labelText->SetFont(LookFont(9));
  SizeRowText(labelText);
  line->Add(labelText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 15);
  // The sizer gives the value its width: a new text (the runtime's every
  // second) is neither measured nor laid out again.
  auto* value = new krtValueText(parent, wxID_STATIC, wxEmptyString);
  value->SetFont(LookFont(9));
  line->Add(value, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 15);
  return value;
}

void KRTRCDaemonOverviewPanel::CreateControls() {
  // Colours and fonts are given to the texts that show them and passed on
  // to no other child: wxGTK gives every window with a colour or font of
  // its own a toolkit style provider, and each such window's teardown scans
  // those of all the others, so the icon and the menu button carry none.
  SetBackgroundColour(LookFrameBlue());
  SetOwnFont(LookFont(10));
  rowSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(rowSizer);
  auto* inner = new krtPanel(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                             "panel");
  inner->SetOwnForegroundColour(LookFrameBlue());
  inner->SetBackgroundColour(LookRowGrey());
  rowSizer->Add(inner, 1, wxEXPAND | wxALL, 3);
  auto* innerSizer = new wxBoxSizer(wxVERTICAL);
  inner->SetSizer(innerSizer);
  innerSizer->Add(5, 5, 0, wxALL, 5);

  auto* header = new wxBoxSizer(wxHORIZONTAL);
  innerSizer->Add(header, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  header->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL, 5);
  title = new krtStaticText(inner, wxID_STATIC, _("Localhost"), wxDefaultPosition, wxDefaultSize, 0, "staticText");
  title->SetForegroundColour(LookFrameBlue());
  title->SetFont(LookHeadingFont(11));
  header->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
  auto* buttonSide = new wxBoxSizer(wxHORIZONTAL);
  header->Add(buttonSide, 1, wxALIGN_CENTER_VERTICAL, 0);
  buttonSide->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL, 5);
  menuButton = new krtBitmapButton(inner, kMenuButtonId, GetBitmapResource(kMenuImage), wxDefaultPosition,
                                   wxDefaultSize, wxBORDER_NONE | wxBU_AUTODRAW, wxDefaultValidator, "button");
  buttonSide->Add(menuButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);

  stateIcon = new krtStaticBitmap(inner, wxID_STATIC, GetBitmapResource(kYellowStar), wxDefaultPosition,
                                  wxSize(64, 64), 0, "staticBitmap");
  innerSizer->Add(stateIcon, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 15);
  stateValue = AddLine(inner, innerSizer, _("Status:"));
  versionValue = AddLine(inner, innerSizer, _("Version:"));
  cpuValue = AddLine(inner, innerSizer, _("CPU:"));
  unitsValue = AddLine(inner, innerSizer, _("Simulated Units:"));
  runtimeValue = AddLine(inner, innerSizer, _("Runtime:"));
  innerSizer->Add(5, 5, 0, wxALL, 5);

  for (wxWindow* target : {static_cast<wxWindow*>(title), static_cast<wxWindow*>(stateIcon)})
    target->Bind(wxEVT_LEFT_DCLICK, &KRTRCDaemonOverviewPanel::OnDoubleClick, this);

  mainWindow->AddRow(this, index);
  UpdateStatus(0);
}

wxBitmap KRTRCDaemonOverviewPanel::GetStatusBitmap() const {
  const RowSnapshot service = ReadRowSnapshot(connection);
  return ServiceIcon(RowStatusImage(service.state, service.major, service.minor));
}

void KRTRCDaemonOverviewPanel::UpdateStatus(int phase) { ShowService(ReadRowSnapshot(connection), phase); }

void KRTRCDaemonOverviewPanel::ShowService(const RowSnapshot& service, int phase) {
  ShowView(MakeRowView(service));
  UpdatePage(service.state, phase);
}

void KRTRCDaemonOverviewPanel::ShowView(const RowView& view) {
  // At rest nothing differs, and the row is neither frozen nor laid out.
  const bool first = !shown;
  if (!first && *shown == view) return;
  const RowView was = first ? RowView() : *shown;
  // Only a new title changes the row's layout; the values have their widths.
  const bool relayout = first || was.title != view.title;
  std::optional<wxWindowUpdateLocker> freeze;
  if (relayout) freeze.emplace(this);
  const auto showText = [&](wxControl* text, const std::string& old, const std::string& now) {
    if (!first && old == now) return;
    text->SetLabelText(wxString::FromUTF8(now));
  };
  showText(title, was.title, view.title);
  if (relayout) SizeRowText(title);
  if (first || was.menuEnabled != view.menuEnabled) menuButton->Enable(view.menuEnabled);
  if (first || was.image != view.image) stateIcon->SetBitmap(ServiceIcon(view.image));
  showText(stateValue, was.state, view.state);
  showText(versionValue, was.version, view.version);
  showText(cpuValue, was.cpu, view.cpu);
  showText(unitsValue, was.units, view.units);
  showText(runtimeValue, was.runtime, view.runtime);
  if (relayout) rowSizer->Layout();
  shown = view;
}

void KRTRCDaemonOverviewPanel::UpdatePage(int32_t state, int phase) {
  if (IsLoggedInState(state)) {
    if (!page) page = new KRTRCDaemonConfigPanel(mainWindow, mainWindow->GetNotebook(), this, connection);
    page->UpdateView(phase);
  } else if (page) {
    // Not deleted outright: a handler of the page may be waiting in a
    // dialog right now.
    KRTRCDaemonConfigPanel::Discard(page);
    page = nullptr;
  }
}

void KRTRCDaemonOverviewPanel::OnContextMenu(wxCommandEvent& event) {
  ShowContextMenu();
  event.Skip();
}

void KRTRCDaemonOverviewPanel::ShowContextMenu() {
  wxMenu menu;
  switch (RowMenuAction(connection->GetState(), IsEnteredByHand(connection))) {
    case KRTRowAction::kConnect:
      menu.Append(kConnectMenuId, _("Connect"), wxEmptyString, wxITEM_NORMAL);
      break;
    case KRTRowAction::kDisconnect:
      menu.Append(kDisconnectMenuId, _("Disconnect"), wxEmptyString, wxITEM_NORMAL);
      break;
    default:
      break;
  }
  PopupMenu(&menu);
}

void KRTRCDaemonOverviewPanel::OnRightUp(wxMouseEvent& event) {
  ShowContextMenu();
  event.Skip();
}

void KRTRCDaemonOverviewPanel::OnDoubleClick(wxMouseEvent& event) {
  switch (RowDoubleClickAction(connection->GetState(), IsEnteredByHand(connection))) {
    case KRTRowAction::kConnect: ConnectService(); break;
    case KRTRowAction::kSelectPage:
      // The row's own page: 1 + the connected services listed before it.
      if (page) mainWindow->GetNotebook()->SetSelection(mainWindow->GetNotebook()->FindPage(page));
      break;
    default:
      break;
  }
  event.Skip();
}

bool KRTRCDaemonOverviewPanel::IsServiceOutdated() const {
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return false;
  KRTLock hold(daemon.get());
  return IsOutdatedVersion(daemon->GetVersionMajor(), daemon->GetVersionMinor());
}

void KRTRCDaemonOverviewPanel::ShowVersionHint() {
  auto* hint = new KRTRCVersionHintDialog(this, ToDisplayText(GetAddressText(connection)));
  hint->ShowModal();
  hint->Destroy();
}

void KRTRCDaemonOverviewPanel::OnConnect(wxCommandEvent&) { ConnectService(); }

void KRTRCDaemonOverviewPanel::ConnectService() {
  if (!IsEnteredByHand(connection) && IsServiceOutdated()) {
    ShowVersionHint();
    return;
  }
  const uint16_t sourcePort = mainWindow->GetRemoteControl()->GetTcpSourcePort();
  auto* dialog = new KRTRCDaemonConnectDialog(mainWindow, connection, sourcePort);
  const int result = dialog->ShowModal();
  dialog->Destroy();
  if (result == wxID_OK && IsServiceOutdated()) ShowVersionHint();
}

void KRTRCDaemonOverviewPanel::OnDisconnect(wxCommandEvent&) { Disconnect(); }

bool KRTRCDaemonOverviewPanel::Disconnect() {
  uint32_t runningGroups = 0;
  uint64_t runningUnits = 0;
  if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) {
    KRTLock hold(daemon.get());
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) {
      const KRTUnitGroup* group = daemon->GetUnitGroup(i);
      KRTLock holdGroup(group);
      if (!group->IsRunning()) continue;
      ++runningGroups;
      runningUnits += group->GetUnitCount();
    }
  }
  const std::string question = FormatDisconnectQuestion(runningGroups, runningUnits);
  if (!question.empty() && !AskQuestion(this, question, ToDisplayText(GetAddressText(connection)))) return false;
  connection->QueueCommand(kKRTMsgDisconnect, nullptr);
  return true;
}
