#pragma once
// What the benchmarks of a service's page in the program's own main window
// share: a test service on loopback logged in to the window, its page shown
// once every group is a row, and the questions and the file chooser a click
// opens answered as a user would.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "GuiBenchMain.h"
#include "LoggedInService.h"
#include "app/KRTRCMainDialog.h"
#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/ChooserWidget.h"
#include "support/ToolkitCall.h"

// Runs the event loop until `done` or `limit`; false on the limit. It
// looks at `done` between every two events and never sleeps: for the time
// from a click to what the window's thread makes of it, not for a figure of
// the whole process's CPU, of which it takes a core.
inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (loop.Pending()) {
      loop.Dispatch();
    } else {
      // What was queued (the window's tick is) runs before the idle work.
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }
  return true;
}

inline void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// Answers every question Yes, noting when, and an open dialog by typing
// the path into the real chooser's location and accepting it.
class Answers : public wxModalDialogHook {
 public:
  explicit Answers(std::string path = {}) : path(std::move(path)) {
    typing.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { TypeIntoChooser(); });
    Register();
  }
  ~Answers() override { Unregister(); }

  int questions = 0;
  std::chrono::steady_clock::time_point answered;
  // The text of every box answered, in order.
  std::vector<wxString> messages;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      ++questions;
      answered = std::chrono::steady_clock::now();
      messages.push_back(box->GetMessage());
      return wxID_YES;
    }
    if (!dynamic_cast<wxFileDialog*>(dialog) || path.empty()) return wxID_CANCEL;
    chooser = dialog;
    typing.Start(200);
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  // Again at each step while the chooser is up, but only while it is at
  // rest: an accept while it works cancels the lookup of the one before.
  void TypeIntoChooser() {
    if (!chooser) return typing.Stop();
    if (!chooser->IsModal() || FileChooserIsBusy(chooser->GetHandle())) return;
    void* widget = FindFileChooserWidget(chooser->GetHandle());
    if (widget)
      ToolkitCall<void (*)(void*, const char*, ...)>("g_signal_emit_by_name")(widget, "location-popup", path.c_str());
    constexpr int kAccept = -3;
    ToolkitCall<void (*)(void*, int)>("gtk_dialog_response")(chooser->GetHandle(), kAccept);
  }

  std::string path;
  wxWeakRef<wxDialog> chooser;
  wxTimer typing;
};

// A busy service's options: its daemon record every second, as a service
// sends it; the many frames it receives only counted.
inline FakeServiceOptions CountingServiceOptions() {
  FakeServiceOptions options;
  options.tcpDaemonRecords = true;
  options.keepFrames = false;
  return options;
}

// A test service on 127.0.0.1 with its interface and these groups,
// logged in to the program's main window (its tick and SIGTERM handler
// running) and its page shown once the page has every group as a row.
// The longest the event loop was held: a timer that should turn every
// 10 ms notes its longest gap.
class LoopWatch {
 public:
  using Clock = std::chrono::steady_clock;

  LoopWatch() {
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Turn(); });
    timer.Start(10);
  }
  void Forget() {
    last = Clock::now();
    worst = Clock::duration::zero();
  }
  void Turn() {
    const Clock::time_point now = Clock::now();
    worst = std::max(worst, now - last);
    last = now;
  }
  double WorstMilliseconds() {
    Turn();
    return std::chrono::duration<double, std::milli>(worst).count();
  }

 private:
  wxTimer timer;
  Clock::time_point last = Clock::now();
  Clock::duration worst = Clock::duration::zero();
};

class LoggedInPage {
 public:
  // `fromTheStart` turns switches of the service before it starts: a
  // service that is slow from the login on.
  explicit LoggedInPage(const std::vector<KRTUnitGroup*>& groups, FakeServiceOptions options = FakeServiceOptions(),
                        const std::function<void(FakeService&)>& fromTheStart = nullptr)
      : service(std::move(options)) {
    KRTDaemon* model = service.Model();
    model->SetAnonymousLogin(1);
    auto* netIf = new KRTNetIf("eth1", 3, "");
    netIf->AddAddress(new KRTNetAddr(0x0A000001u));
    model->InsertInterfaceSorted(netIf);
    for (KRTUnitGroup* group : groups) model->AddUnitGroup(group);
    if (fromTheStart) fromTheStart(service);
    if (!service.Start()) return;
    window = new KRTRCMainDialog(nullptr, "bench");
    alive = window;
    window->SetClientSize(1280, 900);
    window->Show();
    if (!window->WatchTerminationSignals()) return;
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
    window->GetRemoteControl()->AppendConnection(connection.get());
    if (connection->Connect(0, service.TcpPort()) != 1) return;
    RunUntil(
        [&] {
          page = ShowServicePage(*window, connection.get());
          auto* grid = page ? dynamic_cast<wxGrid*>(page->FindWindow(KRTRCDaemonConfigPanel::kGridId)) : nullptr;
          return grid && grid->GetNumberRows() == int(groups.size());
        },
        std::chrono::seconds(120));
    shown = page;
    RunFor(std::chrono::milliseconds(600));  // the buttons follow the rows
  }
  ~LoggedInPage() {
    if (alive) {
      alive->Destroy();
      RunPendingWork();
    }
  }
  LoggedInPage(const LoggedInPage&) = delete;
  LoggedInPage& operator=(const LoggedInPage&) = delete;

  // The page when its rows came; null when something failed, or once it
  // went with its login (a machine too busy for the service's answers).
  KRTRCDaemonConfigPanel* Page() const { return shown ? page : nullptr; }
  wxGrid* Grid() const { return dynamic_cast<wxGrid*>(page->FindWindow(KRTRCDaemonConfigPanel::kGridId)); }
  bool Kept() const { return service.OpenConnections() == 1 && connection->GetState() == kKRTStateConnected; }
  // The login never ended (the service took one connection only) and the
  // page is still in the window's notebook.
  bool PageKept() const {
    return Kept() && service.AcceptedConnections() == 1 && alive &&
           window->GetNotebook()->FindPage(page) != wxNOT_FOUND;
  }

  // SIGTERM, as the program's window takes it: the signal's pipe read by
  // the loop, the close (its goodbye to the service), the window destroyed.
  // The milliseconds until the window is gone; -1 when it stays.
  double EndBySignal() {
    const auto signalled = std::chrono::steady_clock::now();
    raise(SIGTERM);
    if (!RunUntil([&] { return !alive; }, std::chrono::seconds(30))) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - signalled).count();
  }

  FakeService service;
  KRTRef<KRTDaemon> daemon = NewBenchService();  // the program's model of it
  KRTRCMainDialog* window = nullptr;
  wxWeakRef<KRTRCMainDialog> alive{nullptr};
  KRTRef<KRTRemoteConnection> connection;
  KRTRCDaemonConfigPanel* page = nullptr;
  wxWeakRef<KRTRCDaemonConfigPanel> shown;
};
