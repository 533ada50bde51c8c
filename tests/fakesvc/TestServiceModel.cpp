#include "fakesvc/TestServiceModel.h"

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"

namespace {

constexpr int kOncePerSecondMs = 1000;
constexpr int32_t kInterfaceIndex = 2;

// One interface the groups can use; the addresses are made up.
KRTNetIf* NewInterface() {
  auto* netIf = new KRTNetIf("eth0", kInterfaceIndex, "Test LAN");
  netIf->AddAddress(new KRTNetAddr("02:00:00:00:00:01", kKRTParseMAC));
  netIf->AddAddress(new KRTNetAddr("192.0.2.1", kKRTParseIPv4));
  return netIf;
}

// Ten units each, one after the other from the service's default addresses;
// every second group is a PTP group.
void AddStartGroups(KRTDaemon& model, uint32_t count, const std::string& owner) {
  KRTRef<KRTUnitGroup> previous;
  for (uint32_t id = 0; id < count; ++id) {
    KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Adopt(
        previous ? new KRTUnitGroup(previous.get())
                 : new KRTUnitGroup(id, owner, kInterfaceIndex, model.GetDefaultMacAddress(),
                                    model.GetDefaultIPv4Address()));
    // A next group copies its source's kind.
    group->SetKind(id % 2 == 1 ? kKRTKindPTP : kKRTKindNTP);
    group->AddRef();  // the model's reference
    model.AddUnitGroup(group.get());
    previous = group;
  }
}

}  // namespace

FakeServiceOptions MakeTestServiceOptions(const TestServiceSettings& settings) {
  FakeServiceOptions options;
  options.bindAddress = "127.0.0.1";
  options.tcpPort = settings.tcpPort;
  options.announcePort = settings.announcePort;
  options.announceIntervalMs = settings.announcePort ? kOncePerSecondMs : 0;
  options.tcpDaemonRecords = true;  // a logged-in controller hears it without announcements too
  options.tcpDaemonRecordIntervalMs = kOncePerSecondMs;
  return options;
}

void FillTestServiceModel(KRTDaemon& model, const TestServiceSettings& settings) {
  KRTLock hold(&model);
  model.SetVersionMajor(settings.major);
  model.SetVersionMinor(settings.minor);
  model.SetVersionPatch(settings.patch);
  model.SetAnonymousLogin(settings.anonymous ? 1 : 0);
  model.InsertInterfaceSorted(NewInterface());
  for (const TestServiceUser& user : settings.users)
    model.AddUser(new KRTRemoteUser(user.name, kKRTRoleAdministrator, 0, user.password, 0));
  model.SortUsers();
  AddStartGroups(model, settings.groups, settings.users.empty() ? std::string("test") : settings.users.front().name);
}
