#pragma once
// A main window over a fresh home folder, and ways to put services into its
// connection list without the network.
#include <wx/krtWx.h>

#include <unistd.h>

#include <string>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/RemoteControlSettings.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/TimeOfDay.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/ControllerHome.h"
#include "support/GuiTest.h"
#include "support/MainWindowTestAccess.h"
#include "support/ServiceSession.h"
#include "support/StandingClockTestAccess.h"

struct ServiceSetup {
  std::string address = "10.0.0.1";
  bool enteredByHand = false;
  int32_t state = kKRTStateOnline;
  uint8_t major = 2, minor = 2;
  uint16_t patch = 0;
  uint32_t runningUnits = 0;
};

class MainWindowTest : public GuiTest {
 protected:
  KRTRCMainDialog* OpenMainWindow() {
    ListenOnAFreePort();
    window = new KRTRCMainDialog(nullptr, "KRT Remote Control");
    window->Show();
    return window;
  }

  // A service the link knows, as discovery or a manual entry leaves it.
  KRTRemoteConnection* AddService(const ServiceSetup& setup) {
    KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(
        new KRTDaemon(setup.major, setup.minor, setup.patch, 0, 63624, 4, 10, 3600, 0, setup.runningUnits, ""));
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(setup.address.c_str(), kKRTParseAny));
    KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
        new KRTRemoteConnection(daemon.get(), address.get(), nullptr, setup.enteredByHand ? 1 : 0));
    connection->SetState(setup.state);
    // No thread stamps its daemon records: stamped an hour ahead, so that a
    // slow run does not let it fall silent (the tick would then age it and
    // send disconnects).
    StandingClockTestAccess::HeardAgo(*connection, -3600 * kMicrosPerSecond);
    window->GetRemoteControl()->AppendConnection(connection.get());
    return connection.get();  // the list keeps it
  }

  void Tick() { window->Tick(); }

  // Unless the test chose its settings, the link listens away from the
  // default port: a service announcing on this machine (scripts/demo's)
  // would otherwise join the test's list. The file keeps the default folders
  // under the test's home: empty ones would be the working folder, where a
  // file dialog's test would write.
  static void ListenOnAFreePort() {
    if (access(ControllerFile("rc_config.krtc").c_str(), F_OK) == 0) return;
    SaveSettingsOnAFreePort();
  }

  KRTRCDaemonOverviewPanel* Row(size_t index) const { return ListedRows(*window).at(index); }

  // The row's service page (none without a login), brought to the front as
  // a user brings the page they work on: only the notebook's current page
  // keeps its grid, buttons and statistics up to date on the tick.
  KRTRCDaemonConfigPanel* ShownPage(size_t row) const {
    KRTRCDaemonConfigPanel* page = Row(row)->GetConfigPanel();
    if (page == nullptr) return nullptr;
    const int position = window->GetNotebook()->FindPage(page);
    if (position != wxNOT_FOUND && window->GetNotebook()->GetSelection() != position)
      window->GetNotebook()->SetSelection(size_t(position));
    return page;
  }

  KRTRCMainDialog* window = nullptr;
};
