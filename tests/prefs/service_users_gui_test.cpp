// The user page of the service preferences: adding, editing and deleting
// users on the window's copy, a refused user turning to its field, the user
// database's export and import through the file buttons, and the room one
// settings message has for users.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/FileChooser.h"
#include "link/ConfigurationRoom.h"
#include "model/AppFolders.h"
#include "model/KRTRemoteUser.h"
#include "prefs/UserDatabaseFile.h"
#include "support/FieldsSelectNothingOnFocus.h"
#include "support/GoldenFrames.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/SelectedFields.h"
#include "support/ServicePreferencesFixture.h"
#include "support/ServicePreferencesTestAccess.h"

namespace service_users_gui_test {
namespace {

TEST_F(ServicePreferencesTest, AddEditAndDeleteUsers) {
  LogInAs("root", kKRTRoleAdministrator);
  Open();
  const int list = Dialog::kUserListId;
  ASSERT_TRUE(Click(PrefsImage::kAddUser));
  EXPECT_EQ(Control<wxChoice>(Dialog::kUserTypeId)->GetSelection(), kKRTRoleInfoUser);
  EXPECT_EQ(Field(Dialog::kUserNameId)->GetValue(), "");
  EXPECT_TRUE(Field(Dialog::kUserNameId)->IsEnabled());
  EXPECT_FALSE(Ui().List(list)->IsEnabled());
  EXPECT_FALSE(Click(PrefsImage::kDeleteUser));
  Type(Dialog::kUserNameId, "bob");
  Type(Dialog::kUserPasswordId, "pw");
  Type(Dialog::kUserConfirmationId, "pw");
  Press(Dialog::kSaveUserId);
  EXPECT_EQ(hook.Last().title, "Stop");
  EXPECT_EQ(hook.Last().message, "User bob already exists.");
  EXPECT_TRUE(Field(Dialog::kUserNameId)->IsEnabled());  // still adding
  Type(Dialog::kUserNameId, "carol");
  Press(Dialog::kSaveUserId);
  EXPECT_TRUE(Ui().List(list)->IsEnabled());
  EXPECT_FALSE(Field(Dialog::kUserNameId)->IsEnabled());
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"root", "bob", "guest", "carol"}));
  EXPECT_EQ(Selected(list), 0);
  EXPECT_EQ(Field(Dialog::kUserNameId)->GetValue(), "root");

  // The login user's own type cannot be changed; the others' can.
  ASSERT_TRUE(Click(PrefsImage::kEditUser));
  EXPECT_FALSE(Control<wxChoice>(Dialog::kUserTypeId)->IsEnabled());
  EXPECT_TRUE(Field(Dialog::kUserPasswordId)->IsEnabled());
  Press(Dialog::kCancelUserId);

  // A guest user shows no type, and keeps its role when saved.
  Select(list, 2);
  EXPECT_EQ(Control<wxChoice>(Dialog::kUserTypeId)->GetSelection(), wxNOT_FOUND);
  ASSERT_TRUE(Click(PrefsImage::kEditUser));
  EXPECT_TRUE(Control<wxChoice>(Dialog::kUserTypeId)->IsEnabled());
  Type(Dialog::kUserPasswordId, "new");
  Type(Dialog::kUserConfirmationId, "new");
  Press(Dialog::kSaveUserId);
  const KRTRemoteUser& guest = *ServicePreferencesTestAccess::WorkingCopy(*dialog).users[2];
  EXPECT_EQ(guest.GetRole(), kKRTRoleGuestUser);
  EXPECT_EQ(guest.GetPassword(), "new");
  EXPECT_EQ(Selected(list), 2);

  // A user in use stays; another goes after the question, and the next row is shown.
  Select(list, 1);
  const size_t boxes = hook.Count();
  Click(PrefsImage::kDeleteUser);
  EXPECT_EQ(hook.Last().message, "User bob is logged in\nand can not be deleted.");
  hook.Answer(wxID_YES);
  Select(list, 2);
  Click(PrefsImage::kDeleteUser);
  EXPECT_EQ(hook.Count(), boxes + 2);
  EXPECT_EQ(hook.Last().title, "Attention");
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"root", "bob", "carol"}));
  EXPECT_EQ(Selected(list), 2);
  EXPECT_EQ(Field(Dialog::kUserNameId)->GetValue(), "carol");
  EXPECT_EQ(model->GetUserCount(), 3u);  // nothing reaches the model before OK
}

