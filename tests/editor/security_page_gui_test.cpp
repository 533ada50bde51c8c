// The editor's PTP Security page under Xvfb: what the loader shows, Generate
// and Copy on their own row, Save Key File with its file dialog, and Reset.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/frame.h>

#include "editor/PtpKeyLines.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/AppFolders.h"
#include "model/KRTPTPParams.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxHook.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace {

class SecurityPageTest : public EditorTest {
 protected:
  KRTUnitGroup* SecureGroup() {
    KRTUnitGroup* group = AddGroup(0);
    group->SetKind(kKRTKindPTP);
    KRTPTPParams* params = group->GetPTPParams();
    params->SetVersion(0x12);
    params->SetSecurityMechanism(true);
    params->SetSecurityParameterPointer(17);
    KRTPTPSecurityKeys keys{};
    for (int i = 0; i < 4; ++i) {
      keys[i].keyId = 100 + i;
      for (int b = 0; b < 32; ++b) keys[i].key[b] = uint8_t(16 * i + b);
    }
    params->SetSecurityKeys(keys.data());
    return group;
  }

  void ClickImage(int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  // The Save Key File and Reset images carry the static id: found by their
  // tooltips.
  void ClickImage(const char* tooltip) {
    for (wxWindow* child : UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPSecurity)->GetChildren()) {
      if (child->GetToolTipText() != tooltip) continue;
      wxMouseEvent click(wxEVT_LEFT_UP);
      click.SetEventObject(child);
      child->GetEventHandler()->ProcessEvent(click);
      return;
    }
    ADD_FAILURE() << "no image " << tooltip;
  }

  // Answers the file dialog with `path`.
  void ChooseFile(const std::string& path) {
    hook.OnOtherDialog([this, path](wxDialog* dialog) {
      auto* files = dynamic_cast<wxFileDialog*>(dialog);
      if (!files) return int(wxID_CANCEL);
      fileDialogs.push_back(files->GetMessage().ToStdString() + "|" + files->GetDirectory().ToStdString() + "|" +
                            files->GetFilename().ToStdString() + "|" + files->GetWildcard().ToStdString());
      files->SetPath(wxString::FromUTF8(path));
      // GTK takes the path in once its chooser has looked at the folder.
      EXPECT_TRUE(PumpUntil([files, path] { return files->GetPath().utf8_string() == path; }, 2000)) << path;
      return int(wxID_OK);
    });
  }

  static std::string Contents(const std::string& path) {
    std::vector<uint8_t> data;
    ReadWholeFile(path, data);
    return std::string(data.begin(), data.end());
  }

  // A key as its field shows it, less the lines the page lays it out in.
  std::string Key(int n) const { return KeyOfLines(Value(KeyTextField(n))); }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (int n = 1; n <= 4; ++n) keys.push_back(Key(n));
    return keys;
  }

  // The lines GTK shows a multi-line field in: more than its text has when
  // the field broke a line itself. GTK is loaded with the toolkit.
  static int DisplayLines(wxTextCtrl& field) {
    using GetChild = void* (*)(void*);
    using GetBuffer = void* (*)(void*);
    using StartIter = void (*)(void*, void*);
    using Forward = int (*)(void*, void*);
    static const auto child = reinterpret_cast<GetChild>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    static const auto buffer = reinterpret_cast<GetBuffer>(dlsym(RTLD_DEFAULT, "gtk_text_view_get_buffer"));
    static const auto start = reinterpret_cast<StartIter>(dlsym(RTLD_DEFAULT, "gtk_text_buffer_get_start_iter"));
    static const auto forward = reinterpret_cast<Forward>(dlsym(RTLD_DEFAULT, "gtk_text_view_forward_display_line"));
    if (!child || !buffer || !start || !forward) return -1;
    void* view = child(field.GetHandle());     // the text view in its scrolled window
    alignas(16) unsigned char iter[256] = {};  // a GtkTextIter
    start(buffer(view), iter);
    int lines = 1;
    while (forward(view, iter)) ++lines;
    return lines;
  }

  // Lets GTK's own chooser come up and types `typed` into its name field, as
  // a user would type a path there, then accepts. GTK is loaded with the
  // toolkit; its functions are found at run time.
  void TypeIntoChooser(const std::string& typed) {
    hook.OnOtherDialog([this, typed](wxDialog* dialog) {
      auto* files = dynamic_cast<wxFileDialog*>(dialog);
      if (!files) return int(wxID_CANCEL);
      files->CallAfter([files, typed] {
        using SetName = void (*)(void*, const char*);
        using Respond = void (*)(void*, int);
        static const auto setName = reinterpret_cast<SetName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_name"));
        static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        ASSERT_TRUE(setName && respond);
        constexpr int kGtkResponseAccept = -3;
        setName(files->GetHandle(), typed.c_str());
        respond(files->GetHandle(), kGtkResponseAccept);
      });
      return int(wxID_NONE);  // shown for real
    });
  }

  MessageBoxHook hook;
  std::vector<std::string> fileDialogs;
};

