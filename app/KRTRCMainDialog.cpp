#include "app/KRTRCMainDialog.h"

#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/krtWx.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/LocalService.h"
#include "app/LogoutNotice.h"
#include "app/ManualConnect.h"
#include "app/ServiceRowList.h"
#include "app/ServiceVersion.h"
#include "app/StatusBarText.h"
#include "app/Termination.h"
#include "app/UnsentCommandsNotice.h"
#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "common/ScreenFit.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "link/ConnectionStanding.h"
#include "link/HostNameLookups.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/ListenFailure.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/TimeOfDay.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "prefs/KRTRCRemoteControlPreferencesDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(KRTRCMainDialog, wxDialog);

wxBEGIN_EVENT_TABLE(KRTRCMainDialog, wxDialog)
  EVT_CLOSE(KRTRCMainDialog::OnClose)
  EVT_NOTEBOOK_PAGE_CHANGED(KRTRCMainDialog::kNotebookId, KRTRCMainDialog::OnPageChanged)
  EVT_CHECKBOX(KRTRCMainDialog::kIncludeIPv6Id, KRTRCMainDialog::OnIncludeIPv6)
  EVT_TIMER(KRTRCMainDialog::kTimerId, KRTRCMainDialog::OnTimer)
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
  if (rows) rows->StopPasses();
  termination.reset();
  rows.reset();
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
  krtStaticText* versionText = NewText(header, wxString::FromUTF8(FormatProgramVersion()), wxDefaultSize, 0,
                                       LookHeadingFont(11), kVersionTextId);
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
  rows = std::make_unique<ServiceRowList>(*this, *daemonList, [this] { MakeWaitingRows(); });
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

std::vector<PanelRow*> KRTRCMainDialog::GetPanelRows() const {
  return std::vector<PanelRow*>(rows->Rows().begin(), rows->Rows().end());
}

void KRTRCMainDialog::RunModal(wxWindow* owner, std::function<void()> work) { modalWork.Add(owner, std::move(work)); }

bool KRTRCMainDialog::WatchTerminationSignals() {
  if (!termination)
    termination = std::make_unique<KRTTermination>(this, [this] { return IsInTick(); }, [this] { StopBySignal(); });
  return termination->Start();
}

bool KRTRCMainDialog::IsTerminationRequested() const { return termination && termination->IsRequested(); }

// ---- the tick

// The tick runs from the event queue, not inside the timer's own call: the
// toolkit calls a timer again only once its call has returned, so a dialog
// the tick opens (the modal work it collected, a page's question) would
// hold every later tick until it closed. From the queue, the ticks go on
// inside the dialog's loop, and end it when its service drops out.
void KRTRCMainDialog::OnTimer(wxTimerEvent&) {
  if (tickQueued) return;
  tickQueued = true;
  CallAfter([this] {
    tickQueued = false;
    Tick();
  });
}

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
  if (IsBeingDeleted() || closing) return;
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

  modalWork.BeginPass();
  const size_t services = rows->Tick(tickPhase, includeIPv6Check->GetValue());
  if (overviewShown) overviewPage->UpdateView(tickPhase);
  KRTModalWork collected = modalWork.EndPass();
  const wxString found = FormatFoundDaemons(services);
  if (foundDaemonsText->GetLabel() != found) foundDaemonsText->SetLabelText(found);

  UpdateStatusBar();
  tickPhase = tickPhase == 3 ? 0 : tickPhase + 1;
  RunCollected(collected);
}

void KRTRCMainDialog::MakeWaitingRows() {
  // Inside a tick (a dialog of it open), the tick queues the next pass.
  if (IsBeingDeleted() || closing || IsInTick()) return;
  TickScope scope(tickDepth);
  modalWork.BeginPass();
  rows->MakeWaitingRows(tickPhase, includeIPv6Check->GetValue());
  KRTModalWork collected = modalWork.EndPass();
  RunCollected(collected);
}