// Notes, as each box comes, the control focused and the fields that show a
// selection; the fixture's hook answers the box.
class WhereTheBoxCame : public wxModalDialogHook {
 public:
  explicit WhereTheBoxCame(const wxWindow* dialog) : dialog(dialog) { Register(); }
  ~WhereTheBoxCame() override { Unregister(); }
  int Enter(wxDialog*) override {
    focus = wxWindow::FindFocus();
    selected = SelectedFieldIds(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

  const wxWindow* dialog;
  wxWindow* focus = nullptr;
  std::vector<int> selected;
};

// The fields that should show a selection once `refused` is turned to: the
// refused field alone, its whole text, where it holds one.
std::vector<int> SelectionAfterTurnTo(wxWindow* refused) {
  auto* entry = dynamic_cast<wxTextEntry*>(refused);
  if (!entry || entry->IsEmpty()) return {};
  return {refused->GetId()};
}

bool WholeTextSelected(wxWindow* window) {
  auto* entry = dynamic_cast<wxTextEntry*>(window);
  long from = 0, to = 0;
  if (entry) entry->GetSelection(&from, &to);
  return entry && from == 0 && to > 0 && to == entry->GetLastPosition();
}

// A refused new user turns to the field to change, focused with its text
// selected, before the box and after it, and no other field keeps the
// selection the user's typing left there: what the user types next
// replaces what was refused.
TEST_F(ServicePreferencesTest, ARefusedUserTurnsToTheField) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  // Ten public users, and as many users as one settings message carries.
  const size_t room = ConfigurationUserRoom(*model);
  ASSERT_GE(room, 11u);
  for (int i = 0; i < 8; ++i)
    model->AddUser(new KRTRemoteUser("public" + std::to_string(i), kKRTRoleInfoUser, 0, "pw", 0));
  for (size_t i = model->GetUserCount(); i < room; ++i)
    model->AddUser(new KRTRemoteUser("private" + std::to_string(i), kKRTRoleInfoUser, 1, "pw", 0));
  const struct {
    const char* name;
    const char* password;
    const char* confirmation;
    bool isPrivate;
    int typingIn;  // the field the user typed in last, its text selected
    std::string message;
    int refused;
  } cases[] = {
      {"", "pw", "pw", true, Dialog::kUserPasswordId, "User may not be blank.", Dialog::kUserNameId},
      {"carol", "", "pw", true, Dialog::kUserNameId, "Password may not be blank.", Dialog::kUserPasswordId},
      {"carol", "pw", "wp", true, Dialog::kUserNameId, "Passwords do not match.", Dialog::kUserConfirmationId},
      {"carol", "pw", "pw", false, Dialog::kUserConfirmationId, "Maximum number of\npublic users reached.",
       Dialog::kUserPrivateId},
      {"bob", "pw", "pw", true, Dialog::kUserPasswordId, "User bob already exists.", Dialog::kUserNameId},
      {"carol", "pw", "pw", true, Dialog::kUserPasswordId,
       "Too many users:\nat most " + std::to_string(room) + " users fit into\nthe service's settings.",
       Dialog::kUserNameId},
  };
  const FieldsSelectNothingOnFocus desktop;
  Open();
  Ui().Notebook()->SetSelection(1);  // User Database
  ASSERT_TRUE(Click(PrefsImage::kAddUser));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Type(Dialog::kUserNameId, c.name);
    Type(Dialog::kUserPasswordId, c.password);
    Type(Dialog::kUserConfirmationId, c.confirmation);
    Check(Dialog::kUserPrivateId, c.isPrivate);
    wxTextCtrl* typing = Field(c.typingIn);
    typing->SetFocus();
    typing->SelectAll();
    PumpEvents(50);
    ASSERT_EQ(wxWindow::FindFocus(), typing);
    wxWindow* refused = dialog->FindWindow(c.refused);
    const std::vector<int> selection = SelectionAfterTurnTo(refused);
    const WhereTheBoxCame where(dialog);
    const size_t boxes = hook.Count();
    Press(Dialog::kSaveUserId);
    ASSERT_EQ(hook.Count(), boxes + 1);
    EXPECT_EQ(hook.Last().title, "Stop");
    EXPECT_EQ(hook.Last().message, c.message);
    EXPECT_EQ(where.focus, refused);
    EXPECT_EQ(where.selected, selection);
    // Back from the box, the text is still selected for the user's typing.
    PumpEvents(50);
    EXPECT_EQ(wxWindow::FindFocus(), refused);
    EXPECT_EQ(SelectedFieldIds(dialog), selection);
    EXPECT_EQ(WholeTextSelected(refused), !selection.empty());
  }
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).users.size(), room);
}

