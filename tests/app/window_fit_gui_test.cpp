// Every window of the program on the screen it opens on: shown and framed by
// the window manager, its outer frame lies inside the work area, and the
// buttons that end it are there to press. Runs on the suite's screen and, by
// tests/CMakeLists.txt, under a window manager on a laptop's 1366 x 768 and
// a 1920 x 1080 screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/KRTRCDaemonConnectDialog.h"
#include "app/KRTRCVersionHintDialog.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/ServiceGroups.h"
#include "panel/GroupFileActions.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/KRTRCRemoteControlPreferencesDialog.h"
#include "support/EditorGroups.h"
#include "support/FileChooserTyping.h"
#include "support/GroupPageControls.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/ScreenFitCheck.h"
#include "views/KRTRCStatsSummaryDialog.h"
#include "views/KRTRCStatusDetailsDialog.h"

namespace window_fit_gui_test {
namespace {

struct Opened {
  std::string name;
  std::function<wxTopLevelWindow*()> open;
  std::vector<int> inSight;  // the buttons that end it, the controls at its foot
};

class WindowFit : public GroupPageTest {
 protected:
  // The main window as the program opens it, with a service logged in and
  // its page in front (which grows the window to what the page needs).
  void SetUp() override {
    OpenMainWindow();
    SetPanelWindowProvider(&windows);
    connection = AddLoggedIn("10.0.0.1", 1);
    Tick();
    page = Page(0);
    ASSERT_NE(page, nullptr);
  }

  KRTUnitGroup* NewGroup(const std::function<void(KRTUnitGroup&)>& make) {
    KRTUnitGroup* group = AddGroup(connection, next++);
    make(*group);
    return group;
  }

  static std::function<void(KRTUnitGroup&)> Ptp(uint8_t version, int32_t transmission, uint8_t clockMode,
                                                uint8_t profile = 0) {
    return [=](KRTUnitGroup& group) {
      MakePtp(group, transmission, clockMode, profile);
      group.GetPTPParams()->SetVersion(version);
    };
  }