// Dialogs of a pass run once the pass is over, in the order they came.
void KRTRCMainDialog::RunCollected(KRTModalWork& collected) {
  collected.Run([this] { return !IsTerminationRequested() && !IsBeingDeleted() && !closing; });
}

void KRTRCMainDialog::UpdateStatusBar() {
  // Whatever the page: the user's commands wait there.
  const std::string serviceNotice = ServicesNoticeText();
  const bool serviceNoticeEnded = serviceNotice.empty() && serviceNoticeOnBar;
  serviceNoticeOnBar = !serviceNotice.empty();
  if (serviceNoticeOnBar) {
    statusBar->SetText(wxString::FromUTF8(serviceNotice), 0);
    return;
  }
  wxWindow* current = notebook->GetCurrentPage();
  if (current == mainPage) {
    const std::string notice = rows->DiscoveryNoticeText();
    // A notice that has ended gives way at once, whatever the phase.
    const bool noticeEnded = (notice.empty() && noticeOnBar) || serviceNoticeEnded;
    noticeOnBar = !notice.empty();
    if (noticeOnBar)
      statusBar->SetText(wxString::FromUTF8(notice), 0);
    else if (tickPhase == 0 || tickPhase == 2 || noticeEnded)
      statusBar->SetText(NextScanningText(statusBar->GetText(0).ToStdString()), 0);
    return;
  }
  noticeOnBar = false;  // a page's own text has taken its place
  for (KRTRCDaemonOverviewPanel* row : rows->Rows()) {
    if (row->GetConfigPanel() && row->GetConfigPanel() == current) {
      statusBar->SetText(ServicePageStatus(row), 0);
      return;
    }
  }
  statusBar->SetText(OverviewStatus(), 0);
}

std::string KRTRCMainDialog::ServicesNoticeText() const {
  std::vector<ServiceSending> sending;
  const int64_t now = StandingClock::NowMicros();
  for (KRTRCDaemonOverviewPanel* row : rows->Rows()) {
    KRTRemoteConnection* connection = row->GetConnection();
    // A logout under way says so on its page, in place of the notice.
    if (!IsLoggedIn(connection) || row->ShowsLogoutUnderWay()) continue;
    const KRTRemoteConnection::SendStanding standing = connection->GetSendStanding();
    ServiceSending one;
    one.service = ::GetAddressText(connection);
    one.stalledMicros = standing.stalledSinceMicros == 0 ? 0 : now - standing.stalledSinceMicros;
    one.commandsNotReached = standing.commandsNotReached;
    one.commandsHeld = standing.commandsHeld;
    one.refusedRequests = standing.refusedRequests;
    one.sinceLastRefusedMicros = standing.lastRefusedMicros == 0 ? -1 : now - standing.lastRefusedMicros;
    sending.push_back(one);
  }
  // A service that reads nothing first: the user's commands wait for it.
  const std::string stalled = StalledServicesNotice(sending);
  return stalled.empty() ? RefusedRequestsNotice(sending) : stalled;
}

wxString KRTRCMainDialog::ServicePageStatus(KRTRCDaemonOverviewPanel* row) const {
  // In place of the login's figures, which a logout under way no longer changes.
  if (row->ShowsLogoutUnderWay()) return wxString::FromUTF8(LogoutStatusText(::GetAddressText(row->GetConnection())));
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
  for (KRTRCDaemonOverviewPanel* row : rows->Rows()) {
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
      if (KRTRCDaemonOverviewPanel* row = rows->Find(decision.known.get())) row->ConnectService();
      break;
    case ManualConnectAction::kAddService:
      remoteControl->AppendConnection(NewManualService(decision.address.get()).get());
      break;
    case ManualConnectAction::kNothing: break;
  }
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
  dialog->Create(this, KRTRCRemoteControlPreferencesDialog::kDialogId, "Preferences", wxDefaultPosition,
                 wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");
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
