#pragma once
#include <cstdint>
#include <vector>

#include <wx/krtWx.h>

#include "app/LogoutNotice.h"
#include "app/RowLayout.h"
#include "app/RowView.h"
#include "app/UnsentCommandsNotice.h"
#include "panel/PanelHost.h"

class wxDC;
class KRTRCDaemonConfigPanel;
class KRTRCMainDialog;
class KRTRemoteConnection;

// One known service on the main window's "Main" page: its title, a state
// icon and five lines (state, version, CPU, running units, runtime), a menu
// with "Connect" or "Disconnect", and the service's notebook page, which the
// row creates while the service is logged in and deletes when it falls back.
// The row is a single window that draws all it shows (app/RowLayout.h says
// why); a click on its menu image or a right click anywhere on it opens its
// menu at the pointer, Space, Enter or the menu key while it has the focus
// under the menu image. A title or value cut to its room ends with an
// ellipsis and is whole in the tooltip of its part.
class KRTRCDaemonOverviewPanel : public krtPanel, public PanelRow {
 public:
  enum {
    kRowId = 20000,
    kConnectMenuId = 20100,
    kDisconnectMenuId = 20101,
  };
  static const int kRowWidth = 275;

  // The creator (the Main page's row list) sets the main window, the
  // connection and the index, calls Create and CreateControls, puts the row
  // in its list and refreshes it.
  KRTRCDaemonOverviewPanel() = default;
  ~KRTRCDaemonOverviewPanel() override;

  void SetMainWindow(KRTRCMainDialog* value) { mainWindow = value; }
  // Adds a reference of the row's own.
  void SetConnection(KRTRemoteConnection* value);
  void SetIndex(uint32_t value) { index = value; }
  bool Create(wxWindow* parent);
  void CreateControls();

  // Refreshes texts, icon and menu button and creates or deletes the page;
  // `phase` is the tick phase 0..3. ShowService does it with what the tick
  // gathered; UpdateStatus reads the service first.
  void UpdateStatus(int phase);
  void ShowService(const RowSnapshot& service, int phase);

  // The row's service gave its place: the row has left the list, and
  // whatever of it is still open (a menu, a key) acts on nothing.
  void LeaveList() { leftList = true; }
  // The row shows `successor` from its next refresh on, in place of a
  // service that gave its place to it: false, and nothing changed, while the
  // row has a page (its service is logged in). Only while no dialog or menu
  // is open: a handler of the row may wait in one, for the service it began
  // with.
  bool TakeOver(KRTRemoteConnection* successor);

  uint32_t GetIndex() const { return index; }
  KRTRemoteConnection* GetConnection() const override { return connection; }
  KRTRCDaemonConfigPanel* GetConfigPanel() const override { return page; }
  // The texts, image and menu flag the row shows (empty before the first
  // refresh), and where it draws them.
  const RowView& GetView() const { return shown; }
  const RowLayout& GetLayout() const { return layout; }
  // The logout of the row's page has waited longer than a moment, as the
  // last refresh saw (LogoutWatch).
  bool ShowsLogoutUnderWay() const { return logoutShown; }
  // Draws the row as its window shows it (the focus mark included).
  void DrawOn(wxDC& dc);
  static wxBitmap GetBitmapResource(const wxString& name);

  // The actions behind the menu, the double click and the main window: the
  // version check and the connect dialog; the disconnect, which asks about
  // running groups first (false when the user keeps the service); the
  // menu, at `at` in the row or by default at the pointer.
  void ConnectService();
  bool Disconnect() override;
  void ShowContextMenu(const wxPoint& at = wxDefaultPosition);
  // The endings the row took from its connection and has not told yet,
  // which it forgets: the close tells them where no box of the row will.
  std::vector<ServiceEnding> TakeUntoldEndings();

  void OnConnect(wxCommandEvent& event);
  void OnDisconnect(wxCommandEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);

  // The row takes no colour or font of its own from its parent: wxGTK
  // gives every window with one a toolkit style, and each such window's
  // teardown scans those of all the others.
  void InheritAttributes() override {}

 protected:
  wxSize DoGetBestSize() const override { return layout.size; }

 private:
  void ShowView(const RowView& view);
  void MeasureTitle();
  bool IsCut(RowPart part) const;
  void ShowTipOf(RowPart part);
  void UpdatePage(int32_t state, int phase);
  // A connection that ended with the user's commands unsent, or for want of
  // memory, says so once, over the main window: its page is gone. The box
  // comes after the tick; a signal or the close may come first, and tells
  // what the row took instead.
  void ReportEnding();
  void ShowVersionHint();
  bool IsServiceOutdated() const;
  void OnPaint(wxPaintEvent& event);
  void OnFocusChange(wxFocusEvent& event);

  uint32_t index = 0;
  KRTRCMainDialog* mainWindow = nullptr;
  // The user asked for the logout of the page's login: its windows close
  // without a word.
  bool logoutAsked = false;
  LogoutWatch logoutWatch;
  bool logoutShown = false;
  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  // Taken from the connection; told by the row's box, or by the close.
  std::vector<ServiceEnding> untoldEndings;
  // What the row shows; `hasView` is false before the first refresh.
  RowView shown;
  bool hasView = false;
  RowMetrics metrics;
  RowLayout layout;
  // Set by the focus events: the mark is drawn for what they said last.
  bool focused = false;
  // The text under the pointer, whose tooltip the row shows if it is cut.
  RowPart pointed = RowPart::kNone;
  bool leftList = false;

  wxDECLARE_CLASS(KRTRCDaemonOverviewPanel);
  wxDECLARE_EVENT_TABLE();
};