  void Check(const Opened& entry) {
    SCOPED_TRACE(entry.name);
    wxTopLevelWindow* shown = entry.open();
    ASSERT_NE(shown, nullptr);
    ExpectFramedInWorkArea(shown, entry.inSight);
    if (shown != window) shown->Destroy();
    PumpEvents(20);
  }

  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  uint32_t next = 100;
  MessageBoxHook hook;
};

TEST_F(WindowFit, EveryWindowLiesInTheWorkAreaWithItsFrame) {
  using Status = KRTRCStatusDetailsDialog;
  const std::vector<Opened> windows = {
      {"main window with a service's page", [this] { return window; },
       {KRTRCMainDialog::kStatusBarId}},
      {"connect dialog",
       [this] {
         KRTRemoteConnection* service = AddService(ServiceSetup{"10.0.0.2"});
         return new KRTRCDaemonConnectDialog(window, service, 0);
       },
       {KRTRCDaemonConnectDialog::kOkId, wxID_CANCEL}},
      {"version hint", [this] { return new KRTRCVersionHintDialog(window, "localhost"); },
       {KRTRCVersionHintDialog::kOkId}},
      {"controller preferences",
       [this] {
         auto* dialog = new KRTRCRemoteControlPreferencesDialog();
         dialog->SetRemoteControl(window->GetRemoteControl());
         dialog->Create(window, KRTRCRemoteControlPreferencesDialog::kDialogId, "Preferences", wxDefaultPosition,
                        wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
         dialog->CreateControls();
         return dialog;
       },
       {KRTRCRemoteControlPreferencesDialog::kOkId, wxID_CANCEL}},
      {"service preferences with its users and interfaces",
       [this] { return new KRTRCDaemonPreferencesDialog(page, connection); },
       {KRTRCDaemonPreferencesDialog::kOkId, wxID_CANCEL}},
      {"status details of an NTP group",
       [this] { return new Status(page, NewGroup([](KRTUnitGroup&) {}), connection); }, {Status::kCloseId}},
      {"status details of a PTP unicast Slave", [this] { return new Status(page, NewGroup(Ptp(2, 0, 1)), connection); },
       {Status::kCloseId}},
      {"status details of a PTP unicast Controller",
       [this] { return new Status(page, NewGroup(Ptp(2, 0, 2)), connection); }, {Status::kCloseId}},
      {"status details of a PTP multicast Master",
       [this] { return new Status(page, NewGroup(Ptp(2, 1, 0)), connection); }, {Status::kCloseId}},
      {"statistics summary of the service",
       [this] { return new KRTRCStatsSummaryDialog(page, connection, nullptr); },
       {KRTRCStatsSummaryDialog::kCloseId}},
      {"statistics summary of a group",
       [this] { return new KRTRCStatsSummaryDialog(page, connection, NewGroup([](KRTUnitGroup&) {})); },
       {KRTRCStatsSummaryDialog::kCloseId}},
  };
  for (const Opened& w : windows) Check(w);
}

// Each group kind shows its own pages; the PTPv2 multicast group's was the
// one whose buttons fell off a laptop's screen.
TEST_F(WindowFit, EveryGroupKindsEditorLiesInTheWorkAreaWithItsButtons) {
  struct Kind {
    std::string name;
    std::function<void(KRTUnitGroup&)> make;
  };
  std::vector<Kind> kinds = {{"NTP", [](KRTUnitGroup&) {}},
                             {"PTPv2 multicast C37.238", Ptp(2, 1, 0, 1)},
                             {"PTPv2 unicast SMPTE", Ptp(2, 0, 0, 3)},
                             {"PTPv2.1 unicast Controller with security", [](KRTUnitGroup& g) {
                                MakeSecureController(g, 10);
                              }}};
  const char* const roles[] = {"Master", "Slave", "Controller"};
  for (uint8_t version : {uint8_t(1), uint8_t(2), uint8_t(0x12)})
    for (int32_t transmission : {1, 0})
      for (uint8_t role = 0; role < 3; ++role) {
        if (role == 2 && (transmission == 1 || version == 1)) continue;  // a Controller is unicast from PTPv2 on
        kinds.push_back({"PTP version " + std::to_string(version) + (transmission ? " multicast " : " unicast ") +
                             roles[role],
                         Ptp(version, transmission, role)});
      }
  for (const Kind& kind : kinds) {
    Check({kind.name + " editor",
           [&] { return new KRTRCUnitGroupDialog(page, connection, NewGroup(kind.make), true); },
           {KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::kCancelId}});
  }
}

// While an opened file's groups wait for the service to delete the old ones,
// the page says so on a line of its own: whole on a laptop's screen too,
// where beside the buttons it had the room of three words; and so would the
// text of the largest counts a service holds be.
TEST_F(WindowFit, APagesWaitNoticeIsWhole) {
  const std::string path = std::string(getenv("HOME")) + "/fit.krt";
  ASSERT_TRUE(SaveGroupConfiguration(path, ShareUnitGroups(*connection->GetDaemon()), kMaxUnitsPerGroup).ok);
  FileChooserTyping typing;
  hook.Answer(wxID_YES);  // the old groups go
  hook.OnOtherDialog([&](wxDialog* dialog) {
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    return files ? typing.TypeAndAccept(files, path) : int(wxID_CANCEL);
  });
  ClickTool(page, kBtnOpenConfiguration);
  hook.OnOtherDialog(nullptr);
  // No service answers the delete here: the page waits.
  ASSERT_TRUE(PumpUntil([&] {
    Tick();
    return !NoticeOf(page).empty();
  }));
  ExpectFramedInWorkArea(window, {KRTRCDaemonConfigPanel::kNoticeId});
  auto* notice = PageControl<krtValueText>(page, KRTRCDaemonConfigPanel::kNoticeId);
  EXPECT_FALSE(notice->IsCut()) << notice->GetLabel();
  const wxString largest =
      "Waiting for the service to delete 1048576 unit groups; then the 1048576 opened take their place.";
  EXPECT_GE(notice->GetSize().x, notice->GetTextExtent(largest).x);
}

}  // namespace
}  // namespace window_fit_gui_test