TEST_F(SecurityPageTest, ShowsTheGroupsKeys) {
  Open(SecureGroup());
  EXPECT_EQ(Value(kIdSecurityParameterPointer), "17");
  EXPECT_EQ(Value(KeyIdField(1)), "100");
  EXPECT_EQ(Value(KeyIdField(4)), "103");
  EXPECT_EQ(Key(2), "101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f");
  // The default assignment, and the model's defaults for the two boxes.
  const int expected[] = {1, 2, 3, 4, 4, 4, 0, 0};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(Choice(kIdAnnounceKey + c).GetSelection(), expected[c]) << c;
  EXPECT_TRUE(Box(kIdAllowCorrectionChange).GetValue());
  EXPECT_FALSE(Box(kIdDiscardNonCompliant).GetValue());
}

// The page lays each key out in lines the field shows as they are: a line
// the field broke itself would end in a hyphen that is no part of the key.
TEST_F(SecurityPageTest, KeysShowInTheirOwnLines) {
  Open(SecureGroup());
  dialog->Show();
  krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
  notebook->ChangeSelection(
      size_t(notebook->FindPage(UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPSecurity))));
  wxTextCtrl& field = Text(KeyTextField(1));
  ASSERT_TRUE(PumpUntil([&field] { return field.IsShownOnScreen() && field.GetClientSize().y > 0; }));
  const auto lines = [&field] { return int(field.GetNumberOfLines()); };
  PumpEvents(100);
  EXPECT_GT(lines(), 1);
  EXPECT_EQ(DisplayLines(field), lines());
  // Typed and filtered the same way: a digit inserted at the start moves
  // every line's end one digit on.
  field.SetInsertionPoint(0);
  field.WriteText("Fx");
  wxKeyEvent up(wxEVT_KEY_UP);
  up.SetEventObject(&field);
  field.GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(Key(1), "F000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  EXPECT_EQ(field.GetInsertionPoint(), 1);
  PumpEvents(100);
  EXPECT_EQ(DisplayLines(field), lines());
}

TEST_F(SecurityPageTest, GenerateChangesOnlyItsRow) {
  // An older window with a field of the same id, which a look-up by id over
  // all windows would find first.
  auto* other = new wxFrame(nullptr, wxID_ANY, "other");
  auto* decoy = new wxTextCtrl(other, KeyTextField(3), "decoy");
  Open(SecureGroup());
  const std::vector<std::string> before = Keys();
  ClickImage(GenerateKeyButton(3));
  EXPECT_EQ(decoy->GetValue(), "decoy");
  other->Destroy();
  const std::vector<std::string> once = Keys();
  EXPECT_EQ(once[0], before[0]);
  EXPECT_EQ(once[1], before[1]);
  EXPECT_EQ(once[3], before[3]);
  EXPECT_NE(once[2], before[2]);
  EXPECT_EQ(once[2].size(), 64u);
  EXPECT_EQ(once[2].find_first_not_of("0123456789abcdef"), std::string::npos);
  ClickImage(GenerateKeyButton(3));
  EXPECT_NE(Key(3), once[2]);
}