// The file buttons ask through a stand-in for the file dialog, which
// answers with `path` (none: Cancel) and remembers what it was asked.
class UserFileDialogTest : public ServicePreferencesTest {
 protected:
  void Answer(std::optional<std::string> path) {
    ServicePreferencesTestAccess::SetFileChooser(*dialog, [this, path](wxWindow* parent, const FileChoice& choice) {
      asked.push_back(choice);
      parents.push_back(parent);
      return path;
    });
  }
  // The handlers pass the click on to the button: what they did shows.
  void ClickImport() { Click(PrefsImage::kImportUsers); }
  void ClickExport() { Click(PrefsImage::kExportUsers); }
  std::string Folder(const char* name) {
    const std::string folder = home.Path() + "/" + name;
    mkdir(folder.c_str(), 0700);
    return folder;
  }

  std::vector<FileChoice> asked;
  std::vector<wxWindow*> parents;
};

TEST_F(UserFileDialogTest, ExportAndImport) {
  LogInAs("root", kKRTRoleAdministrator);
  Open();
  // The page's own edits are not exported: the model's users are.
  Select(Dialog::kUserListId, 1);
  Click(PrefsImage::kEditUser);
  Type(Dialog::kUserPasswordId, "changed here");
  Type(Dialog::kUserConfirmationId, "changed here");
  Press(Dialog::kSaveUserId);
  ASSERT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).users[1]->GetPassword(), "changed here");
  const std::string path = home.Path() + "/users.krtu";
  Answer(path);
  ClickExport();
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadUserDatabase(path, bytes).status, FileReadStatus::kRead);
  const UserList read = ImportUserRecords(bytes, nullptr, {}, 777).users;
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1]->GetPassword(), "bpw");

  // A file with a doubled root, one new user and two unusable ones.
  std::ofstream(home.Path() + "/import.krtu", std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes(golden::User("root", 0, 0, 0, "other"))(golden::User(
                 "zed", 1, 1, 0, "z"))(golden::User("", 1, 1, 0, "z"))(golden::User("nopw", 1, 1, 0, ""))
                                               .Vector()
                                               .data()),
             4 * 84);
  Answer(home.Path() + "/import.krtu");
  hook.Answer(wxID_NO);
  ClickImport();
  EXPECT_EQ(Column(Dialog::kUserListId, 0), (std::vector<std::string>{"root", "bob", "guest"}));
  EXPECT_EQ(hook.Last().message,
            "Do you really want to import user database?\nAll existing users (except root) will be deleted.");
  hook.Answer(wxID_YES);
  ClickImport();
  EXPECT_EQ(Column(Dialog::kUserListId, 0), (std::vector<std::string>{"root", "zed"}));
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).users[0]->GetPassword(), "rpw");
  EXPECT_EQ(hook.Last().title, "Warning");
  EXPECT_EQ(hook.Last().message.Left(25), "2 users were not imported");

  // A failed export says so and leaves the old file.
  const std::string folder = home.Path() + "/plain";
  std::ofstream(folder) << "x";
  Answer(folder + "/users.krtu");
  ClickExport();
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_TRUE(hook.Last().message.StartsWith("Could not write\n'"));
}

