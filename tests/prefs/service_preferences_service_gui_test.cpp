// The service preferences against a test service on loopback: the page
// opens them through the program's provider, a configuration from the
// service asks before it replaces the edits, and OK's configuration
// reaches the service.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/krtWx.h>
#include <wx/listctrl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/weakref.h>

#include "app/ProgramWindows.h"
#include "common/OpenModalDialogs.h"
#include "common/ServiceWindows.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/DaemonConfigBlock.h"
#include "model/RecordBlockView.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/UserDatabaseFile.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"
#include "support/ServicePreferencesControls.h"
#include "support/ServicePreferencesTestAccess.h"
#include "support/ServiceSession.h"

namespace service_preferences_service_gui_test {
namespace {

using namespace std::chrono_literals;
using Dialog = KRTRCDaemonPreferencesDialog;

class ServicePreferencesServiceTest : public GroupPageTest {
 protected:
  void SetUp() override {
    udpPort = FreeUdpPort();
    WriteControllerSettings(udpPort, false);
    GroupPageTest::SetUp();
    SetPanelWindowProvider(&program);
  }

  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) PumpEvents(50);
    return done();
  }

  // A service with address limits, a user and an interface, and the
  // controller logged in to it anonymously, its configuration received.
  KRTRCDaemonConfigPanel* LogIn() {
    FakeServiceOptions options;
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    service = std::make_unique<FakeService>(options);
    EXPECT_TRUE(service->Start());
    KRTDaemon* model = service->Model();
    {
      KRTLock hold(model);
      model->GetMinMacAddress()->Parse("02:00:00:00:00:00", kKRTParseMAC);
      model->GetDefaultMacAddress()->Parse("02:00:00:00:00:01", kKRTParseMAC);
      model->GetMaxMacAddress()->Parse("02:00:00:00:FF:FF", kKRTParseMAC);
      model->GetMinIPv4Address()->Parse("10.0.0.1", kKRTParseIPv4);
      model->GetDefaultIPv4Address()->Parse("10.0.0.1", kKRTParseIPv4);
      model->GetMaxIPv4Address()->Parse("10.0.255.255", kKRTParseIPv4);
      model->GetMinIPv6Address()->Parse("2000::1", kKRTParseIPv6);
      model->GetDefaultIPv6Address()->Parse("2000::1", kKRTParseIPv6);
      model->GetMaxIPv6Address()->Parse("2000::ffff", kKRTParseIPv6);
      model->AddUser(new KRTRemoteUser("root", kKRTRoleAdministrator, 0, "rootpw", 0));
      auto* eth0 = new KRTNetIf("eth0", 2, "lab");
      eth0->AddAddress(new KRTNetAddr("02:4B:52:00:00:01", kKRTParseMAC));
      model->InsertInterfaceSorted(eth0);
    }
    if (!PumpUntil([&] { return ListedRows(*window).size() == 1; })) return nullptr;
    LogInAnonymouslyWhenAsked(hook, service->TcpPort());
    wxCommandEvent none(wxEVT_NULL, 0);
    Row(0)->OnConnect(none);
    hook.OnOtherDialog(nullptr);
    connection = Row(0)->GetConnection();
    if (!PumpUntil([&] {
          return Page(0) && connection->GetDaemon()->GetInterfaceCount() == 1 &&
                 !connection->GetDaemon()->GetMaxIPv6Address()->IsZero() &&
                 connection->GetDaemon()->GetSettingsChanged() == 0;
        }))
      return nullptr;
    return Page(0);
  }

  Dialog* Preferences(KRTRCDaemonConfigPanel* page) const {
    KeptWindow* window = page->GetPreferencesWindow();
    return window ? dynamic_cast<Dialog*>(window->GetWindow()) : nullptr;
  }
  static wxTextCtrl* Field(Dialog* dialog, int id) { return ServicePreferencesControls(dialog).Field(id); }

  ProgramWindows program;
  uint16_t udpPort = 0;
  MessageBoxHook hook;
  std::unique_ptr<FakeService> service;
  KRTRemoteConnection* connection = nullptr;
};

