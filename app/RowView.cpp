#include "app/RowView.h"

#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"

RowSnapshot ReadRowSnapshot(const KRTRemoteConnection* connection) {
  RowSnapshot service;
  service.state = connection->GetState();
  service.enteredByHand = IsEnteredByHand(connection);
  if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) {
    KRTLock hold(daemon.get());
    service.major = daemon->GetVersionMajor();
    service.minor = daemon->GetVersionMinor();
    service.patch = daemon->GetVersionPatch();
    service.suffix = daemon->GetVersionSuffix();
    service.cores = daemon->GetCpuCores();
    service.load = daemon->GetCpuLoad();
    service.units = daemon->GetRunningUnits();
    service.runtime = daemon->GetRuntimeSeconds();
  }
  if (KRTRef<KRTNetAddr> address = ShareAddress(connection)) {
    service.isIPv6 = address->GetType() == kKRTAddrIPv6;
    service.addressText = address->ToString();
    if (!service.enteredByHand) service.hostName = address->GetHostName();
  }
  return service;
}

bool operator==(const RowView& a, const RowView& b) {
  return a.title == b.title && a.state == b.state && a.version == b.version && a.cpu == b.cpu && a.units == b.units &&
         a.runtime == b.runtime && a.image == b.image && a.menuEnabled == b.menuEnabled;
}

RowView MakeRowView(const RowSnapshot& service) {
  RowView view;
  view.title = MakeRowTitle(!service.enteredByHand, service.hostName, service.addressText);
  view.state = ConnectionStateText(service.state);
  view.version = FormatServiceVersion(service.major, service.minor, service.patch, service.suffix);
  view.cpu = FormatCpu(service.cores, service.load);
  view.units = FormatRunningUnits(service.units);
  view.runtime = FormatRuntime(service.runtime);
  view.image = RowStatusImage(service.state, service.major, service.minor);
  view.menuEnabled = IsRowMenuEnabled(service.state, service.enteredByHand);
  return view;
}
