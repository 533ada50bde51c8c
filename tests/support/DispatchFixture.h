#pragma once
// A service model behind a connection, for the dispatcher tests and its
// fuzzer:
//   group 1: NTP, ten units, MAC 02:00:00:00:00:10.., IPv4 10.1.0.1..
//   group 2: PTP, ten units, MAC 02:00:00:00:00:40.., IPv4 10.2.0.1..
//   users: "root" (administrator) and "bob" (default user, in use)
//   interfaces: "eth0" (alias "lab", one IPv4 address) and "eth1"
#include <cstdint>
#include <utility>
#include <vector>

#include "link/Dispatcher.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"

class DispatchFixture {
 public:
  explicit DispatchFixture(int32_t state = kKRTStateConnected) {
    daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 10, 100, 0, 0, "old"));
    AddGroup(1, 0x10, 0x0A010001, kKRTKindNTP);
    AddGroup(2, 0x40, 0x0A020001, kKRTKindPTP);
    daemon->AddUser(new KRTRemoteUser("root", kKRTRoleAdministrator, 0, "rootpw", 0));
    daemon->AddUser(new KRTRemoteUser("bob", kKRTRoleDefaultUser, 1, "bobpw", 1));
    auto* eth0 = new KRTNetIf("eth0", 2, "lab");
    eth0->AddAddress(new KRTNetAddr(uint32_t(0xC0A80105)));
    daemon->InsertInterfaceSorted(eth0);
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, ""));
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(0x7F000001)));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
    connection->SetState(state);
  }

  void Dispatch(const std::vector<uint8_t>& frame, KRTTransport transport = kKRTTransportTCP) {
    // An exact copy, so AddressSanitizer sees any read past the frame.
    std::vector<uint8_t> exact(frame);
    DispatchFrame(exact.empty() ? nullptr : exact.data(), exact.size(), connection.get(), transport);
  }

  KRTUnitGroup* Group(uint32_t id) const { return daemon->FindUnitGroupById(id); }
  KRTUnit* Unit(uint32_t groupId, size_t index) const { return Group(groupId)->GetUnit(index); }

  // The commands queued since the last call, oldest first.
  std::vector<std::pair<int32_t, KRTDefClass*>> TakeQueued() {
    std::vector<std::pair<int32_t, KRTDefClass*>> queued;
    while (KRTRemoteControlPendingCmd* command = ConnectionTestAccess::TakeNext(*connection)) {
      queued.emplace_back(command->GetType(), command->GetPayload());
      command->Release();  // the model still holds every payload we compare
    }
    return queued;
  }

  KRTRef<KRTDaemon> daemon;
  KRTRef<KRTRemoteConnection> connection;

 private:
  void AddGroup(uint32_t id, uint8_t firstMac, uint32_t firstIPv4, int32_t kind) {
    const uint8_t mac[6] = {0x02, 0, 0, 0, 0, firstMac};
    auto macAddress = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(mac, kKRTAddrMAC));
    auto ipAddress = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(firstIPv4));
    auto* group = new KRTUnitGroup(id, "tester", 2, macAddress.get(), ipAddress.get());
    group->SetKind(kind);
    daemon->AddUnitGroup(group);
  }
};