TEST_F(ServicePreferencesServiceTest, OpensForAnAdministratorOrAnonymousLoginOnly) {
  KRTRCDaemonConfigPanel* page = LogIn();
  ASSERT_NE(page, nullptr);
  ClickTool(page, kBtnPreferences);  // anonymous
  Dialog* first = Preferences(page);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->GetParent(), page);

  ClickTool(page, kBtnPreferences);  // a fresh one replaces it
  Dialog* second = Preferences(page);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(wxPendingDelete.Member(first));

  SetRole(connection, kKRTRoleDefaultUser);
  ClickTool(page, kBtnPreferences);
  EXPECT_EQ(Preferences(page), second);
  SetRole(connection, kKRTRoleAdministrator);
  ClickTool(page, kBtnPreferences);
  EXPECT_NE(Preferences(page), second);

  // Closing it lets the page go of it.
  Preferences(page)->Close();
  EXPECT_EQ(page->GetPreferencesWindow(), nullptr);
}

TEST_F(ServicePreferencesServiceTest, AConfigurationFromTheServiceAsksAndYesReloads) {
  KRTRCDaemonConfigPanel* page = LogIn();
  ASSERT_NE(page, nullptr);
  ClickTool(page, kBtnPreferences);
  Dialog* dialog = Preferences(page);
  ASSERT_NE(dialog, nullptr);
  Field(dialog, Dialog::kStatisticsIntervalId)->SetValue("5");  // an edit to be discarded

  {
    KRTLock hold(service->Model());
    service->Model()->SetStatisticsInterval(77);
    service->Model()->AddUser(new KRTRemoteUser("zed", kKRTRoleInfoUser, 1, "z", 0));
  }
  const size_t asked = hook.Count();
  hook.Answer(wxID_YES);
  service->Send(kKRTMsgConfiguration, service->Model());
  ASSERT_TRUE(PumpUntil([&] { return hook.Count() > asked; }));
  EXPECT_EQ(hook.Last().title, "Attention");
  EXPECT_EQ(hook.Last().message, "Preferences have been changed.\nDiscard changes?");
  EXPECT_TRUE(PumpUntil([&] { return Field(dialog, Dialog::kStatisticsIntervalId)->GetValue() == "77"; }));
  EXPECT_EQ(ServicePreferencesControls(dialog).List(Dialog::kUserListId)->GetItemCount(), 2);
  EXPECT_EQ(Preferences(page), dialog);
}

TEST_F(ServicePreferencesServiceTest, OkSendsTheNewSettingsToTheService) {
  KRTRCDaemonConfigPanel* page = LogIn();
  ASSERT_NE(page, nullptr);
  ClickTool(page, kBtnPreferences);
  Dialog* dialog = Preferences(page);
  ASSERT_NE(dialog, nullptr);
  const ServicePreferencesControls ui(dialog);
  ui.Type(Dialog::kUdpDestinationPortId, "60000");
  ui.Type(Dialog::kFirstLimitId + kDefaultIPv4Limit, "10.0.0.9");
  ui.Click(PrefsImage::kEditAlias);
  ui.Type(Dialog::kInterfaceAliasId, "uplink");
  ui.Press(Dialog::kApplyAliasId);
  service->ClearFrames();

  ui.Press(Dialog::kOkId);
  EXPECT_EQ(page->GetPreferencesWindow(), nullptr);

  const std::optional<FakeFrame> frame = service->WaitForFrame(kKRTMsgConfiguration, 5000ms);
  ASSERT_TRUE(frame.has_value());
  RecordBlockView block(frame->payload.data(), uint32_t(frame->payload.size()));
  EXPECT_EQ(GetConfigUserCount(block), 1);
  EXPECT_TRUE(PumpUntil([&] { return service->Model()->GetUdpDestinationPort() == 60000; }));
  EXPECT_EQ(service->Model()->GetDefaultIPv4Address()->ToString(), "10.0.0.9");
  EXPECT_EQ(service->Model()->FindInterfaceByName("eth0")->GetDescription(), "uplink");
  // The service's echo brings no question: the dialog is gone.
  PumpEvents(600);
  EXPECT_EQ(service->CountFrames(kKRTMsgConfiguration), 1u);
  EXPECT_EQ(hook.Count(), 1u);  // the connect dialog only
}

