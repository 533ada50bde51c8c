#pragma once
// Unit-group pages in the real main window, without the network: services
// go into the link's list directly, the tick runs by hand, and the page's
// windows and context menus go to a recorder.
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "common/DialogShell.h"
#include "link/KRTRemoteControlPendingCmd.h"
#include "model/KRTNetIf.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PanelWindows.h"
#include "support/ConnectionTestAccess.h"
#include "support/GroupPageControls.h"
#include "support/MainWindowFixture.h"

// A plain frame that a page keeps in place of one of its windows, with the
// group it stands for and what its tick does.
class FrameWindow : public wxFrame, public KeptWindow {
 public:
  explicit FrameWindow(wxWindow* parent, const char* title = "window", KRTUnitGroup* group = nullptr,
                       std::function<void(int)> onTick = nullptr)
      : wxFrame(parent, wxID_ANY, title), group(group), onTick(std::move(onTick)) {}
  wxWindow* GetWindow() override { return this; }
  void UpdateOnTick(int phase) override {
    if (onTick) onTick(phase);
  }
  KRTUnitGroup* GetGroup() const override { return group; }

 private:
  KRTUnitGroup* group;
  std::function<void(int)> onTick;
};

// Stands in for the status, summary and preferences windows: each is a
// plain frame, remembered with what it was opened for. Menus are recorded
// and answered with a chosen entry.
class RecordingWindows : public PanelWindowProvider {
 public:
  struct Opened {
    std::string kind;
    FrameWindow* window;
    KRTRCDaemonConfigPanel* owner;
    KRTUnitGroup* group;
    KRTRemoteConnection* connection;
  };
  struct MenuItem {
    int id;
    std::string label;
    bool enabled;
    bool checked;
  };

  KeptWindow* NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                               KRTRemoteConnection* connection) override {
    FrameWindow* window = Open("status", owner, group, connection);
    // Its close is recorded and takes it out of its page's list, unless the
    // page has gone first (as the program's own provider does).
    wxWeakRef<KRTRCDaemonConfigPanel> page(owner);
    window->SetOnClosed([this, window, page] {
      closed.push_back(window);
      if (!page) return;
      std::vector<KeptWindow*>& list = page->GetStatusWindows();
      list.erase(std::remove(list.begin(), list.end(), window), list.end());
    });
    return window;
  }
  KeptWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                   KRTUnitGroup* group) override {
    return Open("summary", owner, group, connection);
  }
  KeptWindow* NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) override {
    return Open("preferences", owner, nullptr, connection);
  }
  // A status window's tick.
  virtual void UpdateStatusDetails(int) {}
  void ShowPopupMenu(wxWindow* page, wxMenu* menu, const wxPoint& = wxDefaultPosition) override {
    menuItems.clear();
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator()) {
        menuItems.push_back({0, "", true, false});
        continue;
      }
      menuItems.push_back({item->GetId(), item->GetItemLabelText().utf8_string(), item->IsEnabled(),
                           item->IsCheckable() && item->IsChecked()});
    }
    if (choice) {
      wxCommandEvent event(wxEVT_MENU, choice);
      page->GetEventHandler()->ProcessEvent(event);
    }
  }

  std::vector<int> MenuIds() const {
    std::vector<int> ids;
    for (const MenuItem& item : menuItems) ids.push_back(item.id);
    return ids;
  }

  std::vector<Opened> opened;
  std::vector<wxWindow*> closed;
  std::vector<MenuItem> menuItems;
  int choice = 0;  // the menu entry to choose, none for 0

 private:
  FrameWindow* Open(const std::string& kind, KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                    KRTRemoteConnection* connection) {
    const bool status = kind == "status";
    std::function<void(int)> onTick;
    if (status) onTick = [this](int phase) { UpdateStatusDetails(phase); };
    auto* frame = new FrameWindow(nullptr, kind.c_str(), status ? group : nullptr, std::move(onTick));
    opened.push_back({kind, frame, owner, group, connection});
    return frame;
  }
};

class GroupPageTest : public MainWindowTest {
 protected:
  void SetUp() override {
    OpenMainWindow();
    window->SetClientSize(1200, 800);
    SetPanelWindowProvider(&windows);
  }
  void TearDown() override {
    SetPanelWindowProvider(nullptr);
    MainWindowTest::TearDown();
  }

  // A logged-in service with `groups` NTP groups of ten units (ids 1, 2, ...)
  // on its eth1 (index 3); none without interfaces.
  KRTRemoteConnection* AddLoggedIn(const char* address, int groups = 0, bool interfaces = true) {
    ServiceSetup setup;
    setup.address = address;
    setup.state = kKRTStateConnected;
    KRTRemoteConnection* connection = AddService(setup);
    if (interfaces) connection->GetDaemon()->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
    for (int i = 0; i < groups; ++i) AddGroup(connection, uint32_t(i + 1));
    return connection;
  }

  KRTUnitGroup* AddGroup(KRTRemoteConnection* connection, uint32_t id, uint32_t units = 10) {
    KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(id << 12), uint16_t(0x0200)));
    KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1A0000u + (id << 12) + 1));
    auto* group = new KRTUnitGroup(id, "alice", 3, mac.get(), ip.get());
    group->SetName("Group " + std::to_string(id));
    if (units > 10) {
      mac->Add(10);
      ip->Add(10);
      group->AppendUnits(units - 10, mac.get(), ip.get(), nullptr, nullptr);
    }
    connection->GetDaemon()->AddUnitGroup(group);
    return group;
  }

  void SetRole(KRTRemoteConnection* connection, int32_t role) {
    KRTRef<KRTRemoteUser> user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("bob", role, 1, "pw", 0));
    connection->SetUser(user.get());
  }

  // The row's page in front, laid out as a user sees it.
  KRTRCDaemonConfigPanel* Page(size_t row) const {
    KRTRCDaemonConfigPanel* page = ShownPage(row);
    if (page) WaitUntilLaidOut(GridOf(page));
    return page;
  }
  KRTRCDaemonConfigPanel* Overview() const { return OverviewPage(*window); }

  // Selects rows as a user does, between two ticks: the first shows the
  // rows a change left owed (a rebuild drops the selection), the second
  // brings the tool buttons to the selection. The page's own refresh stands
  // for the tick: no statistics requests join the queued commands.
  void Select(KRTRCDaemonConfigPanel* page, std::initializer_list<int> rows) {
    page->UpdateView(1);
    krtGrid* grid = GridOf(page);
    grid->ClearSelection();
    for (int row : rows) grid->SelectRow(row, true);
    page->UpdateView(1);
  }

  // The windows a click asks for open a few at a time between the ticks:
  // true once `count` have opened in all.
  bool WindowsOpened(size_t count) {
    return PumpUntil([&] { return windows.opened.size() >= count; });
  }

  // (type, group) of every queued command, oldest first; the FIFO is emptied.
  static std::vector<std::pair<int32_t, KRTUnitGroup*>> TakeCommands(KRTRemoteConnection* connection) {
    std::vector<std::pair<int32_t, KRTUnitGroup*>> out;
    while (KRTRemoteControlPendingCmd* command = ConnectionTestAccess::TakeNext(*connection)) {
      out.push_back({command->GetType(), static_cast<KRTUnitGroup*>(command->GetPayload())});
      command->Release();
    }
    return out;
  }

  RecordingWindows windows;
};
