#include "app/KRTRCDaemonOverviewPanel.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/DisconnectQuestion.h"
#include "app/KRTRCDaemonConnectDialog.h"
#include "app/KRTRCMainDialog.h"
#include "app/KRTRCVersionHintDialog.h"
#include "app/RowTexts.h"
#include "app/RowView.h"
#include "app/ServiceVersion.h"
#include "app/UnsentCommandsNotice.h"
#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "link/ConnectionStanding.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"

wxIMPLEMENT_CLASS(KRTRCDaemonOverviewPanel, wxPanel);

wxBEGIN_EVENT_TABLE(KRTRCDaemonOverviewPanel, krtPanel)
  EVT_PAINT(KRTRCDaemonOverviewPanel::OnPaint)
  EVT_LEFT_DCLICK(KRTRCDaemonOverviewPanel::OnDoubleClick)
  EVT_LEFT_UP(KRTRCDaemonOverviewPanel::OnLeftUp)
  EVT_RIGHT_UP(KRTRCDaemonOverviewPanel::OnRightUp)
  EVT_KEY_DOWN(KRTRCDaemonOverviewPanel::OnKeyDown)
  EVT_MOTION(KRTRCDaemonOverviewPanel::OnMotion)
  EVT_LEAVE_WINDOW(KRTRCDaemonOverviewPanel::OnLeave)
  EVT_SET_FOCUS(KRTRCDaemonOverviewPanel::OnFocusChange)
  EVT_KILL_FOCUS(KRTRCDaemonOverviewPanel::OnFocusChange)
  EVT_MENU(KRTRCDaemonOverviewPanel::kConnectMenuId, KRTRCDaemonOverviewPanel::OnConnect)
  EVT_MENU(KRTRCDaemonOverviewPanel::kDisconnectMenuId, KRTRCDaemonOverviewPanel::OnDisconnect)
wxEND_EVENT_TABLE()

namespace {

const char kMenuImage[] = "krtlib/graphics/16/bg_grey/navigate_open_bg_grey_16.xpm";
const char kYellowStar[] = "krtlib/graphics/64/tallwick_star_yellow.xpm";

wxFont TitleFont() { return LookHeadingFont(11); }
wxFont LineFont() { return LookFont(9); }

// The labels of the five lines, in the order of RowLayout's lines.
std::array<wxString, RowLayout::kLines> LineLabels() {
  return {_("Status:"), _("Version:"), _("CPU:"), _("Simulated Units:"), _("Runtime:")};
}

std::array<const std::string*, RowLayout::kLines> LineValues(const RowView& view) {
  return {&view.state, &view.version, &view.cpu, &view.units, &view.runtime};
}

wxString PartText(const RowView& view, RowPart part) {
  if (part == RowPart::kNone) return wxString();
  if (part == RowPart::kTitle) return wxString::FromUTF8(view.title);
  return wxString::FromUTF8(*LineValues(view)[size_t(part) - size_t(RowPart::kState)]);
}

wxFont PartFont(RowPart part) { return part == RowPart::kTitle ? TitleFont() : LineFont(); }

wxSize GetTextExtentOf(const wxWindow& window, const wxString& text, const wxFont& font) {
  wxSize extent;
  window.GetTextExtent(text, &extent.x, &extent.y, nullptr, nullptr, &font);
  return extent;
}

wxBitmap MenuImage() { return KRTGetBitmapResource(kMenuImage); }

// A text wider than its room ends with an ellipsis: cut mid-letter, a long
// version read as a whole, different one. The clip stays for a slanted
// face, whose last letter reaches past the width it measures.
void DrawInRoom(wxDC& dc, const wxString& text, const wxRect& room) {
  wxDCClipper clip(dc, room);
  const bool fits = dc.GetTextExtent(text).x <= room.width;
  dc.DrawText(fits ? text : wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, room.width, wxELLIPSIZE_FLAGS_NONE),
              room.GetPosition());
}

