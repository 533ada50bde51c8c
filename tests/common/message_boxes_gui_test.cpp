// The message boxes as the user sees them: each runs, and is looked at while
// it is up: its title bar, its icon and the window it belongs to.
#include <gtest/gtest.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>

#include <functional>
#include <string>

#include "common/MessageBoxes.h"
#include "support/GuiTest.h"
#include "support/ToolkitCall.h"

namespace {

// Lets each box run, looks at it once it is up, and answers Yes or OK.
class LookingHook : public wxModalDialogHook {
 public:
  struct Seen {
    std::string title;  // of the window, as the window manager gets it
    void* transientFor = nullptr;
    wxWindow* parent = nullptr;
    wxBitmap icon;
  };

  LookingHook() { Register(); }
  ~LookingHook() override { Unregister(); }

  Seen seen;

 protected:
  int Enter(wxDialog* dialog) override {
    dialog->CallAfter([this, dialog] { Look(dialog); });
    return wxID_NONE;
  }

  // A box of GTK's own has no wx loop and its window only while it runs:
  // it is looked at once that is there, and answered through GTK.
  void Look(wxDialog* dialog) {
    void* window = dialog->GetHandle();
    if (!window) return dialog->CallAfter([this, dialog] { Look(dialog); });
    const char* title = ToolkitCall<const char* (*)(void*)>("gtk_window_get_title")(window);
    seen.title = title ? title : "";
    seen.transientFor = ToolkitCall<void* (*)(void*)>("gtk_window_get_transient_for")(window);
    seen.parent = dialog->GetParent();
    for (wxWindow* child : dialog->GetChildren())
      if (auto* image = dynamic_cast<wxStaticBitmap*>(child)) seen.icon = image->GetBitmap();
    const bool question = dynamic_cast<wxMessageDialogBase*>(dialog)->GetMessageDialogStyle() & wxYES_NO;
    if (dialog->IsModal()) return dialog->EndModal(question ? wxID_YES : wxID_OK);
    constexpr int kGtkYes = -8, kGtkOk = -5;
    ToolkitCall<void (*)(void*, int)>("gtk_dialog_response")(window, question ? kGtkYes : kGtkOk);
  }

  void Exit(wxDialog*) override {}
};

bool SameImage(const wxBitmap& a, const wxBitmap& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
  return std::equal(ia.GetData(), ia.GetData() + 3 * ia.GetWidth() * ia.GetHeight(), ib.GetData());
}

class MessageBoxesTest : public GuiTest {};

// Asked from a field of a dialog, while the main window is the program's
// top window: each box is transient for the dialog, shows its title (also
// "Message", which GTK's own box leaves out) and the icon of its kind.
TEST_F(MessageBoxesTest, EachBoxHasItsTitleItsIconAndTheAskingDialog) {
  wxFrame* main = NewFrame();
  wxTheApp->SetTopWindow(main);
  auto* dialog = new wxDialog(main, wxID_ANY, "Asking");
  auto* field = new wxButton(dialog, wxID_ANY, "field");
  dialog->Show();
  const struct {
    const char* title;
    long icon;
    std::function<bool()> ask;
  } cases[] = {
      {"Error", wxICON_ERROR, [&] { return ShowErrorBox(field, "failed"), true; }},
      {"Message", wxICON_INFORMATION, [&] { return ShowMessageBox(field, "done"), true; }},
      {"Warning", wxICON_WARNING, [&] { return ShowWarningBox(field, "left out"), true; }},
      {"Attention", wxICON_QUESTION, [&] { return AskQuestion(field, "sure?", "Attention"); }},
      {"Warning", wxICON_WARNING, [&] { return AskWarning(field, "really?"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    LookingHook hook;
    EXPECT_TRUE(c.ask());  // Yes for the questions
    EXPECT_EQ(hook.seen.title, c.title);
    EXPECT_EQ(hook.seen.parent, dialog);
    EXPECT_EQ(hook.seen.transientFor, dialog->GetHandle());
    EXPECT_TRUE(SameImage(hook.seen.icon, wxArtProvider::GetMessageBoxIcon(c.icon)));
  }
}

}  // namespace
