#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "app/KRTRCVersionHintDialog.h"
#include "app/VersionHintLinks.h"
#include "support/GuiTest.h"
#include "support/MessageBoxHook.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/VersionHintTestAccess.h"
#include "wx/krtWx.h"

namespace {

std::vector<wxHyperlinkCtrl*> Links(KRTRCVersionHintDialog* dialog) {
  std::vector<wxHyperlinkCtrl*> links;
  for (wxWindow* child : dialog->GetChildren()[0]->GetChildren())
    if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child)) links.push_back(link);
  return links;
}

class VersionHintDialogTest : public GuiTest {};

TEST_F(VersionHintDialogTest, NamesTheServiceAndLinksDownloadAndSupport) {
  for (const char* service : {"localhost", "192.168.7.20"}) {
    auto* dialog = new KRTRCVersionHintDialog(nullptr, service);
    EXPECT_EQ(dialog->GetTitle(), "Outdated");
    EXPECT_EQ(VersionHintTestAccess::TitleText(*dialog)->GetLabel(),
              wxString::Format("KRT service version at %s is outdated.", service));
    std::vector<wxString> urls;
    for (wxHyperlinkCtrl* link : Links(dialog)) urls.push_back(link->GetURL());
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "https://downloads.example.com/krt/");
    EXPECT_EQ(urls[1], "mailto:support@example.com");
    EXPECT_EQ(VersionHintTestAccess::LinkNote(*dialog)->GetLabelText(), "");
    EXPECT_GE(dialog->GetClientSize().GetWidth(), 580);
    dialog->Destroy();
  }
}

TEST_F(VersionHintDialogTest, OkEndsTheModalLoopWithOk) {
  auto* dialog = new KRTRCVersionHintDialog(nullptr, "localhost");
  dialog->CallAfter([dialog] {
    wxCommandEvent click(wxEVT_BUTTON, KRTRCVersionHintDialog::kOkId);
    dialog->ProcessWindowEvent(click);
  });
  EXPECT_EQ(dialog->ShowModal(), wxID_OK);
  dialog->Destroy();
}

// Real keys and clicks, as a user gives them: on a display of its own
// (KRT_OWN_DISPLAY_TESTS), with the pointer in the box, where the keyboard
// goes without a window manager. Every address the box would open is
// recorded instead, and any message box is answered unseen and counted. A
// link's activation that no window handles reaches the application, where
// the toolkit would start a browser itself: it is counted there instead.
class VersionHintInputTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OnADisplayOfItsOwn());
    dialog = new KRTRCVersionHintDialog(nullptr, "localhost");
    VersionHintTestAccess::SetLinkOpener(*dialog, [this](const wxString& url) {
      opened.push_back(url);
      return opens;
    });
    wxTheApp->Bind(wxEVT_HYPERLINK, &VersionHintInputTest::CountToolkitOpen, this);
  }

  void TearDown() override {
    wxTheApp->Unbind(wxEVT_HYPERLINK, &VersionHintInputTest::CountToolkitOpen, this);
    GuiTest::TearDown();
  }

  void CountToolkitOpen(wxHyperlinkEvent&) { ++toolkitOpens; }

  // The box shown, the pointer in it away from its links, the keyboard on
  // `focus`.
  void ShowWithFocusOn(wxWindow* focus) {
    dialog->Show();
    ASSERT_TRUE(PumpUntil([this] { return dialog->IsShownOnScreen(); }));
    input.MouseMove(dialog->GetScreenPosition() + wxPoint(20, 20));
    focus->SetFocus();
    ASSERT_TRUE(PumpUntil([focus] { return wxWindow::FindFocus() == focus; }));
  }

  void Click(wxWindow* window) {
    const int before = releases;
    window->Bind(wxEVT_LEFT_UP, &VersionHintInputTest::CountRelease, this);
    input.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    input.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return releases > before; }));
    window->Unbind(wxEVT_LEFT_UP, &VersionHintInputTest::CountRelease, this);
    PumpEvents(50);  // what the toolkit does after the release
  }

  void CountRelease(wxMouseEvent& event) {
    ++releases;
    event.Skip();
  }

  size_t MessageBoxes() const {
    size_t count = 0;
    for (const MessageBoxHook::Box& box : boxes.Boxes()) count += box.isMessageBox;
    return count;
  }

  KRTRCVersionHintDialog* dialog = nullptr;
  std::vector<wxString> opened;
  bool opens = true;
  int toolkitOpens = 0;
  int releases = 0;
  MessageBoxHook boxes;
  wxUIActionSimulator input;
};