TEST_F(SecurityPageTest, CopyPutsTheFieldsTextOnTheClipboard) {
  auto* other = new wxFrame(nullptr, wxID_ANY, "other");
  new wxTextCtrl(other, KeyTextField(3), "decoy");
  Open(SecureGroup());
  Text(KeyTextField(3)).ChangeValue("ABC0");
  ClickImage(CopyKeyButton(3));
  other->Destroy();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject text;
  EXPECT_TRUE(wxTheClipboard->GetData(text));
  wxTheClipboard->Close();
  EXPECT_EQ(text.GetText(), "ABC0");
}

TEST_F(SecurityPageTest, SaveKeyFile) {
  Open(SecureGroup());
  const std::string path = home.Path() + "/keys.txt";
  ChooseFile(path);
  Text(kIdSecurityParameterPointer).ChangeValue("5");
  Text(KeyIdField(2)).ChangeValue("0042");
  Text(KeyTextField(1)).ChangeValue(std::string(64, 'A'));
  ClickImage("Save Key File");
  ASSERT_EQ(fileDialogs.size(), 1u);
  EXPECT_EQ(fileDialogs[0], "Save Key File|" + GetDocumentsBase() +
                                "|keys|Standard Text File (*.txt)|*.txt;*.[tT][xX][tT]");  // any case
  EXPECT_EQ(Contents(path), "5; 100; " + std::string(64, 'a') + "\n" +
                                "5; 0042; 101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f\n" +
                                "5; 102; 202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f\n" +
                                "5; 103; 303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f\n");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(hook.Count(), 1u);  // the file dialog only

  // A short key: the box OK would show, and no file dialog.
  Text(KeyTextField(4)).ChangeValue("abc");
  ClickImage("Save Key File");
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message, "\"abc\" is not a valid\n value for \"Key #4\"!");
  EXPECT_EQ(fileDialogs.size(), 1u);

  // A file that cannot be written (a folder stands in its place): the group
  // file's message.
  Text(KeyTextField(4)).ChangeValue(std::string(64, '4'));
  const std::string taken = home.Path() + "/taken.txt";
  ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
  ChooseFile(taken);
  ClickImage("Save Key File");
  ASSERT_EQ(hook.Count(), 4u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message.ToStdString().rfind("Could not write\n'" + taken + "':\n", 0), 0u);
}

// The file goes where the user's typed path points, not into the folder the
// chooser showed.
TEST_F(SecurityPageTest, SaveKeyFileWritesTheTypedPath) {
  Open(SecureGroup());
  const std::string folder = home.Path() + "/lab";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  TypeIntoChooser(folder + "/lab-keys.txt");
  ClickImage("Save Key File");
  EXPECT_EQ(Contents(folder + "/lab-keys.txt").substr(0, 6), "17; 10");
  struct stat info;
  EXPECT_NE(stat((GetDocumentsBase() + "/lab-keys.txt").c_str(), &info), 0);
}

TEST_F(SecurityPageTest, ResetDiscardsThePagesEdits) {
  KRTUnitGroup* group = SecureGroup();
  Open(group);
  Text(KeyIdField(1)).ChangeValue("9");
  Choice(kIdAnnounceKey).SetSelection(0);
  Box(kIdDiscardNonCompliant).SetValue(true);
  ClickImage("Reset");
  EXPECT_EQ(Value(KeyIdField(1)), "100");
  EXPECT_EQ(Choice(kIdAnnounceKey).GetSelection(), 1);
  EXPECT_FALSE(Box(kIdDiscardNonCompliant).GetValue());
}

}  // namespace
