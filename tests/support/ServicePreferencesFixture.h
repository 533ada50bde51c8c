#pragma once
// The service preferences window over a service model, without the network:
// a connected service with three users, three interfaces, address limits
// and statistics to a file (SetUp lists them), the window opened on it with
// its closes counted and its boxes answered by a hook, what a user types,
// clicks and reads on controls found by the window's ids, and the commands
// the window queued.
#include <wx/frame.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "support/ConnectionTestAccess.h"
#include "support/GuiTest.h"
#include "support/MessageBoxHook.h"
#include "support/ServicePreferencesControls.h"

class ServicePreferencesTest : public GuiTest {
 protected:
  using Dialog = KRTRCDaemonPreferencesDialog;

  // A service with users root (administrator), bob (default user, logged in
  // elsewhere) and guest (guest user, private), interfaces eth0 (a MAC, two
  // IPv4 and one IPv6 address, alias "lab"), eth1 (no address) and lo (IPv4
  // first), loopback IPv4 and IPv6 limits, and statistics to a file.
  void SetUp() override {
    model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
    const char* limits[] = {"02:00:00:00:00:00",
                            "02:00:00:00:00:10",
                            "02:00:00:00:00:FF",
                            "127.0.0.1",
                            "127.0.0.5",
                            "127.0.255.255",
                            "::1",
                            "::5",
                            "::ffff"};
    KRTNetAddr* own[] = {model->GetMinMacAddress(),  model->GetDefaultMacAddress(),  model->GetMaxMacAddress(),
                         model->GetMinIPv4Address(), model->GetDefaultIPv4Address(), model->GetMaxIPv4Address(),
                         model->GetMinIPv6Address(), model->GetDefaultIPv6Address(), model->GetMaxIPv6Address()};
    for (int i = 0; i < 9; ++i) own[i]->Parse(limits[i], i < 3 ? kKRTParseMAC : kKRTParseAny);
    model->SetStatisticsToFile(1);
    model->SetStatisticsFile("stats.txt");
    model->AddUser(new KRTRemoteUser("guest", kKRTRoleGuestUser, 1, "gpw", 0));
    model->AddUser(new KRTRemoteUser("bob", kKRTRoleDefaultUser, 0, "bpw", 1));
    model->AddUser(new KRTRemoteUser("root", kKRTRoleAdministrator, 0, "rpw", 0));
    auto* eth0 = new KRTNetIf("eth0", 2, "lab");
    eth0->AddAddress(new KRTNetAddr("02:4B:52:00:00:01", kKRTParseMAC));
    eth0->AddAddress(new KRTNetAddr("10.0.0.1", kKRTParseIPv4));
    eth0->AddAddress(new KRTNetAddr("10.0.0.2", kKRTParseIPv4));
    eth0->AddAddress(new KRTNetAddr("2001:db8::1", kKRTParseIPv6));
    model->InsertInterfaceSorted(eth0);
    model->InsertInterfaceSorted(new KRTNetIf("eth1", -1, ""));
    auto* lo = new KRTNetIf("lo", 1, "");
    lo->AddAddress(new KRTNetAddr("127.0.0.1", kKRTParseIPv4));
    model->InsertInterfaceSorted(lo);
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.8.7", kKRTParseIPv4));
    connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(model.get(), address.get(), nullptr, 0));
    connection->SetState(kKRTStateConnected);
    owner = NewFrame();
  }

  void LogInAs(const char* name, int32_t role) {
    auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser(name, role, 0, "pw", 0));
    connection->SetUser(user.get());
  }

  Dialog* Open() {
    dialog = new Dialog(owner, connection.get());
    dialog->SetOnClosed([this] { ++closed; });
    dialog->Show();
    return dialog;
  }

  ServicePreferencesControls Ui() const { return ServicePreferencesControls(dialog); }
  template <typename T>
  T* Control(int id) const {
    return Ui().Find<T>(id);
  }
  wxTextCtrl* Field(int id) const { return Ui().Field(id); }
  void Type(int id, const wxString& text) { Ui().Type(id, text); }
  void Check(int id, bool on) { Ui().Check(id, on); }
  void Press(int id) { Ui().Press(id); }
  void PressOk() { Press(Dialog::kOkId); }
  bool Click(PrefsImage which) { return Ui().Click(which); }
  void Select(int listId, long row) { Ui().Select(listId, row); }
  std::vector<std::string> Column(int listId, int column) const { return Ui().Column(listId, column); }
  long Selected(int listId) const { return Ui().Selected(listId); }
  std::vector<int32_t> Queued() {
    std::vector<int32_t> types;
    while (KRTRemoteControlPendingCmd* command = ConnectionTestAccess::TakeNext(*connection)) {
      types.push_back(command->GetType());
      command->Release();
    }
    return types;
  }

  KRTRef<KRTDaemon> model;
  KRTRef<KRTRemoteConnection> connection;
  wxFrame* owner = nullptr;
  Dialog* dialog = nullptr;
  int closed = 0;
  MessageBoxHook hook;
};