// The menu image as a disabled button shows it; made once and kept, as the
// image cache keeps its bitmaps, so that none outlives the toolkit.
wxBitmap DisabledMenuImage() {
  static const wxBitmap* const disabled = new wxBitmap(MenuImage().ConvertToDisabled());
  return *disabled;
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
  if (connection) connection->Release();
}

void KRTRCDaemonOverviewPanel::SetConnection(KRTRemoteConnection* value) {
  if (value) value->AddRef();
  if (connection) connection->Release();
  connection = value;
}

bool KRTRCDaemonOverviewPanel::TakeOver(KRTRemoteConnection* successor) {
  if (page) return false;
  SetConnection(successor);
  // Nothing of the service before: the next refresh draws it whole.
  hasView = false;
  if (pointed != RowPart::kNone) ShowTipOf(RowPart::kNone);
  return true;
}

bool KRTRCDaemonOverviewPanel::Create(wxWindow* parent) {
  if (!krtPanel::Create(parent, kRowId, wxDefaultPosition, wxSize(kRowWidth, -1),
                        wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN, "panel"))
    return false;
  // Everything is painted in OnPaint: no background for the toolkit to draw.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return true;
}

wxBitmap KRTRCDaemonOverviewPanel::GetBitmapResource(const wxString& name) {
  return ListedImage(name, {kMenuImage, kYellowStar});
}

void KRTRCDaemonOverviewPanel::CreateControls() {
  const wxSize line = GetTextExtentOf(*this, "Hg", LineFont());
  metrics.lineHeight = line.y;
  metrics.menuImage = MenuImage().GetSize();
  metrics.stateIcon = KRTGetServiceIcon(KRTServiceIcon::StarYellow).GetSize();
}

void KRTRCDaemonOverviewPanel::MeasureTitle() {
  metrics.title = GetTextExtentOf(*this, wxString::FromUTF8(shown.title), TitleFont());
  layout = LayOutRow(kRowWidth, metrics);
}

void KRTRCDaemonOverviewPanel::UpdateStatus(int phase) { ShowService(ReadRowSnapshot(connection), phase); }

void KRTRCDaemonOverviewPanel::ShowService(const RowSnapshot& service, int phase) {
  ShowView(MakeRowView(service));
  UpdatePage(service.state, phase);
  ReportEnding();
}

void KRTRCDaemonOverviewPanel::ShowView(const RowView& view) {
  // At rest nothing differs and nothing is drawn again. The first view
  // measures the title and so gives the row its layout and size.
  if (hasView && shown == view) return;
  const bool newTitle = !hasView || shown.title != view.title;
  shown = view;
  hasView = true;
  // A new title moves only itself: the row keeps its size.
  if (newTitle) MeasureTitle();
  if (pointed != RowPart::kNone) ShowTipOf(pointed);
  Refresh(false);
}

bool KRTRCDaemonOverviewPanel::IsCut(RowPart part) const {
  return GetTextExtentOf(*this, PartText(shown, part), PartFont(part)).x > RoomOf(layout, part).width;
}

// Measured only for the row under the pointer: a lab lists a thousand rows.
void KRTRCDaemonOverviewPanel::ShowTipOf(RowPart part) {
  pointed = part;
  const wxString tip = part != RowPart::kNone && IsCut(part) ? PartText(shown, part) : wxString();
  if (GetToolTipText() != tip) SetToolTip(tip);
}

void KRTRCDaemonOverviewPanel::OnMotion(wxMouseEvent& event) {
  const RowPart part = RowPartAt(layout, event.GetPosition());
  if (part != pointed) ShowTipOf(part);
  event.Skip();
}

void KRTRCDaemonOverviewPanel::OnLeave(wxMouseEvent& event) {
  ShowTipOf(RowPart::kNone);
  event.Skip();
}

void KRTRCDaemonOverviewPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DrawOn(dc);
}

