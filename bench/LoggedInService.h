#pragma once
// What the benchmarks of a service's page share: a service logged in to the
// main window without the network, and its page found and shown.
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/MainWindowTestAccess.h"

// A service's model with the interface its groups run on (eth1), no group
// yet.
inline KRTRef<KRTDaemon> NewBenchService() {
  KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 63624, 8, 10, 3600, 0, 0, ""));
  daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
  return daemon;
}

// `daemon` logged in at 10.0.0.1 in the window's list, its page built by
// the tick. The caller holds the connection's reference: it clears the
// pending commands, then releases it.
inline KRTRemoteConnection* LogInWithoutNetwork(KRTRCMainDialog& window, KRTDaemon* daemon) {
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.1", kKRTParseAny));
  auto* connection = new KRTRemoteConnection(daemon, address.get(), nullptr, 0);
  connection->SetState(kKRTStateConnected);
  window.GetRemoteControl()->AppendConnection(connection);
  window.Tick();
  return connection;
}

// The page of the service behind `connection`, brought to the front as the
// user brings the page they work on (only the shown page keeps its grid and
// statistics up to date); null when its row has no page. Found by the
// connection, never by its place in the list: a service that announces
// itself on this machine may be listed first.
inline KRTRCDaemonConfigPanel* ShowServicePage(KRTRCMainDialog& window, const KRTRemoteConnection* connection) {
  for (KRTRCDaemonOverviewPanel* row : ListedRows(window)) {
    if (row->GetConnection() != connection || row->GetConfigPanel() == nullptr) continue;
    KRTRCDaemonConfigPanel* page = row->GetConfigPanel();
    const int position = window.GetNotebook()->FindPage(page);
    if (position == wxNOT_FOUND) return nullptr;
    window.GetNotebook()->SetSelection(size_t(position));
    return page;
  }
  return nullptr;
}