// A command the link could not build is told on the service's page: here a
// configuration with more users than one frame carries, queued past the
// preferences' own check.
TEST_F(ServicePreferencesServiceTest, ACommandThatCouldNotBeSentIsTold) {
  KRTRCDaemonConfigPanel* page = LogIn();
  ASSERT_NE(page, nullptr);
  KRTRef<KRTDaemon> settings = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 0, 1, 0, 0, 0, 0, ""));
  for (int i = 0; i < 800; ++i)
    settings->AddUser(new KRTRemoteUser("u" + std::to_string(i), kKRTRoleInfoUser, 1, "pw", 0));
  const size_t boxes = hook.Count();
  connection->QueueCommand(kKRTMsgConfiguration, settings.get());
  ASSERT_TRUE(PumpUntil([&] { return hook.Count() > boxes; }));
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message, "Could not send the settings to\n'localhost':\nit does not fit into one message.");
  PumpEvents(600);
  EXPECT_EQ(hook.Count(), boxes + 1);  // told once
  EXPECT_EQ(service->CountFrames(kKRTMsgConfiguration), 0u);
}

// The service drops out while the toolkit's file dialog of the preferences
// is open over them: the dialog ends as Cancel at once, the user is told
// once, neither the export nor the import acts, the main window answers
// again, and page and preferences go.
TEST_F(ServicePreferencesServiceTest, AFileDialogEndsWithItsServiceAndActsOnNothing) {
  OpenModalDialogs();  // as the program does at start
  const std::string home = getenv("HOME");
  const std::string database = home + "/import.krtu";
  {
    auto users = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 0, 1, 0, 0, 0, 0, ""));
    users->AddUser(new KRTRemoteUser("zed", kKRTRoleInfoUser, 1, "z", 0));
    ASSERT_TRUE(WriteUserDatabase(database, GatherUserRecords(*users)));
  }
  for (const bool exporting : {true, false}) {
    SCOPED_TRACE(exporting ? "export" : "import");
    KRTRCDaemonConfigPanel* opened = LogIn();
    ASSERT_NE(opened, nullptr);
    wxWeakRef<KRTRCDaemonConfigPanel> page(opened);
    ClickTool(page, kBtnPreferences);
    wxWeakRef<Dialog> dialog(Preferences(page.get()));
    ASSERT_TRUE(dialog);
    bool toolkitChooser = false;
    hook.OnOtherDialog([&](wxDialog* shown) {
      toolkitChooser = dynamic_cast<wxFileDialog*>(shown) != nullptr;
      // Dropped from inside the chooser's loop; the ticks that run in it
      // notice.
      shown->CallAfter([&] { service->CloseConnections(); });
      return int(wxID_NONE);
    });
    const size_t boxes = hook.Count();
    ServicePreferencesControls(dialog.get()).Click(exporting ? PrefsImage::kExportUsers : PrefsImage::kImportUsers);
    hook.OnOtherDialog(nullptr);
    EXPECT_TRUE(toolkitChooser);
    ASSERT_TRUE(dialog);  // hidden, and destroyed once nothing waits
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).users.size(), 1u);
    EXPECT_TRUE(window->IsEnabled());
    EXPECT_TRUE(PumpUntil([&] { return hook.Count() == boxes + 2; }));  // the chooser, then the message
    PumpEvents(200);
    ASSERT_EQ(hook.Count(), boxes + 2);
    EXPECT_EQ(hook.Last().message, ServiceGoneText(GoneWhile::kFileDialog));
    EXPECT_NE(access(ControllerFile("users.krtu").c_str(), F_OK), 0);
    EXPECT_TRUE(PumpUntil([&] { return !page && !dialog; }));
    service->Stop();
  }
}

}  // namespace
}  // namespace service_preferences_service_gui_test