void KRTRCDaemonOverviewPanel::DrawOn(wxDC& dc) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(LookFrameBlue()));
  dc.DrawRectangle(wxRect(layout.size));
  wxRect inside = layout.inner;
  if (focused) {
    dc.SetBrush(wxBrush(LookFocusMark()));
    dc.DrawRectangle(inside);
    inside.Deflate(RowLayout::kFocusMarkWidth);
  }
  dc.SetBrush(wxBrush(LookRowGrey()));
  dc.DrawRectangle(inside);
  dc.SetTextForeground(LookFrameBlue());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  dc.SetFont(TitleFont());
  DrawInRoom(dc, wxString::FromUTF8(shown.title), layout.title);
  dc.DrawBitmap(shown.menuEnabled ? MenuImage() : DisabledMenuImage(), layout.menu.GetPosition(), true);
  dc.DrawBitmap(ServiceIcon(shown.image), layout.stateIcon.GetPosition(), true);

  dc.SetFont(LineFont());
  const std::array<wxString, RowLayout::kLines> labels = LineLabels();
  const std::array<const std::string*, RowLayout::kLines> values = LineValues(shown);
  for (size_t line = 0; line < labels.size(); ++line) {
    dc.DrawText(labels[line], layout.labels[line]);
    DrawInRoom(dc, wxString::FromUTF8(*values[line]), layout.values[line]);
  }
}

void KRTRCDaemonOverviewPanel::UpdatePage(int32_t state, int phase) {
  if (IsLoggedInState(state)) {
    if (!page) {
      page = new KRTRCDaemonConfigPanel(mainWindow, mainWindow->GetNotebook(), this, connection);
      logoutAsked = false;
    }
    page->UpdateView(phase);
  } else if (page) {
    // Not deleted outright: a handler of the page may be waiting in a
    // dialog right now.
    KRTRCDaemonConfigPanel::Discard(page, logoutAsked);
    page = nullptr;
  }
  // Only a page shows it: a row without one asks its connection nothing.
  logoutShown = logoutWatch.Note(page != nullptr && connection->IsDisconnecting(), StandingClock::NowMicros());
}

void KRTRCDaemonOverviewPanel::ReportEnding() {
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  if (!ending) return;
  untoldEndings.push_back(
      {GetAddressText(connection), ending.notReached, ending.takenUnread, ending.shownCarriedOut, ending.outOfMemory});
  // After the tick has given back the remote control's lock. What the close
  // told meanwhile is not told again.
  mainWindow->RunModal(this, [this] {
    const std::string text = ConnectionsEndedText(TakeUntoldEndings());
    if (!text.empty()) ShowErrorBox(mainWindow, ToDisplayText(text), "Error");
  });
}

std::vector<ServiceEnding> KRTRCDaemonOverviewPanel::TakeUntoldEndings() { return std::exchange(untoldEndings, {}); }

void KRTRCDaemonOverviewPanel::ShowContextMenu(const wxPoint& at) {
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
  GetPanelWindowProvider().ShowPopupMenu(this, &menu, at);
}

void KRTRCDaemonOverviewPanel::OnLeftUp(wxMouseEvent& event) {
  if (shown.menuEnabled && layout.menu.Contains(event.GetPosition())) ShowContextMenu();
  event.Skip();
}

void KRTRCDaemonOverviewPanel::OnRightUp(wxMouseEvent& event) {
  ShowContextMenu();
  event.Skip();
}

void KRTRCDaemonOverviewPanel::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_MENU:
    case WXK_WINDOWS_MENU:
      // At the row, not at a pointer that may be anywhere on the screen.
      if (shown.menuEnabled) ShowContextMenu(layout.keyMenu);
      return;
    default:
      event.Skip();
  }
}

void KRTRCDaemonOverviewPanel::OnFocusChange(wxFocusEvent& event) {
  focused = event.GetEventType() == wxEVT_SET_FOCUS;
  Refresh(false);
  event.Skip();
}

void KRTRCDaemonOverviewPanel::OnDoubleClick(wxMouseEvent& event) {
  // The menu image is a button: two quick clicks on it are two clicks.
  if (layout.menu.Contains(event.GetPosition())) {
    event.Skip();
    return;
  }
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
  // The connection may be about to go, its place in the link's list taken.
  if (leftList) return;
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
  if (leftList) return false;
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
  logoutAsked = true;
  return true;
}
