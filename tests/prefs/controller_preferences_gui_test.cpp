// The controller's own preferences in the real main window: OK writes the
// remote control and the settings file, refusals keep the dialog open.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "link/KRTRemoteControl.h"
#include "link/RemoteControlSettings.h"
#include "model/AppFolders.h"
#include "prefs/KRTRCRemoteControlPreferencesDialog.h"
#include "support/FileChooserTyping.h"
#include "support/MainWindowFixture.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"

namespace controller_preferences_gui_test {
namespace {

using Dialog = KRTRCRemoteControlPreferencesDialog;

// Every test works on the remote control of a real main window, with its configuration folder set
// to a known value so that it shows whether OK wrote it.
class ControllerPreferencesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    OpenMainWindow();
    remote = window->GetRemoteControl();
    remote->SetDefaultConfigurationLocation("/old/configurations/");
  }

  // Made as the main window makes it, but not run modally.
  Dialog* Open() {
    // Kept in the fixture so that Field and PressOk reach this dialog.
    dialog = new Dialog();
    dialog->SetRemoteControl(remote);
    dialog->Create(window, Dialog::kDialogId, "Preferences", wxDefaultPosition, wxSize(400, 300),
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog->CreateControls();
    dialog->Show();
    return dialog;
  }
  // nullptr when the id names no control or a control that is not a text field.
  wxTextCtrl* Field(int id) const { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
  // Sends the OK button's command event through the dialog's handler, the same path a click takes.
  void PressOk() {
    wxCommandEvent ok(wxEVT_BUTTON, Dialog::kOkId);
    dialog->GetEventHandler()->ProcessEvent(ok);
  }
  // The raw bytes of the settings file, or an empty string if it cannot be opened, for
  // before-and-after comparisons.
  std::string SettingsFile() const {
    std::ifstream in(GetAppFolder(kFolderControllerData) + "rc_config.krtc", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The return value of LoadSettingsFile is ignored; on failure the defaults of a fresh settings
  // object come back.
  KRTRemoteControlSettings SavedSettings() const {
    KRTRemoteControlSettings settings;
    LoadSettingsFile(GetAppFolder(kFolderControllerData) + "rc_config.krtc", &settings);
    return settings;
  }

  KRTRemoteControl* remote = nullptr;
  Dialog* dialog = nullptr;
  // Catches the message boxes and other dialogs shown during a test, counting them and keeping the
  // last one's title, parent and message.
  MessageBoxHook hook;
};

TEST_F(ControllerPreferencesTest, OkWritesTheRemoteControlAndTheFile) {
  Open();
  EXPECT_EQ(Field(Dialog::kConfigLocationId)->GetValue(), "/old/configurations/");
  // SetValue sends no event, so the checkbox event is sent by hand for the dialog to see the
  // change.
  dynamic_cast<wxCheckBox*>(dialog->FindWindow(Dialog::kSaveRestoreId))->SetValue(true);
  wxCommandEvent check(wxEVT_CHECKBOX, Dialog::kSaveRestoreId);
  dialog->GetEventHandler()->ProcessEvent(check);
  // Picks whichever of the two ports differs from the current one, so the write is visible.
  const uint16_t udp = remote->GetUdpListeningPort() == 40001 ? 40002 : 40001;
  Field(Dialog::kUdpListenPortId)->SetValue(wxString::Format("%u", udp));
  // Six characters with a leading zero, read as 63625.
  Field(Dialog::kTcpSourcePortId)->SetValue("063625");
  // An empty field stands for the default folder, which OK writes as the savefiles folder.
  Field(Dialog::kConfigLocationId)->SetValue("");  // the default folder
  Field(Dialog::kStatsLocationId)->SetValue("/stats/");
  PressOk();
  EXPECT_EQ(hook.Count(), 0u);
  EXPECT_EQ(remote->GetSaveAndRestore(), 1);
  EXPECT_EQ(remote->GetUdpListeningPort(), udp);
  EXPECT_EQ(remote->GetTcpSourcePort(), 63625);
  EXPECT_EQ(remote->GetDefaultConfigurationLocation(), GetAppFolder(kFolderSavefiles));
  EXPECT_EQ(remote->GetDefaultStatisticsLocation(), "/stats/");
  const KRTRemoteControlSettings saved = SavedSettings();
  EXPECT_EQ(saved.udpListeningPort, udp);
  EXPECT_EQ(saved.defaultStatisticsLocation, "/stats/");
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  // OK leaves the dialog queued for deletion.
  EXPECT_TRUE(wxPendingDelete.Member(dialog));
}

TEST_F(ControllerPreferencesTest, RefusalsKeepTheDialogAndWriteNothing) {
  // Read before the dialog opens, to show at the end that no refusal touched the file.
  const std::string before = SettingsFile();
  Open();
  struct Case {
    const char* udp;
    const char* tcp;
    std::string folder;
    std::string message;
  };
  // Each row fails one check only: UDP port, TCP port, equal ports, then a 65-byte folder against
  // the 64 that fit.
  const Case cases[] = {
      {"65536", "1", "", "UDP Listening Port: 65536 is not a valid port!"},
      {"1", "70000", "", "TCP Source Port: 70000 is not a valid port!"},
      {"5000", "5000", "", "UDP/TCP ports may not be equal!"},
      {"1", "2", std::string(65, 'c'), "\"Default Configuration Location\" is too long:\nat most 64 bytes fit."},
  };
  for (const Case& c : cases) {
    Field(Dialog::kUdpListenPortId)->SetValue(c.udp);
    Field(Dialog::kTcpSourcePortId)->SetValue(c.tcp);
    Field(Dialog::kConfigLocationId)->SetValue(c.folder);
    PressOk();
    EXPECT_EQ(hook.Last().title, "Error");
    EXPECT_EQ(hook.Last().parent, dialog);
    EXPECT_EQ(hook.Last().message, c.message);
    // A refused OK keeps the dialog open: it is not queued for deletion.
    EXPECT_FALSE(wxPendingDelete.Member(dialog));
  }
  EXPECT_EQ(remote->GetDefaultConfigurationLocation(), "/old/configurations/");
  EXPECT_EQ(SettingsFile(), before);
  dialog->Close();  // the close box writes nothing either
  EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
  EXPECT_EQ(remote->GetDefaultConfigurationLocation(), "/old/configurations/");
}

TEST_F(ControllerPreferencesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
  // Makes sure a settings file exists, so that a failed save has an old file to keep.
  ASSERT_TRUE(remote->SaveConfig());
  const std::string before = SettingsFile();
  Open();
  Field(Dialog::kStatsLocationId)->SetValue("/elsewhere/");
  // A 3-byte file-size limit makes the save's larger write fail; SIGXFSZ is ignored so the write
  // fails with an error instead of ending the process.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 3;
  setrlimit(RLIMIT_FSIZE, &small);
  PressOk();
  // Limit and handler are restored right after OK, before any assertion can leave the test early
  // with them in force.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_TRUE(hook.Last().message.StartsWith("Error saving configuration:\n")) << hook.Last().message;
  // The failed save must not have left a cut-down file.
  EXPECT_EQ(SettingsFile(), before);
  EXPECT_EQ(remote->GetDefaultStatisticsLocation(), "/elsewhere/");  // in force for this run
  // With the save failed, the dialog does not end with OK.
  EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
}

// As with the real chooser: the folder typed is the folder shown.
TEST_F(ControllerPreferencesTest, AFolderTypedIntoTheChooserIsTheOneTaken) {
  // A real folder under the test's home, so the chooser can accept it.
  const std::string lab = home.Path() + "/lab";
  ASSERT_EQ(mkdir(lab.c_str(), 0700), 0);
  FileChooserTyping typing;
  // The chooser opened by the browse button is answered by typing this folder into it and
  // accepting.
  hook.OnOtherDialog([&](wxDialog* shown) { return typing.TypeAndAccept(shown, lab); });
  Open();
  wxCommandEvent browse(wxEVT_BUTTON, Dialog::kChooseStatisticsFolderId);
  dialog->GetEventHandler()->ProcessEvent(browse);
  EXPECT_EQ(Field(Dialog::kStatsLocationId)->GetValue().utf8_string(), lab);
}

// Through the main window's own handler the dialog runs modally, OK closes it, and the window
// drops its pointer to it.
TEST_F(ControllerPreferencesTest, TheMainWindowRunsItModally) {
  // Other dialogs are cancelled; the preferences dialog is let show, and OK is pressed on it once
  // its modal loop is running.
  hook.OnOtherDialog([](wxDialog* shown) {
    auto* preferences = dynamic_cast<Dialog*>(shown);
    if (!preferences) return int(wxID_CANCEL);
    preferences->CallAfter([preferences] {
      wxCommandEvent ok(wxEVT_BUTTON, Dialog::kOkId);
      preferences->ProcessWindowEvent(ok);
    });
    return int(wxID_NONE);  // show it
  });
  wxMouseEvent click(wxEVT_LEFT_UP);
  // The click only stands in for the event the handler takes; its fields are not set.
  window->OnRemoteControlPreferences(click);
  // After the modal run the window no longer points at the dialog.
  EXPECT_EQ(MainWindowTestAccess::PreferencesDialog(*window), nullptr);
  EXPECT_EQ(hook.Count(), 1u);  // the dialog itself, no message
  wxTheApp->ProcessIdle();      // destroyed twice over: once
}

}  // namespace
}  // namespace controller_preferences_gui_test
