#include "app/KRTRCMainDialog.h"

#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/krtWx.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "app/ConnectionAgeing.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/LocalService.h"
#include "app/ManualConnect.h"
#include "app/ServiceVersion.h"
#include "app/StatusBarText.h"
#include "app/Termination.h"
#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/ScreenFit.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/ListenFailure.h"
#include "link/LoginState.h"
#include "model/HostNameLookups.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/RecordCodec.h"
#include "model/TimeOfDay.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "prefs/KRTRCRemoteControlPreferencesDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(KRTRCMainDialog, wxDialog);

wxBEGIN_EVENT_TABLE(KRTRCMainDialog, wxDialog)
  EVT_CLOSE(KRTRCMainDialog::OnClose)
  EVT_NOTEBOOK_PAGE_CHANGED(KRTRCMainDialog::kNotebookId, KRTRCMainDialog::OnPageChanged)
  EVT_CHECKBOX(KRTRCMainDialog::kIncludeIPv6Id, KRTRCMainDialog::OnIncludeIPv6)
  EVT_TIMER(KRTRCMainDialog::kTimerId, KRTRCMainDialog::OnTimer)
  EVT_TIMER(KRTRCMainDialog::kRowPassTimerId, KRTRCMainDialog::MakeWaitingRows)
wxEND_EVENT_TABLE()

