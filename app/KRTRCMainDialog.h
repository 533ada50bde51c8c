#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/DiscoveryNotice.h"
#include "app/ModalWork.h"
#include "app/RowView.h"
#include "model/KRTRef.h"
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
class KRTRemoteConnection;
class KRTRemoteControl;
class KRTTermination;

// The program's one top-level window. It owns the link (KRTRemoteControl)
// and the 250 ms timer that drives all periodic work: the tick ages the
// connections, gives every new connection its overview row, refreshes rows
// and pages and writes the status bar. Its notebook holds "Main", one page
// per logged-in service in connection order, and "Overview" last.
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
    kRowPassTimerId = 17501,
    kPreferencesDialogId = 26000,
  };
  static const int kTickMilliseconds = 250;
  // New rows made in one pass: all of them when there are at most this many,
  // otherwise as many as this time allows (at least one), so that the window
  // keeps answering while a burst of services gets its rows. A tick that
  // leaves rows unmade queues a pass of row making after the events waiting.
  static constexpr size_t kRowsMadeAtOnce = 16;
  static constexpr std::chrono::milliseconds kRowMakingTime{20};
  // The wait before such a pass: long enough for the timers and input that
  // are due to come first.
  static const int kRowPassDelayMilliseconds = 10;
  // How long a close waits for queued disconnects to reach the services;
  // whatever is still logged in then is logged out by the link's shutdown.
  static const int kCloseWaitMilliseconds = 3000;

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

  // A new row takes its place in the service list at `index` and registers
  // itself, before its connect action can run. The page is not laid out:
  // the tick or pass does that once for all the rows it added.
  void AddRow(KRTRCDaemonOverviewPanel* row, size_t index);
  // Runs modal work (a dialog, a question) now, or, while a tick holds the
  // link's lock, right after the tick has let go of it. Work of a window
  // that is gone by then is dropped.
  void RunModal(wxWindow* owner, std::function<void()> work) override;

  // The Connect button's action on the address field's text.
  void ConnectEnteredAddress();
  // The overview row of a connection, or null while it has none.
  KRTRCDaemonOverviewPanel* FindRow(const KRTRemoteConnection* connection) const;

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

  // Tick steps. What the rows show is gathered under the link's lock; rows
  // and pages are updated after it is released. `services` holds the
  // connections from index `first` on.
  struct GatheredService {
    KRTRef<KRTRemoteConnection> connection;
    RowSnapshot service;
  };
  // `age`: the tick's ageing of each connection first.
  std::vector<GatheredService> GatherServices(bool age, size_t first);
  // Rows from `first` on: made when missing, then refreshed.
  void UpdateRowList(const std::vector<GatheredService>& services, size_t first);
  void UpdateRows(const std::vector<GatheredService>& services, size_t first);
  // Between ticks, while a burst still waits for rows: makes more of them.
  void QueueRowPass(size_t serviceCount);
  void MakeWaitingRows(wxTimerEvent& event);
  // One layout of the list for every row added, shown, hidden or gone since
  // the last.
  void LayOutRows();
  void AddRowFor(size_t index, const GatheredService& gathered);
  // Whether a row was shown or hidden.
  bool ShowOrHideIPv6Rows(const std::vector<GatheredService>& services, size_t first);
  void UpdateStatusBar();
  wxString ServicePageStatus(KRTRCDaemonOverviewPanel* row) const;
  wxString OverviewStatus() const;

  // Close steps. `ask`: the disconnect question for services with running
  // groups, which the user may decline; without it every service is let go.
  std::vector<uint8_t> DisconnectAndCollectRecords(bool ask, bool& declined);
  // False when the file could not be written (errno tells why).
  bool SaveOpenConnections(const std::vector<uint8_t>& records);
  void WaitUntilNoneLoggedIn(int milliseconds) const;
  // A stop by SIGINT or SIGTERM: the close box's steps with no question that
  // needs an answer (a desktop logout sends it and waits for no one).
  void StopBySignal();

  krtStaticText* versionText = nullptr;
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
  wxBoxSizer* daemonListSizer = nullptr;
  krtStatusBar* statusBar = nullptr;
  KRTRemoteControl* remoteControl = nullptr;
  KRTRCDaemonConfigPanel* overviewPage = nullptr;
  bool overviewShown = false;
  std::vector<KRTRCDaemonOverviewPanel*> daemonRows;
  // Rows came or went since the list was last laid out.
  bool rowsChanged = false;
  // Fires once after a pass that left rows unmade; a timer, not a queued
  // call, so that input and drawing get their turn between two passes.
  wxTimer rowPassTimer;
  DiscoveryNotice discoveryNotice;
  bool noticeOnBar = false;  // the status bar shows a discovery notice
  // Per row: made while a login of the start was under way, which has not
  // ended yet.
  std::vector<bool> loginsAwaited;
  KRTRCRemoteControlPreferencesDialog* preferencesDialog = nullptr;
  wxTimer timer;
  int32_t tickPhase = 0;
  int tickDepth = 0;
  KRTModalWork modalWork;
  std::unique_ptr<KRTTermination> termination;

  friend struct MainWindowTestAccess;
  wxDECLARE_DYNAMIC_CLASS(KRTRCMainDialog);
  wxDECLARE_EVENT_TABLE();
};
