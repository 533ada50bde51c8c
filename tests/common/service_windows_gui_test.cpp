// The windows that act on one service end with it: which service a dialog
// acts on as it opens, and how the dialogs of a service that drops out end,
// innermost first, with the user told once.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

#include "common/MessageBoxes.h"
#include "common/OpenModalDialogs.h"
#include "common/ServiceWindows.h"
#include "support/GuiTest.h"

namespace service_windows_gui_test {
namespace {

// Only the pointers count: they stand for two services.
const char kFirst = 0, kSecond = 0;
const auto* const kServiceA = reinterpret_cast<const KRTRemoteConnection*>(&kFirst);
const auto* const kServiceB = reinterpret_cast<const KRTRemoteConnection*>(&kSecond);

// A dialog that serves one service, as the editor and the service
// preferences do.
class ServedDialog : public wxDialog, public ServiceWindow {
 public:
  ServedDialog(wxWindow* parent, const KRTRemoteConnection* service, GoneWhile what = GoneWhile::kWindow)
      : wxDialog(parent, wxID_ANY, "served"), service(service), what(what) {}
  const KRTRemoteConnection* ServedService() const override { return service; }
  GoneWhile WhileOpen() const override { return what; }

 private:
  const KRTRemoteConnection* service;
  GoneWhile what;
};

// Lets every dialog run, questions included, and answers the message that
// a service went with OK; records those messages and what each dialog
// returned, in the order they ended.
class RunEverything : public wxModalDialogHook {
 public:
  RunEverything() { Register(); }
  ~RunEverything() override { Unregister(); }

  std::vector<std::string> told;
  std::vector<std::pair<wxString, int>> ended;  // title, return code

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box == nullptr || !box->GetMessage().StartsWith("The connection to the service was lost")) return wxID_NONE;
    told.push_back(box->GetMessage().utf8_string());
    return wxID_OK;
  }
  void Exit(wxDialog* dialog) override { ended.emplace_back(dialog->GetTitle(), dialog->GetReturnCode()); }
};

class ServiceWindowsTest : public GuiTest {
 protected:
  void SetUp() override { OpenModalDialogs(); }  // as the program does at start

  // Runs `dialog` modally with `inside` called once its loop runs; a dialog
  // nobody ends within the limit is cancelled, so that a test fails rather
  // than hangs.
  static int RunModal(wxDialog& dialog, const std::function<void()>& inside) {
    dialog.CallAfter(inside);
    wxTimer limit;
    limit.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
      ADD_FAILURE() << "\"" << dialog.GetTitle() << "\" did not end";
      if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
    });
    limit.StartOnce(10000);
    return dialog.ShowModal();
  }

  // Events until the endings have run and told what they tell.
  static void Settle() { PumpEvents(300); }
};

TEST_F(ServiceWindowsTest, ADialogActsOnTheWindowItStandsOverElseOnTheInnermostScope) {
  wxFrame* frame = NewFrame();
  auto* served = new ServedDialog(frame, kServiceB);
  auto* inside = new wxPanel(served);
  EXPECT_EQ(ServiceActedOnBy(frame), nullptr);
  {
    ServiceScope a(kServiceA);
    EXPECT_EQ(ServiceActedOnBy(frame), kServiceA);
    EXPECT_EQ(ServiceActedOnBy(served), kServiceB);  // the window decides
    EXPECT_EQ(ServiceActedOnBy(inside), kServiceB);
    {
      ServiceScope none(nullptr);  // work run inside a handler of A
      EXPECT_EQ(ServiceActedOnBy(frame), nullptr);
    }
    {
      ServiceScope b(kServiceB);
      EXPECT_EQ(ServiceActedOnBy(frame), kServiceB);
    }
    EXPECT_EQ(ServiceActedOnBy(frame), kServiceA);
  }
  EXPECT_EQ(ServiceActedOnBy(frame), nullptr);
  served->Destroy();
}