namespace {

const char kLogoImage[] = "krtlib/graphics/krt.xpm";
const char kRunImage[] = "krtlib/graphics/buttons/button_media_play.xpm";
const char kStopImage[] = "krtlib/graphics/buttons/button_media_stop.xpm";
const char kRedBulletImage[] = "krtlib/graphics/24/bg_white/bullet_ball_red_bg_white_24.xpm";
const char kConnectImage[] = "krtlib/graphics/buttons/button_server_client.xpm";
const char kPreferencesImage[] = "krtlib/graphics/buttons/button_gears.xpm";
const char kIconImage[] = "krtlib/graphics/64/tallwick.xpm";

// The longest address text the field takes: a full IPv6 address with an
// embedded IPv4 part.
const unsigned long kAddressTextLength = 45;

// Colours and fonts are given before a window exists, here and below: the
// toolkit then styles it once, as it is made, instead of once more for each
// change after.
krtPanel* NewStripe(wxWindow* parent, int height, const wxColour& colour, const wxFont& font = wxNullFont) {
  auto* stripe = new krtPanel();
  stripe->wxWindowBase::SetBackgroundColour(colour);
  if (font.IsOk()) stripe->wxWindowBase::SetFont(font);
  stripe->Create(parent, wxID_STATIC, wxDefaultPosition, wxSize(-1, height), wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
  return stripe;
}

// The font is given before the label exists: the toolkit then styles and
// measures it once, in its own font, instead of in the parent's first and
// again in its own.
krtStaticText* NewText(wxWindow* parent, const wxString& label, const wxSize& size, long style, const wxFont& font,
                       wxWindowID id = wxID_STATIC) {
  auto* text = new krtStaticText();
  text->wxWindowBase::SetFont(font);
  text->Create(parent, id, label, wxDefaultPosition, size, style, "staticText");
  return text;
}

krtModernButton* NewImageButton(wxWindow* parent, const char* image, const wxString& tooltip,
                                wxWindowID id = wxID_STATIC) {
  auto* button = new krtModernButton(parent, id, KRTGetBitmapResource(image), wxDefaultPosition, wxSize(32, 32), 0,
                                     "staticBitmap");
  button->SetToolTip(tooltip);
  return button;
}

// The Main page. While another page is in front, its rows (which the tick
// keeps up to date) have nothing to do in the idle pass after each tick.
class MainListPage : public krtPanel {
 public:
  using krtPanel::krtPanel;
  bool SendIdleEvents(wxIdleEvent& event) override {
    const auto* book = dynamic_cast<const wxBookCtrlBase*>(GetParent());
    if (book != nullptr && book->GetCurrentPage() != this) return false;
    return krtPanel::SendIdleEvents(event);
  }
};

// Counts ticks on the stack, so that a termination request waits for them.
class TickScope {
 public:
  explicit TickScope(int& depth) : depth(depth) { ++depth; }
  ~TickScope() { --depth; }

 private:
  int& depth;
};

}  // namespace

KRTRCMainDialog::KRTRCMainDialog() {
  remoteControl = new KRTRemoteControl();
}

KRTRCMainDialog::KRTRCMainDialog(wxWindow* parent, const wxString& title) : KRTRCMainDialog() {
  Create(parent, title);
}

bool KRTRCMainDialog::Create(wxWindow* parent, const wxString& title) {
  wxWindowBase::SetForegroundColour(LookHeaderWhite());
  wxWindowBase::SetBackgroundColour(LookWindowBlue());
  wxWindowBase::SetFont(LookFont(11));
  if (!wxDialog::Create(parent, kWindowId, title, wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                            wxDIALOG_NO_PARENT | wxCLIP_CHILDREN,
                        "dialog"))
    return false;
  CreateControls();
  FitToScreen(this);
  // The tick needs the controls: it starts only once they exist.
  timer.SetOwner(this, kTimerId);
  timer.Start(kTickMilliseconds);
  rowPassTimer.SetOwner(this, kRowPassTimerId);
  return true;
}

// The icon goes to the window once it is shown: set before, it is handed to
// the window system as the window is made, and that (the first image the
// program gives the server) costs a dozen round trips to the server before
// the window can appear. The window manager takes it a moment later.
bool KRTRCMainDialog::Show(bool show) {
  const bool changed = wxDialog::Show(show);
  if (show && GetIcons().IsEmpty()) {
    wxIconBundle icons;
    const wxIcon icon = GetIconResource(kIconImage);
    if (icon.IsOk()) icons.AddIcon(icon);
    SetIcons(icons);
  }
  return changed;
}

KRTRCMainDialog::~KRTRCMainDialog() {
  timer.Stop();
  rowPassTimer.Stop();
  termination.reset();
  // The list's sizer lets go of the rows first: each row would otherwise
  // look itself up in the sizer's list as it goes.
  if (daemonListSizer) daemonListSizer->Clear(false);
  while (!daemonRows.empty()) {
    delete daemonRows.back();
    daemonRows.pop_back();
  }
  delete overviewPage;
  overviewPage = nullptr;
  if (preferencesDialog) {
    if (preferencesDialog->IsModal()) preferencesDialog->EndModal(wxID_CANCEL);
    preferencesDialog->Destroy();
    preferencesDialog = nullptr;
  }
  if (remoteControl) {
    remoteControl->Shutdown();
    remoteControl->Release();
    remoteControl = nullptr;
  }
  // Lookups still queued are of no use now; one blocked in a DNS query that
  // does not answer is not waited for long.
  HostNameLookups::Shared().Stop(std::chrono::milliseconds(100));
  if (wxTheApp) wxTheApp->ExitMainLoop();
}

wxBitmap KRTRCMainDialog::GetBitmapResource(const wxString& name) {
  return ListedImage(name, {kLogoImage, kRunImage, kStopImage, kRedBulletImage, kConnectImage, kPreferencesImage});
}

wxIcon KRTRCMainDialog::GetIconResource(const wxString& name) {
  return name == kIconImage ? KRTGetIconResource(name) : wxNullIcon;
}

// ---- construction

void KRTRCMainDialog::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(0, 10, 0, wxALIGN_CENTER_HORIZONTAL, 5);
  top->Add(NewStripe(this, 5, LookHeaderWhite()), 0, wxEXPAND, 5);
  CreateHeader(top);
  top->Add(NewStripe(this, 5, LookHeaderWhite()), 0, wxEXPAND, 5);
  top->Add(0, 10, 0, wxALIGN_CENTER_HORIZONTAL, 5);

  auto* content = new wxBoxSizer(wxVERTICAL);
  top->Add(content, 1, wxEXPAND, 5);
  contentSizer = new wxBoxSizer(wxHORIZONTAL);
  content->Add(contentSizer, 1, wxEXPAND, 5);
  contentSizer->Add(10, 0, 0, wxALIGN_CENTER_VERTICAL, 5);
  notebook = new krtNotebook();
  notebook->wxWindowBase::SetForegroundColour(LookFrameBlue());
  notebook->wxWindowBase::SetFont(LookBoldFont(9));
  notebook->Create(this, kNotebookId, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN, "notebook");
  contentSizer->Add(notebook, 1, wxEXPAND | wxALL, 5);
  contentSizer->Add(10, 0, 0, wxALIGN_CENTER_VERTICAL, 5);
  top->Add(0, 10, 0, wxALIGN_CENTER_HORIZONTAL, 5);
  top->Add(NewStripe(this, 5, LookHeaderWhite()), 0, wxEXPAND, 5);
  CreateStatusPanel(top);

