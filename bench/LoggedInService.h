#pragma once
// What the benchmarks of a service's page share: a service logged in to the
// main window without the network.
#include "app/KRTRCMainDialog.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"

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