// As OK does: the real Escape key ends the modal box with OK's result.
TEST_F(VersionHintInputTest, EscapeEndsItAsOkDoes) {
  wxTimer step;
  wxStopWatch watch;
  bool pressed = false;
  step.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!dialog->IsModal()) return;
    if (watch.Time() > 15000) return dialog->EndModal(wxID_NONE);  // no keyboard, or Escape did nothing
    if (pressed) return;
    input.MouseMove(dialog->GetScreenPosition() + wxPoint(20, 20));
    if (!dialog->IsShownOnScreen() || wxWindow::FindFocus() == nullptr ||
        wxGetTopLevelParent(wxWindow::FindFocus()) != dialog)
      return;
    pressed = true;
    input.Char(WXK_ESCAPE);
  });
  step.Start(25);
  boxes.OnOtherDialog([](wxDialog*) { return wxID_NONE; });  // the box itself runs
  EXPECT_EQ(dialog->ShowModal(), wxID_OK);
  EXPECT_TRUE(pressed);
  step.Stop();
  EXPECT_EQ(MessageBoxes(), 0u);
}

// Return on a focused link is the key a user closes boxes with: it opens
// nothing, neither through the box nor through the toolkit's own browser
// start, and puts up no box.
TEST_F(VersionHintInputTest, ReturnOnAFocusedLinkOpensNothing) {
  for (wxHyperlinkCtrl* link : Links(dialog)) {
    ShowWithFocusOn(link);
    int keys = 0;
    link->Bind(wxEVT_KEY_DOWN, [&keys](wxKeyEvent& event) {
      keys += event.GetKeyCode() == WXK_RETURN;
      event.Skip();
    });
    input.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return keys == 1; })) << link->GetURL();
    PumpEvents(100);  // what the toolkit does with the key after the window
    EXPECT_TRUE(opened.empty()) << link->GetURL();
    EXPECT_EQ(toolkitOpens, 0) << link->GetURL();
    EXPECT_EQ(MessageBoxes(), 0u) << link->GetURL();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(VersionHintTestAccess::LinkNote(*dialog)->GetLabelText(), "");
  }
}

// A click opens the link. Where nothing could be started the box says so in
// its own words, once however often it fails, inside the box as it stands:
// no error box, no second line, no change of size.
TEST_F(VersionHintInputTest, AClickOpensTheLinkAndAFailureIsSaidInTheBoxOnce) {
  const std::vector<wxHyperlinkCtrl*> links = Links(dialog);
  ASSERT_EQ(links.size(), 2u);
  ShowWithFocusOn(dialog->FindWindow(KRTRCVersionHintDialog::kOkId));
  Click(links[0]);
  EXPECT_EQ(opened, std::vector<wxString>{KRTRCVersionHintDialog::kDownloadUrl});
  EXPECT_EQ(VersionHintTestAccess::LinkNote(*dialog)->GetLabelText(), "");

  opens = false;
  const wxSize size = dialog->GetSize();
  for (wxHyperlinkCtrl* link : {links[0], links[0], links[1]}) {
    opened.clear();
    Click(link);
    EXPECT_EQ(opened, std::vector<wxString>{link->GetURL()});
    krtStaticText* note = VersionHintTestAccess::LinkNote(*dialog);
    EXPECT_EQ(note->GetLabelText(), wxString::FromUTF8(LinkNotOpenedNote(link->GetURL().utf8_string())));
    EXPECT_TRUE(note->IsShownOnScreen());
    EXPECT_TRUE(wxRect(note->GetParent()->GetClientSize()).Contains(note->GetRect())) << note->GetRect().width;
  }
  EXPECT_EQ(dialog->GetSize(), size);
  EXPECT_EQ(MessageBoxes(), 0u);
  EXPECT_EQ(toolkitOpens, 0);
}

}  // namespace