// The path the user chose is the one used, in whatever folder; both dialogs
// list *.krtu in any case; an exported name gets its ending.
TEST_F(UserFileDialogTest, ThePathChosenIsThePathUsed) {
  Open();
  const std::string lab = Folder("lab");
  Answer(lab + "/lab-users");
  ClickExport();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Export user database");
  EXPECT_EQ(asked[0].name, "users");
  EXPECT_EQ(asked[0].folder, GetAppFolder(kFolderControllerData));
  EXPECT_EQ(asked[0].wildcard, "KRT user database (*.krtu)|*.krtu;*.[kK][rR][tT][uU]");
  EXPECT_EQ(asked[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  EXPECT_EQ(parents[0], dialog);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadUserDatabase(lab + "/lab-users.krtu", bytes).status, FileReadStatus::kRead);
  EXPECT_EQ(bytes.size(), 3 * 84u);
  EXPECT_EQ(hook.Count(), 0u);

  // A name completed to one that exists: the dialog did not ask about it.
  hook.Answer(wxID_NO);
  ClickExport();
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().message, "'" + lab + "/lab-users.krtu'\nalready exists.\nDo you want to replace it?");
  model->AddUser(new KRTRemoteUser("zed", kKRTRoleInfoUser, 1, "z", 0));
  hook.Answer(wxID_YES);
  ClickExport();
  ASSERT_EQ(ReadUserDatabase(lab + "/lab-users.krtu", bytes).status, FileReadStatus::kRead);
  EXPECT_EQ(bytes.size(), 4 * 84u);

  Answer(lab + "/LAB-USERS.KRTU");  // ends so already: the dialog asked
  ClickExport();
  EXPECT_EQ(hook.Count(), 2u);
  EXPECT_EQ(access((lab + "/LAB-USERS.KRTU").c_str(), F_OK), 0);

  hook.Answer(wxID_YES);
  Answer(lab + "/lab-users.krtu");
  ClickImport();
  EXPECT_EQ(asked.back().message, "Import user database");
  EXPECT_EQ(asked.back().wildcard, "KRT user database (*.krtu)|*.krtu;*.[kK][rR][tT][uU]");
  EXPECT_EQ(asked.back().style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  EXPECT_EQ(Column(Dialog::kUserListId, 0), (std::vector<std::string>{"root", "bob", "zed", "guest"}));

  const size_t before = hook.Count();
  Answer(std::nullopt);  // cancelled: nothing asked, nothing changed
  ClickImport();
  ClickExport();
  EXPECT_EQ(hook.Count(), before);
}

// An import that cannot read its file, or finds no user in it, says so
// without asking first and leaves the list as it was; a FIFO does not hang
// the window.
TEST_F(UserFileDialogTest, AnImportThatFindsNoUserChangesNothing) {
  LogInAs("root", kKRTRoleAdministrator);
  Open();
  const std::string fifo = home.Path() + "/fifo.krtu", other = home.Path() + "/groups.krtu";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(other, std::ios::binary) << std::string("\x7F\x14\0\0 a unit group", 17);
  const std::vector<std::string> users = {"root", "bob", "guest"};
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {fifo, "'" + fifo + "'\ncould not be read:\nit is not a regular file.\n\nThe user list has not been changed."},
      {other, "'" + other +
                  "'\nis no user database:\nit holds records of another kind.\n\nThe user list has not been changed."},
  };
  for (const auto& c : cases) {
    const size_t before = hook.Count();
    Answer(c.path);
    ClickImport();
    EXPECT_EQ(hook.Count(), before + 1) << "no question before the error: " << c.path;
    EXPECT_EQ(hook.Last().title, "Error") << c.path;
    EXPECT_EQ(hook.Last().message, c.message) << c.path;
    EXPECT_EQ(Column(Dialog::kUserListId, 0), users) << c.path;
  }
}

// The page adds no user past what one settings message carries, and OK
// refuses settings that do not fit it before anything changes.
TEST_F(ServicePreferencesTest, UsersPastOneSettingsMessageAreRefused) {
  const size_t room = ConfigurationUserRoom(*model);
  for (size_t i = model->GetUserCount(); i < room; ++i)
    model->AddUser(new KRTRemoteUser("u" + std::to_string(i), kKRTRoleInfoUser, 1, "pw", 0));
  Open();
  ASSERT_TRUE(Click(PrefsImage::kAddUser));
  Type(Dialog::kUserNameId, "one more");
  Type(Dialog::kUserPasswordId, "pw");
  Type(Dialog::kUserConfirmationId, "pw");
  Check(Dialog::kUserPrivateId, true);
  Press(Dialog::kSaveUserId);
  EXPECT_EQ(hook.Last().title, "Stop");
  EXPECT_EQ(hook.Last().message,
            "Too many users:\nat most " + std::to_string(room) + " users fit into\nthe service's settings.");
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).users.size(), room);

  // A list past the room (the service's own, say) is refused at OK.
  model->AddUser(new KRTRemoteUser("extra", kKRTRoleInfoUser, 1, "pw", 0));
  dialog->Reload();
  const size_t boxes = hook.Count();
  PressOk();
  ASSERT_EQ(hook.Count(), boxes + 1);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message,
            "Too many users:\nat most " + std::to_string(room) + " users fit into\nthe service's settings.");
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(model->GetSettingsChanged(), 0);
}

}  // namespace
}  // namespace service_users_gui_test
