#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/ModalWork.h"
#include "panel/PanelHost.h"

class krtCheckBox;
class krtModernButton;
class krtNotebook;
class krtPanel;
class krtScrolledWindow;
class krtStaticBitmap;
class krtStaticText;
class krtStatusBar;
class krtTextCtrl;
class wxBoxSizer;
class wxBookCtrlEvent;
class KRTRCDaemonConfigPanel;
class KRTRCDaemonOverviewPanel;
class KRTRCRemoteControlPreferencesDialog;
class KRTRemoteControl;
class KRTTermination;
class ServiceRowList;

// The program's one top-level window. It owns the link (KRTRemoteControl)
// and the 250 ms timer that drives all periodic work: the tick hands the
// Main page's row list (ServiceRowList: ageing, rows, passes of row making,
// the discovery notice) its pass, refreshes the pages and writes the status
// bar. Its notebook holds "Main", one page per logged-in service in
// connection order, and "Overview" last.
class KRTRCMainDialog : public wxDialog, public PanelHost {
 public:
  enum {
    kWindowId = 10000,
    kNotebookId = 10001,
    kMainPageId = 10002,
    kVersionTextId = 10003,
    kRunServiceId = 10004,
    kAddressId = 10006,
    kIncludeIPv6Id = 10007,
    kFoundDaemonsId = 10008,
    kDaemonListId = 10010,
    kStatusBarId = 10050,
    kTimerId = 17500,
  };
  static const int kTickMilliseconds = 250;
  // Members and the link only, without a window (the dynamic-class create
  // function); Create makes the window.
  KRTRCMainDialog();
  KRTRCMainDialog(wxWindow* parent, const wxString& title);
  ~KRTRCMainDialog() override;

  bool Create(wxWindow* parent, const wxString& title);
  // Shows the window; its icon is set the first time.
  bool Show(bool show = true) override;
  void CreateControls();
  static wxBitmap GetBitmapResource(const wxString& name);
  static wxIcon GetIconResource(const wxString& name);

  // What the rows and pages use (PanelHost). A window gets what it needs
  // through its constructor or setters; tests find the controls by their
  // ids (above) and read the rest through a friend (MainWindowTestAccess).
  KRTRemoteControl* GetRemoteControl() const override { return remoteControl; }
  krtNotebook* GetNotebook() const override { return notebook; }
  std::vector<PanelRow*> GetPanelRows() const override;
  void FitPages() override;

  // Runs modal work (a dialog, a question) now, or, while a tick holds the
  // link's lock, right after the tick has let go of it. Work of a window
  // that is gone by then is dropped.
  void RunModal(wxWindow* owner, std::function<void()> work) override;

  // The Connect button's action on the address field's text.
  void ConnectEnteredAddress();

  // SIGINT and SIGTERM end the program from the event loop as the close box
  // does, without a question; false when the signals could not be watched.
  bool WatchTerminationSignals();
  bool IsTerminationRequested() const;
  // One pass of the periodic work (the timer's and the first Overview
  // visit's).
  void Tick();
  // Whether a tick is on the stack.
  bool IsInTick() const { return tickDepth > 0; }

  // Handlers (public for the tests, which drive them like the toolkit).
  void OnTimer(wxTimerEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnIncludeIPv6(wxCommandEvent& event);
  void OnManualConnect(wxMouseEvent& event);
  void OnIpAddressKeyUp(wxKeyEvent& event);
  void OnRunLocalService(wxMouseEvent& event);
  void OnStopLocalService(wxMouseEvent& event);
  void OnRemoteControlPreferences(wxMouseEvent& event);

 private:
  void CreateHeader(wxBoxSizer* top);
  void CreateMainPage();
  void CreateStatusPanel(wxBoxSizer* top);
  void BindHandlers();

  // Between ticks, while a burst still waits for rows: the row list's pass,
  // with the tick's care (no pass inside a tick, modal work run after it).
  void MakeWaitingRows();
  // Runs the modal work a pass collected, while the window stays.
  void RunCollected(KRTModalWork& collected);
  void UpdateStatusBar();
  // The status bar's word on services whose systems take nothing while the
  // user's commands wait for them, or else on a service that asks faster
  // than it reads; "" when there is none.
  std::string ServicesNoticeText() const;
  wxString ServicePageStatus(KRTRCDaemonOverviewPanel* row) const;
  wxString OverviewStatus() const;

  // Close steps. `ask`: the disconnect question for services with running
  // groups, which the user may decline; without it every service is let go.
  std::vector<uint8_t> DisconnectAndCollectRecords(bool ask, bool& declined);
  // False when the file could not be written (errno tells why).
  bool SaveOpenConnections(const std::vector<uint8_t>& records);
  // Saves them, or says why it could not: in a box, or on stderr.
  void SaveOpenConnectionsOrSay(const std::vector<uint8_t>& records, bool box);
  // Each logged-in connection ends by the close's deadline, whatever still
  // waits for its service.
  void EndConnectionsInTime() const;
  // Until no service is logged in and every connection has let go of its
  // socket (the save needs a descriptor), or the time is up.
  void WaitUntilAllLoggedOut(int milliseconds) const;
  // What the connections that ended say of the user's commands they did
  // not deliver, taken from them and from the rows that took an ending and
  // have not told it yet: one text, "" when none has anything to say. The
  // close says it while its window is still there.
  std::string TakeEndingsText() const;
  // A stop by SIGINT or SIGTERM: the close box's steps with no question that
  // needs an answer (a desktop logout sends it and waits for no one).
  void StopBySignal();

  wxBoxSizer* contentSizer = nullptr;
  krtNotebook* notebook = nullptr;
  krtPanel* mainPage = nullptr;
  wxBoxSizer* mainPageSizer = nullptr;
  krtModernButton* runServiceButton = nullptr;
  krtModernButton* stopServiceButton = nullptr;
  krtStaticBitmap* serviceStatusBitmap = nullptr;
  krtStaticText* servicePidText = nullptr;
  krtTextCtrl* addressText = nullptr;
  krtModernButton* connectButton = nullptr;
  krtModernButton* controllerPreferencesButton = nullptr;
  krtStaticText* foundDaemonsText = nullptr;
  krtCheckBox* includeIPv6Check = nullptr;
  krtScrolledWindow* daemonList = nullptr;
  krtStatusBar* statusBar = nullptr;
  KRTRemoteControl* remoteControl = nullptr;
  KRTRCDaemonConfigPanel* overviewPage = nullptr;
  bool overviewShown = false;
  std::unique_ptr<ServiceRowList> rows;
  bool noticeOnBar = false;  // the status bar shows a discovery notice
  bool serviceNoticeOnBar = false;  // ... or names a service that reads nothing or asks too fast
  KRTRCRemoteControlPreferencesDialog* preferencesDialog = nullptr;
  wxTimer timer;
  int32_t tickPhase = 0;
  int tickDepth = 0;
  bool tickQueued = false;  // the timer's tick waits in the event queue
  // The close has begun: no tick runs, nor the dialogs a tick collected,
  // which would open over a window about to go.
  bool closing = false;
  KRTModalWork modalWork;
  std::unique_ptr<KRTTermination> termination;

  friend struct MainWindowTestAccess;
  wxDECLARE_DYNAMIC_CLASS(KRTRCMainDialog);
  wxDECLARE_EVENT_TABLE();
};
