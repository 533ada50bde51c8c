// The toolkit's file dialog, shown for real: what it gives back is the path
// of the file chosen, which a name typed into the dialog makes.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include "common/FileChooser.h"
#include "support/GuiTest.h"

namespace {

// Types `name` into the name field of GTK's chooser, as the user would: a
// name with a folder in it too. GTK is loaded with the toolkit; its function
// is found at run time.
void TypeName(wxFileDialog* dialog, const wxString& name) {
  using SetCurrentName = void (*)(void* chooser, const char* name);
  static const auto set = reinterpret_cast<SetCurrentName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_name"));
  ASSERT_NE(set, nullptr);
  set(dialog->GetHandle(), name.utf8_str());
}

// Lets the file dialog show, then types `name` into it and ends it with
// `answer`. The toolkit's dialog enters the hooks twice (its own show and
// the dialog's): the answer is given once.
class TypingUser : public wxModalDialogHook {
 public:
  TypingUser(wxString name, int answer) : name(std::move(name)), answer(answer) { Register(); }
  ~TypingUser() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override {
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    if (!files || answered) return wxID_NONE;
    answered = true;
    files->CallAfter([files, name = name, answer = answer] {
      TypeName(files, name);
      files->EndModal(answer);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  wxString name;
  int answer;
  bool answered = false;
};

class FileChooserTest : public GuiTest {};

TEST_F(FileChooserTest, TheToolkitsDialogGivesThePathChosen) {
  const std::string lab = home.Path() + "/lab";
  ASSERT_EQ(mkdir(lab.c_str(), 0700), 0);
  FileChoice choice;
  choice.message = "Export user database";
  choice.folder = lab;
  choice.name = "users";
  choice.wildcard = "KRT user database (*.krtu)|*.krtu";
  choice.style = wxFD_SAVE;
  {
    TypingUser user("lab-users.krtu", wxID_OK);
    EXPECT_EQ(ChooseWithFileDialog(NewFrame(), choice), lab + "/lab-users.krtu");
  }
  {
    // A folder typed with the name: the file goes there, not into the folder
    // the dialog showed.
    ASSERT_EQ(mkdir((lab + "/old").c_str(), 0700), 0);
    TypingUser user("old/lab-users.krtu", wxID_OK);
    EXPECT_EQ(ChooseWithFileDialog(NewFrame(), choice), lab + "/old/lab-users.krtu");
  }
  {
    TypingUser user("lab-users.krtu", wxID_CANCEL);
    EXPECT_EQ(ChooseWithFileDialog(NewFrame(), choice), std::nullopt);
  }
}

}  // namespace