// A chooser over the editor: the chooser ends first, then the editor, both
// as Cancel, and the user is told once, naming what the outer one was.
TEST_F(ServiceWindowsTest, TheServicesDialogsEndInnermostFirstAndTellOnce) {
  wxFrame* frame = NewFrame();
  RunEverything hook;
  ServedDialog editor(frame, kServiceA, GoneWhile::kEditing);
  int innerEnded = 0;
  const int editorEnded = RunModal(editor, [&] {
    wxDialog chooser(&editor, wxID_ANY, "chooser");
    innerEnded = RunModal(chooser, [] { EndServiceWindows(kServiceA); });
  });
  Settle();
  EXPECT_EQ(innerEnded, wxID_CANCEL);
  EXPECT_EQ(editorEnded, wxID_CANCEL);
  ASSERT_EQ(hook.ended.size(), 2u);
  EXPECT_EQ(hook.ended[0].first, "chooser");
  EXPECT_EQ(hook.ended[1].first, "served");
  ASSERT_EQ(hook.told.size(), 1u);
  EXPECT_EQ(hook.told[0],
            "The connection to the service was lost\nwhile the group was being edited:\nnothing was changed.");
}

// A dialog of another service opened over one of the service that went: it
// is no part of it, and stays; the service's own ends once it is innermost.
TEST_F(ServiceWindowsTest, AnotherServicesDialogStaysAndTheOneBelowItWaits) {
  wxFrame* frame = NewFrame();
  RunEverything hook;
  ServedDialog first(frame, kServiceA);
  int otherEnded = 0;
  bool bothOpenMeanwhile = false;
  const int firstEnded = RunModal(first, [&] {
    ServedDialog other(frame, kServiceB);
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      bothOpenMeanwhile = other.IsModal() && first.IsModal();
      other.EndModal(wxID_OK);
    });
    otherEnded = RunModal(other, [&] {
      EndServiceWindows(kServiceA);
      look.StartOnce(300);
    });
  });
  Settle();
  EXPECT_TRUE(bothOpenMeanwhile);
  EXPECT_EQ(otherEnded, wxID_OK);
  EXPECT_EQ(firstEnded, wxID_CANCEL);
  EXPECT_EQ(hook.told.size(), 1u);
}

// A question ended by its service's going answers No; its handler tells the
// user itself, and the ending does not tell again. A message about no
// service, open in a handler of the service, is left to the user.
TEST_F(ServiceWindowsTest, AQuestionEndsAsNoAndTheUserIsNotToldTwice) {
  wxFrame* frame = NewFrame();
  RunEverything hook;
  ServedDialog preferences(frame, kServiceA);
  bool answer = true;
  bool noticeStayed = false;
  RunModal(preferences, [&] {
    preferences.CallAfter([] { EndServiceWindows(kServiceA); });
    answer = AskQuestion(&preferences, "Replace the users?", "Attention");
    ShowServiceGoneBox(GoneWhile::kQuestion, kServiceA);
    {
      ServiceScope notice(nullptr);
      wxDialog unsent(frame, wxID_ANY, "notice");
      wxTimer look;
      look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        noticeStayed = unsent.IsModal();
        unsent.EndModal(wxID_OK);
      });
      RunModal(unsent, [&] { look.StartOnce(300); });
    }
    preferences.EndModal(wxID_OK);
  });
  Settle();
  EXPECT_FALSE(answer);
  EXPECT_TRUE(noticeStayed);
  ASSERT_EQ(hook.told.size(), 1u);
  EXPECT_EQ(hook.told[0], "The connection to the service was lost\nwhile the question was open:\nnothing was changed.");
}

// The window of a question hides as its service goes and ends its own box
// first (EndBoxesOver), before any step of the ending: what was open when
// the service went is still told, once.
TEST_F(ServiceWindowsTest, WhatWasOpenAsTheServiceWentIsToldWhoeverEndsIt) {
  wxFrame* frame = NewFrame();
  RunEverything hook;
  auto* preferences = new ServedDialog(frame, kServiceA);
  preferences->Show();
  preferences->CallAfter([preferences] {
    EndServiceWindows(kServiceA);
    preferences->Hide();
    EndBoxesOver(preferences);
  });
  EXPECT_FALSE(AskQuestion(preferences, "Replace the file?", "Attention"));
  Settle();
  ASSERT_EQ(hook.told.size(), 1u);
  EXPECT_EQ(hook.told[0], ServiceGoneText(GoneWhile::kQuestion).utf8_string());
  preferences->Destroy();
}

}  // namespace
}  // namespace service_windows_gui_test