  CreateMainPage();
  notebook->AddPage(mainPage, _("Main"), false);
  BindHandlers();
  versionText->SetLabelText(wxString::FromUTF8(FormatProgramVersion()));
  overviewPage = new KRTRCDaemonConfigPanel(this, notebook, nullptr, nullptr);
  for (auto [button, image] : {std::pair<krtModernButton*, const char*>{runServiceButton, kRunImage},
                               {stopServiceButton, kStopImage},
                               {connectButton, kConnectImage},
                               {controllerPreferencesButton, kPreferencesImage}})
    KRTSetButtonImages(*button, image);
  includeIPv6Check->SetValue(remoteControl->GetIncludeIPv6() != 0);
  notebook->SetSelection(0);
}

void KRTRCMainDialog::CreateHeader(wxBoxSizer* top) {
  // The logo takes its baseline from the header's font: the heading's, which
  // the version text loads anyway, instead of the window's, which no text of
  // this window shows.
  krtPanel* header = NewStripe(this, 65, LookFrameBlue(), LookHeadingFont(11));
  top->Add(header, 0, wxEXPAND, 5);
  auto* headerSizer = new wxBoxSizer(wxVERTICAL);
  header->SetSizer(headerSizer);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  headerSizer->Add(row, 1, wxEXPAND, 5);
  row->Add(new krtStaticBitmap(header, wxID_STATIC, GetBitmapResource(kLogoImage), wxDefaultPosition,
                               wxSize(550, 50), 0, "staticBitmap"),
           0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(5, 0, 1, wxALIGN_CENTER_VERTICAL, 5);
  versionText = NewText(header, _("2.2.0"), wxDefaultSize, 0, LookHeadingFont(11), kVersionTextId);
  versionText->SetForegroundColour(LookHeaderWhite());
  row->Add(versionText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 15);
}

void KRTRCMainDialog::CreateStatusPanel(wxBoxSizer* top) {
  krtPanel* panel = NewStripe(this, 30, LookFrameBlue());
  top->Add(panel, 0, wxEXPAND, 5);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  sizer->Add(0, 5, 0, wxALIGN_CENTER_HORIZONTAL, 5);
  statusBar = new krtStatusBar();
  statusBar->wxWindowBase::SetForegroundColour(LookHeaderWhite());
  statusBar->wxWindowBase::SetBackgroundColour(LookFrameBlue());
  statusBar->wxWindowBase::SetFont(LookFont(8));
  statusBar->Create(panel, kStatusBarId, wxBORDER_NONE, "statusBar");
  statusBar->SetFieldsCount(1);
  // A status bar's best width is its parent's present width: taken for what
  // it needs, it would keep the window from ever being made narrower.
  statusBar->SetMinSize(wxSize(0, -1));
  sizer->Add(statusBar, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
}

void KRTRCMainDialog::CreateMainPage() {
  mainPage = new MainListPage();
  mainPage->wxWindowBase::SetForegroundColour(LookFrameBlue());
  mainPage->wxWindowBase::SetBackgroundColour(LookPageWhite());
  mainPage->wxWindowBase::SetFont(LookFont(10));
  mainPage->Create(notebook, kMainPageId, wxDefaultPosition, wxDefaultSize,
                   wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN, "panel");
  mainPageSizer = new wxBoxSizer(wxVERTICAL);
  mainPage->SetSizer(mainPageSizer);
  mainPageSizer->Add(5, 10, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  const wxFont bold = LookBoldFont(10);

  auto* topRow = new wxBoxSizer(wxHORIZONTAL);
  mainPageSizer->Add(topRow, 1, wxEXPAND | wxALL, 5);
  auto* service = new wxBoxSizer(wxVERTICAL);
  topRow->Add(service, 0, wxEXPAND, 5);
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  service->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  line->Add(NewText(mainPage, _("Service control (localhost):"), wxSize(300, -1), wxST_NO_AUTORESIZE, bold), 0,
            wxALIGN_CENTER_VERTICAL | wxALL, 5);
  line = new wxBoxSizer(wxHORIZONTAL);
  service->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  runServiceButton = NewImageButton(mainPage, kRunImage, _("Run service on localhost (\"krt start\")"), kRunServiceId);
  line->Add(runServiceButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  stopServiceButton = NewImageButton(mainPage, kStopImage, _("Stop service on localhost (\"krt stop\")"));
  line->Add(stopServiceButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
  line = new wxBoxSizer(wxHORIZONTAL);
  service->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  serviceStatusBitmap = new krtStaticBitmap(mainPage, wxID_STATIC, GetBitmapResource(kRedBulletImage),
                                            wxDefaultPosition, wxSize(24, 24), 0, "staticBitmap");
  line->Add(serviceStatusBitmap, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  servicePidText = NewText(mainPage, _("PID: -"), wxSize(150, -1), wxST_NO_AUTORESIZE, LookFont(10, wxFONTSTYLE_ITALIC));
  line->Add(servicePidText, 0, wxALIGN_CENTER_VERTICAL | wxTOP, 5);

  auto* manual = new wxBoxSizer(wxVERTICAL);
  topRow->Add(manual, 1, wxEXPAND, 5);
  line = new wxBoxSizer(wxHORIZONTAL);
  manual->Add(line, 0, wxEXPAND | wxLEFT, 5);
  line->Add(NewText(mainPage, _("Manual connection:"), wxDefaultSize, wxST_NO_AUTORESIZE, bold), 1,
            wxALIGN_CENTER_VERTICAL | wxALL, 5);
  line = new wxBoxSizer(wxHORIZONTAL);
  manual->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  line->Add(NewText(mainPage, _("IP Address:"), wxDefaultSize, wxST_NO_AUTORESIZE, LookFont(10)), 0,
            wxALIGN_CENTER_VERTICAL | wxALL, 5);
  addressText = new krtTextCtrl(mainPage, kAddressId, wxEmptyString, wxDefaultPosition, wxSize(150, -1), 0,
                                wxDefaultValidator, "text");
  addressText->SetMaxLength(kAddressTextLength);
  addressText->SetToolTip(_("IP address of remote computer running KRT"));
  line->Add(addressText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
  connectButton = NewImageButton(mainPage, kConnectImage, _("Connect"));
  line->Add(connectButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);

  auto* preferences = new wxBoxSizer(wxVERTICAL);
  topRow->Add(preferences, 0, wxEXPAND, 5);
  controllerPreferencesButton = NewImageButton(mainPage, kPreferencesImage, _("Remote control preferences"));
  preferences->Add(controllerPreferencesButton, 0, wxALIGN_CENTER_HORIZONTAL | wxRIGHT, 10);

  auto* found = new wxBoxSizer(wxHORIZONTAL);
  mainPageSizer->Add(found, 0, wxEXPAND | wxALL, 5);
  foundDaemonsText =
      NewText(mainPage, wxEmptyString, wxSize(200, -1), wxST_NO_AUTORESIZE, LookFont(10), kFoundDaemonsId);
  found->Add(foundDaemonsText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  found->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL, 5);
  includeIPv6Check = new krtCheckBox(mainPage, kIncludeIPv6Id, _("Include IPv6"), wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_RIGHT, wxDefaultValidator, "check");
  includeIPv6Check->SetValue(true);
  found->Add(includeIPv6Check, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  krtPanel* frame = NewStripe(mainPage, -1, LookFrameBlue());
  frame->SetSize(wxSize(610, -1));
  frame->SetMinSize(wxSize(610, -1));
  mainPageSizer->Add(frame, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frame->SetSizer(frameSizer);
  daemonList = new krtScrolledWindow();
  daemonList->wxWindowBase::SetBackgroundColour(LookListBlue());
  daemonList->Create(frame, kDaemonListId, wxDefaultPosition, wxDefaultSize,
                     wxHSCROLL | wxCLIP_CHILDREN | wxBORDER_NONE, "panel");
  daemonList->SetScrollRate(1, 1);
  daemonList->SetMinSize(wxSize(600, 366));
  frameSizer->Add(daemonList, 0, wxEXPAND | wxALL, 3);
  daemonListSizer = new wxBoxSizer(wxHORIZONTAL);
  daemonList->SetSizer(daemonListSizer);
  mainPageSizer->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void KRTRCMainDialog::BindHandlers() {
  runServiceButton->Bind(wxEVT_LEFT_UP, &KRTRCMainDialog::OnRunLocalService, this);
  stopServiceButton->Bind(wxEVT_LEFT_UP, &KRTRCMainDialog::OnStopLocalService, this);
  connectButton->Bind(wxEVT_LEFT_UP, &KRTRCMainDialog::OnManualConnect, this);
  controllerPreferencesButton->Bind(wxEVT_LEFT_UP, &KRTRCMainDialog::OnRemoteControlPreferences, this);
  addressText->Bind(wxEVT_KEY_UP, &KRTRCMainDialog::OnIpAddressKeyUp, this);
}

// A page's controls are built when it is first needed, long after the window
// took its size from its contents: it would be squeezed into a window sized
// for the "Main" page alone. It grows no further than the work area holds
// with its frame: the pages' grids scroll.
void KRTRCMainDialog::FitPages() {
  if (IsBeingDeleted()) return;  // the pages leave as the window goes
  wxSize needed = GetSizer()->ComputeFittingClientSize(this);
  needed.DecTo(ClientRoomOf(this));
  SetMinClientSize(needed);
  const wxSize client = GetClientSize();
  wxSize grown = client;
  grown.IncTo(needed);
  if (grown != client) {
    SetClientSize(grown);
    KeepInWorkArea(this);
  }
  contentSizer->Layout();
}

// ---- modal work and termination

void KRTRCMainDialog::AddRow(KRTRCDaemonOverviewPanel* row, size_t index) {
  daemonListSizer->Insert(index, row, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 10);
  rowsChanged = true;
  daemonRows.push_back(row);
}

std::vector<PanelRow*> KRTRCMainDialog::GetPanelRows() const {
  return std::vector<PanelRow*>(daemonRows.begin(), daemonRows.end());
}

void KRTRCMainDialog::RunModal(wxWindow* owner, std::function<void()> work) { modalWork.Add(owner, std::move(work)); }

bool KRTRCMainDialog::WatchTerminationSignals() {
  if (!termination)
    termination = std::make_unique<KRTTermination>(this, [this] { return IsInTick(); }, [this] { StopBySignal(); });
  return termination->Start();
}

bool KRTRCMainDialog::IsTerminationRequested() const { return termination && termination->IsRequested(); }

// ---- the tick

void KRTRCMainDialog::OnTimer(wxTimerEvent&) { Tick(); }

void KRTRCMainDialog::OnPageChanged(wxBookCtrlEvent& event) {
  wxWindow* current = notebook->GetCurrentPage();
  if (!overviewShown && overviewPage && current == overviewPage) {
    overviewShown = true;  // it ticks from now on; it is built below, if the tick has not
    if (!IsInTick()) Tick();  // inside a tick, the next one comes soon
  }
  // A page shows at once what the ticks left alone while it was hidden; a
  // page first shown builds its controls now.
  if (auto* page = dynamic_cast<KRTRCDaemonConfigPanel*>(current)) {
    page->BuildControls();
    page->CatchUp();
  }
  event.Skip();
}

void KRTRCMainDialog::Tick() {
  if (IsBeingDeleted()) return;
  TickScope scope(tickDepth);
  // No local service runs beside this program: the first tick turns its
  // controls off, and nothing turns them on again. (The buttons show their
  // disabled image but stay enabled windows, so their own state is asked:
  // setting the bullet again on every tick made GTK lay the window out.)
  if (runServiceButton->IsButtonEnabled()) {
    serviceStatusBitmap->SetBitmap(KRTGetBitmapResource(kRedBulletImage));
    runServiceButton->Enable(false);
    stopServiceButton->Enable(false);
  }

  // The link's listeners wait for its lock: it is held only while the
  // connections are aged and their values read.
  const std::vector<GatheredService> services = GatherServices(true, 0);
  const wxString found = FormatFoundDaemons(services.size());
  if (foundDaemonsText->GetLabel() != found) foundDaemonsText->SetLabelText(found);

  modalWork.BeginPass();
  UpdateRowList(services, 0);
  if (overviewShown) overviewPage->UpdateView(tickPhase);
  KRTModalWork collected = modalWork.EndPass();
  QueueRowPass(services.size());

  UpdateStatusBar();
  tickPhase = tickPhase == 3 ? 0 : tickPhase + 1;

  // Dialogs of this pass run once the pass is over, in the order they came.
  collected.Run([this] { return !IsTerminationRequested() && !IsBeingDeleted(); });
}

void KRTRCMainDialog::UpdateRowList(const std::vector<GatheredService>& services, size_t first) {
  // New rows are made unseen and the list drawn once, after one layout for
  // all of them: a layout per row made a burst of services freeze the
  // window for minutes.
  std::optional<wxWindowUpdateLocker> frozen;
  if (first + services.size() > daemonRows.size()) frozen.emplace(daemonList);
  UpdateRows(services, first);
  if (ShowOrHideIPv6Rows(services, first)) rowsChanged = true;
  if (rowsChanged) LayOutRows();
}

void KRTRCMainDialog::QueueRowPass(size_t serviceCount) {
  if (daemonRows.size() < serviceCount && !rowPassTimer.IsRunning()) rowPassTimer.StartOnce(kRowPassDelayMilliseconds);
}

void KRTRCMainDialog::MakeWaitingRows(wxTimerEvent&) {
  // Inside a tick (a dialog of it open), the tick queues the next pass.
  if (IsBeingDeleted() || IsInTick()) return;
  TickScope scope(tickDepth);
  // Only the services still without a row: ageing and refreshing the rows
  // made already are the tick's.
  const size_t first = daemonRows.size();
  const std::vector<GatheredService> services = GatherServices(false, first);
  modalWork.BeginPass();
  UpdateRowList(services, first);
  KRTModalWork collected = modalWork.EndPass();
  QueueRowPass(first + services.size());
  collected.Run([this] { return !IsTerminationRequested() && !IsBeingDeleted(); });
}

std::vector<KRTRCMainDialog::GatheredService> KRTRCMainDialog::GatherServices(bool age, size_t first) {
  std::vector<GatheredService> services;
  KRTLock holdList(remoteControl);
  const size_t count = remoteControl->GetConnectionCount();
  if (first < count) services.reserve(count - first);
  for (size_t i = first; i < count; ++i) {
    KRTRemoteConnection* connection = remoteControl->GetConnection(i);
    if (age) {
      KRTLock hold(connection);
      KRTTimeOfDay lastRecord = connection->GetLastDaemonRecordTime();
      const KRTAgeing ageing =
          AgeConnection(connection->GetState(), IsEnteredByHand(connection), GetElapsedMicroseconds(&lastRecord));
      if (ageing.state != connection->GetState()) connection->SetState(ageing.state);
      if (ageing.queueDisconnect) connection->QueueCommand(kKRTMsgDisconnect, nullptr);
    }
    services.push_back({KRTRef<KRTRemoteConnection>::Share(connection), ReadRowSnapshot(connection)});
  }
  return services;
}

void KRTRCMainDialog::UpdateRows(const std::vector<GatheredService>& services, size_t first) {
  bool added = false;  // at least one row is made in a pass
  const size_t end = first + services.size();
  if (loginsAwaited.size() < end) loginsAwaited.resize(end, false);
  // A row is a toolkit window, a fraction of a millisecond to make: a
  // thousand made at once would hold the window for a long moment. A few
  // new rows are made at once; a burst gets its rows over several passes,
  // each making rows for a bounded time, with events handled in between.
  // A connection without its row yet is passed over until it has one.
  const auto started = std::chrono::steady_clock::now();
  const bool burst = end > daemonRows.size() + kRowsMadeAtOnce;
  for (size_t i = first; i < end; ++i) {
    const GatheredService& gathered = services[i - first];
    const bool newRow = i >= daemonRows.size();
    if (newRow) {
      if (burst && added && std::chrono::steady_clock::now() - started >= kRowMakingTime) break;
      AddRowFor(i, gathered);
      added = true;
    }
    // The start logs restored services in on their own threads while the
    // window shows: one that does not get in is offered its connect dialog
    // once its login has ended.
    bool awaited = loginsAwaited[i];
    if (TakesConnectDialog(newRow, awaited, gathered.service.enteredByHand, gathered.service.state)) {
      KRTRCDaemonOverviewPanel* row = daemonRows[i];
      modalWork.Add(row, [row] { row->ConnectService(); });
    }
    loginsAwaited[i] = awaited;
    daemonRows[i]->ShowService(gathered.service, tickPhase);
  }
}

void KRTRCMainDialog::LayOutRows() {
  rowsChanged = false;
  daemonList->FitInside();
  daemonList->Layout();
  Refresh(true);
}

void KRTRCMainDialog::AddRowFor(size_t index, const GatheredService& gathered) {
  auto* row = new KRTRCDaemonOverviewPanel();
  row->SetMainWindow(this);
  row->SetConnection(gathered.connection.get());
  row->SetIndex(static_cast<uint32_t>(index));
  row->Create(daemonList);
  row->CreateControls();  // registers the row
  // A row's size is fixed by its layout: the list's layout takes it as it
  // stands instead of asking every row.
  row->SetMinSize(row->GetBestSize());
}

bool KRTRCMainDialog::ShowOrHideIPv6Rows(const std::vector<GatheredService>& services, size_t first) {
  const bool show = includeIPv6Check->GetValue();
  bool changed = false;
  for (size_t i = first; i < first + services.size() && i < daemonRows.size(); ++i) {
    if (!services[i - first].service.isIPv6 || daemonRows[i]->IsShown() == show) continue;
    daemonRows[i]->Show(show);
    changed = true;
  }
  return changed;
}

void KRTRCMainDialog::UpdateStatusBar() {
  wxWindow* current = notebook->GetCurrentPage();
  if (current == mainPage) {
    const ListenFailure failure = remoteControl->GetListenFailure();
    const std::string notice = discoveryNotice.OnMainPageTick(
        remoteControl->GetIgnoredAnnouncementCount(), KRTRemoteControl::kDiscoveredServiceLimit,
        failure.error != 0 ? FormatListenFailure(failure) : std::string());
    // A notice that has ended gives way at once, whatever the phase.
    const bool noticeEnded = notice.empty() && noticeOnBar;
    noticeOnBar = !notice.empty();
    if (noticeOnBar)
      statusBar->SetText(wxString::FromUTF8(notice), 0);
    else if (tickPhase == 0 || tickPhase == 2 || noticeEnded)
      statusBar->SetText(NextScanningText(statusBar->GetText(0).ToStdString()), 0);
    return;
  }
  noticeOnBar = false;  // a page's own text has taken its place
  for (KRTRCDaemonOverviewPanel* row : daemonRows) {
    if (row->GetConfigPanel() && row->GetConfigPanel() == current) {
      statusBar->SetText(ServicePageStatus(row), 0);
      return;
    }
  }
  statusBar->SetText(OverviewStatus(), 0);
}

wxString KRTRCMainDialog::ServicePageStatus(KRTRCDaemonOverviewPanel* row) const {
  std::string name;
  const bool anonymous = !GetLoginName(row->GetConnection(), &name);
  const std::string text =
      FormatServiceStatus(anonymous, ModelTextToUtf8(name), ::GetAddressText(row->GetConnection()),
                          row->GetView().runtime, row->GetView().units);
  return wxString::FromUTF8(text);
}

wxString KRTRCMainDialog::OverviewStatus() const {
  uint32_t connected = 0;
  uint64_t units = 0;
  for (KRTRCDaemonOverviewPanel* row : daemonRows) {
    if (!IsLoggedIn(row->GetConnection())) continue;
    ++connected;
    if (KRTRef<KRTDaemon> daemon = ShareDaemon(row->GetConnection())) units += daemon->GetRunningUnits();
  }
  return wxString::FromUTF8(FormatOverviewStatus(connected, units));
}

// ---- actions

void KRTRCMainDialog::OnManualConnect(wxMouseEvent& event) {
  ConnectEnteredAddress();
  event.Skip();
}

void KRTRCMainDialog::ConnectEnteredAddress() {
  const std::string text = ToModelText(addressText->GetValue(), kAddressTextLength);
  const ManualConnect decision = DecideManualConnect(text, [this](const KRTNetAddr* address) {
    return KRTRef<KRTRemoteConnection>::Adopt(remoteControl->FindConnection(address));
  });
  switch (decision.action) {
    case ManualConnectAction::kConnectKnown:
      decision.known->SetNotDiscovered(1);
      // Without a row yet, the next tick makes one and runs its connect action.
      if (KRTRCDaemonOverviewPanel* row = FindRow(decision.known.get())) row->ConnectService();
      break;
    case ManualConnectAction::kAddService:
      remoteControl->AppendConnection(NewManualService(decision.address.get()).get());
      break;
    case ManualConnectAction::kNothing: break;
  }
}

KRTRCDaemonOverviewPanel* KRTRCMainDialog::FindRow(const KRTRemoteConnection* connection) const {
  for (KRTRCDaemonOverviewPanel* row : daemonRows)
    if (row->GetConnection() == connection) return row;
  return nullptr;
}

void KRTRCMainDialog::OnIpAddressKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) ConnectEnteredAddress();
  event.Skip();
}

void KRTRCMainDialog::OnRunLocalService(wxMouseEvent& event) {
  StartLocalService();
  event.Skip();
}

void KRTRCMainDialog::OnStopLocalService(wxMouseEvent& event) { event.Skip(); }

void KRTRCMainDialog::OnRemoteControlPreferences(wxMouseEvent& event) {
  if (preferencesDialog) {
    if (preferencesDialog->IsModal()) preferencesDialog->EndModal(wxID_CANCEL);
    preferencesDialog->Destroy();
    preferencesDialog = nullptr;
  }
  auto* dialog = new KRTRCRemoteControlPreferencesDialog();
  dialog->SetRemoteControl(remoteControl);
  dialog->Create(this, kPreferencesDialogId, "Preferences", wxDefaultPosition, wxSize(400, 300),
                 wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");
  dialog->CreateControls();
  preferencesDialog = dialog;
  dialog->ShowModal();
  if (preferencesDialog == dialog) {
    dialog->Destroy();
    preferencesDialog = nullptr;
  }
  event.Skip();
}

void KRTRCMainDialog::OnIncludeIPv6(wxCommandEvent& event) {
  remoteControl->SetIncludeIPv6(includeIPv6Check->GetValue() ? 1 : 0);
  if (!remoteControl->SaveConfig())
    ShowErrorBox(this, wxString::Format("Could not save the settings:\n%s", wxString::FromUTF8(std::strerror(errno))));
  event.Skip();
}

// ---- close

std::vector<uint8_t> KRTRCMainDialog::DisconnectAndCollectRecords(bool ask, bool& declined) {
  std::vector<uint8_t> buffer(kRecordLimit, 0);
  uint32_t position = 0;
  declined = false;
  for (KRTRCDaemonOverviewPanel* row : daemonRows) {
    KRTRemoteConnection* connection = row->GetConnection();
    if (!IsLoggedIn(connection)) continue;
    // Only whole records: one that does not fit is left out.
    const uint32_t start = position;
    if (SerializeObject(buffer.data(), kRecordLimit, position, connection) != kKRTStatusSuccess) position = start;
    if (!ask)
      connection->QueueCommand(kKRTMsgDisconnect, nullptr);
    else if (!row->Disconnect())
      declined = true;
  }
  buffer.resize(position);
  return buffer;
}

bool KRTRCMainDialog::SaveOpenConnections(const std::vector<uint8_t>& records) {
  return remoteControl->ReplaceSavedConnections(records.data(), records.size());
}

// Gives the queued disconnects time to reach the services. A service counts
// as logged in until its connection thread has sent the disconnect and left
// state Connected, not merely taken the command off the queue.
void KRTRCMainDialog::WaitUntilNoneLoggedIn(int milliseconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    bool loggedIn = false;
    for (const KRTRef<KRTRemoteConnection>& connection : remoteControl->GetConnections())
      loggedIn = loggedIn || IsLoggedIn(connection.get());
    if (!loggedIn || std::chrono::steady_clock::now() >= end) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void KRTRCMainDialog::OnClose(wxCloseEvent& event) {
  bool declined = false;
  if (!SaveOpenConnections(DisconnectAndCollectRecords(true, declined)))
    ShowErrorBox(
        this, wxString::Format("Could not save the open connections:\n%s", wxString::FromUTF8(std::strerror(errno))));
  if (declined && event.CanVeto()) {
    event.Veto();  // the user keeps a service with running groups: the window stays
    return;
  }
  WaitUntilNoneLoggedIn(kCloseWaitMilliseconds);
  Hide();
  Destroy();
}

void KRTRCMainDialog::StopBySignal() {
  bool declined = false;
  if (!SaveOpenConnections(DisconnectAndCollectRecords(false, declined)))
    std::fprintf(stderr, "krtrc: could not save the open connections: %s\n", std::strerror(errno));
  WaitUntilNoneLoggedIn(kCloseWaitMilliseconds);
  Hide();
  Destroy();
}
