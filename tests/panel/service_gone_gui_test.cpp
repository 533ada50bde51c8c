// A page's windows that act on its service end with it: the file choosers,
// the discard question (while which the ticks go on) and the editor with a
// chooser over it each end as Cancel or No when the service drops out, and
// the user is told once, over a main window that answers again.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

#include "common/OpenModalDialogs.h"
#include "common/ServiceWindows.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "link/FrameHeader.h"
#include "model/KRTStats.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"

namespace service_gone_gui_test {
namespace {

const wxString kDiscardQuestion = "Preferences have been changed.\nDiscard changes?";

// Lets the discard question run, and calls `whileOpen` every 50 ms inside
// its loop; the message that the service went is answered with OK and
// recorded.
class QuestionRun : public wxModalDialogHook {
 public:
  QuestionRun() {
    Register();
    step.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (open && whileOpen) whileOpen();
    });
  }
  ~QuestionRun() override { Unregister(); }

  std::function<void()> whileOpen;
  int questions = 0;
  int answer = wxID_NONE;  // what the question returned
  std::vector<std::string> told;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box == nullptr || dialog == open.get()) return wxID_NONE;  // a generic box enters twice
    if (box->GetMessage() != kDiscardQuestion) {
      told.push_back(box->GetMessage().utf8_string());
      return wxID_OK;
    }
    ++questions;
    open = dialog;
    step.Start(50);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog != open.get()) return;
    answer = dialog->GetReturnCode();
    open = nullptr;
    step.Stop();
  }

 private:
  wxWeakRef<wxDialog> open;
  wxTimer step;
};

// A preferences window that counts its reloads, which the question's Yes
// asks for.
class CountingPreferences : public FrameWindow {
 public:
  CountingPreferences(wxWindow* parent, int& reloads) : FrameWindow(parent, "preferences"), reloads(reloads) {}
  void Reload() override { ++reloads; }

 private:
  int& reloads;
};

class ServiceGoneTest : public GroupPageTest {
 protected:
  void SetUp() override {
    OpenModalDialogs();  // as the program does at start
    GroupPageTest::SetUp();
  }

  // Inside a dialog's loop: the service drops out and the next tick sees it.
  void DropWhenRunning(wxDialog* dialog, KRTRemoteConnection* connection) {
    dialog->CallAfter([this, connection] {
      connection->SetState(kKRTStateOffline);
      Tick();
    });
  }

  // The commands but the statistics requests, which the ticks go on queuing.
  static std::vector<int32_t> ChangingCommands(KRTRemoteConnection* connection) {
    std::vector<int32_t> types;
    for (const auto& command : TakeCommands(connection))
      if (command.first != kKRTMsgRequestStatistics) types.push_back(command.first);
    return types;
  }

  // Events handled by yielding, not in a loop of the test's own: a question
  // comes up meanwhile, and a loop of ours would be told to end from inside
  // the question's.
  static bool YieldUntil(const std::function<bool()>& done, long limitMs = 10000) {
    wxStopWatch watch;
    while (!done() && watch.Time() < limitMs) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    return done();
  }
};

TEST_F(ServiceGoneTest, ThePagesFileChoosersEndWithTheirServiceAndSaySo) {
  const struct {
    const char* name;
    const char* address;
    std::function<void(KRTRCDaemonConfigPanel*)> click;
  } choosers[] = {
      {"save current statistics", "10.0.0.1",
       [](KRTRCDaemonConfigPanel* page) { ClickButton(SaveStatisticsButtonOf(page)); }},
      {"save the configuration", "10.0.0.2",
       [](KRTRCDaemonConfigPanel* page) { ClickTool(page, kBtnSaveConfiguration); }},
      {"open a configuration", "10.0.0.3",
       [](KRTRCDaemonConfigPanel* page) { ClickTool(page, kBtnOpenConfiguration); }},
  };
  for (size_t row = 0; row < std::size(choosers); ++row) {
    SCOPED_TRACE(choosers[row].name);
    KRTRemoteConnection* connection = AddLoggedIn(choosers[row].address, 2);
    Tick();
    wxWeakRef<KRTRCDaemonConfigPanel> page(Page(row));
    ASSERT_TRUE(page);
    TakeCommands(connection);
    MessageBoxHook hook;
    hook.OnOtherDialog([&](wxDialog* dialog) {
      if (dynamic_cast<wxFileDialog*>(dialog) == nullptr) return int(wxID_CANCEL);
      EXPECT_EQ(dialog->GetParent(), window);  // over a window that stays in sight
      DropWhenRunning(dialog, connection);
      return int(wxID_NONE);
    });
    choosers[row].click(page.get());
    hook.OnOtherDialog(nullptr);
    EXPECT_TRUE(window->IsEnabled());
    EXPECT_TRUE(PumpUntil([&] { return hook.Count() == 2; }));  // the chooser, then the message
    PumpEvents(200);
    ASSERT_EQ(hook.Count(), 2u);
    EXPECT_FALSE(hook.Boxes()[0].isMessageBox);
    EXPECT_EQ(hook.Last().message, ServiceGoneText(GoneWhile::kFileDialog));
    EXPECT_EQ(hook.Last().parent, window);
    EXPECT_EQ(ChangingCommands(connection), std::vector<int32_t>{});
    EXPECT_TRUE(PumpUntil([&] { return !page; }));
  }
}

// The question is asked by the timer's tick; while it is open the ticks go
// on (the page's figures follow the model) and notice the service's going,
// which ends it as No: the edits stay as they were, and the user is told.
TEST_F(ServiceGoneTest, TheDiscardQuestionLetsTheTicksGoOnAndEndsAsNoWithItsService) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 1);
  KRTDaemon* daemon = connection->GetDaemon();
  daemon->GetUnitGroup(0)->GetStats()->SetElapsed(60000000);
  daemon->GetUnitGroup(0)->GetNTPStats()->SetRequestsSent(1500);
  Tick();
  wxWeakRef<KRTRCDaemonConfigPanel> page(Page(0));
  ASSERT_TRUE(page);
  int reloads = 0;
  page->SetPreferencesWindow(new CountingPreferences(window, reloads));

  QuestionRun question;
  bool figuresFollowed = false;
  int step = 0;
  question.whileOpen = [&] {
    if (step == 0) {
      daemon->GetUnitGroup(0)->GetNTPStats()->SetRequestsSent(4242);
      step = 1;
    } else if (step == 1 && page && StatisticsValueOf(page.get(), 6).StartsWith("4242")) {
      figuresFollowed = true;
      connection->SetState(kKRTStateOffline);
      step = 2;
    }
  };
  daemon->SetSettingsChanged(1);
  EXPECT_TRUE(YieldUntil([&] { return question.answer != wxID_NONE && !question.told.empty(); }));
  YieldUntil([] { return false; }, 300);
  EXPECT_EQ(question.questions, 1);
  EXPECT_TRUE(figuresFollowed);
  EXPECT_EQ(question.answer, wxID_NO);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(question.told, std::vector<std::string>{ServiceGoneText(GoneWhile::kQuestion).utf8_string()});
  EXPECT_TRUE(window->IsEnabled());
  EXPECT_TRUE(PumpUntil([&] { return !page; }));
}

// The service's preferences, a window of its own beside the page, close
// unapplied with their service: the user is told once when the service went,
// not when the user asked for the logout.
TEST_F(ServiceGoneTest, OpenPreferencesCloseWithTheirServiceAndSaySoUnlessTheUserLoggedOut) {
  for (const bool userLoggedOut : {false, true}) {
    SCOPED_TRACE(userLoggedOut ? "the user's logout" : "the service went");
    KRTRemoteConnection* connection = AddLoggedIn(userLoggedOut ? "10.0.0.2" : "10.0.0.1", 1);
    Tick();
    const size_t row = ListedRows(*window).size() - 1;
    wxWeakRef<KRTRCDaemonConfigPanel> page(Row(row)->GetConfigPanel());
    ASSERT_TRUE(page);
    int reloads = 0;
    auto* preferences = new CountingPreferences(window, reloads);
    page->SetPreferencesWindow(preferences);
    preferences->Show();
    MessageBoxHook hook;
    if (userLoggedOut) {
      wxCommandEvent disconnect(wxEVT_NULL, 0);
      Row(row)->OnDisconnect(disconnect);
      TakeCommands(connection);
    }
    connection->SetState(kKRTStateOnline);
    Tick();
    EXPECT_TRUE(PumpUntil([&] { return !page; }));
    PumpEvents(300);
    std::vector<wxString> told;
    for (const MessageBoxHook::Box& box : hook.Boxes()) told.push_back(box.message);
    if (userLoggedOut)
      EXPECT_TRUE(told.empty());
    else
      EXPECT_EQ(told, std::vector<wxString>{ServiceGoneText(GoneWhile::kPreferences)});
    EXPECT_EQ(reloads, 0);
  }
}

// The editor with a file chooser over it, as its key file's: the chooser
// ends first, then the editor, both as Cancel; nothing is sent, and the
// user is told once what was open.
TEST_F(ServiceGoneTest, TheEditorAndAChooserOverItEndWithTheirServiceAndSaySoOnce) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 1);
  Tick();
  wxWeakRef<KRTRCDaemonConfigPanel> page(Page(0));
  ASSERT_TRUE(page);
  Select(page.get(), {0});
  TakeCommands(connection);
  MessageBoxHook hook;
  int chooserEnded = wxID_NONE;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    if (editor == nullptr) return int(wxID_NONE);  // the chooser over it runs too
    editor->CallAfter([&, editor] {
      wxFileDialog chooser(editor, "Save Key File", "", "keys", "*.txt", wxFD_SAVE);
      DropWhenRunning(&chooser, connection);
      chooserEnded = chooser.ShowModal();
    });
    return int(wxID_NONE);
  });
  ClickTool(page.get(), kBtnEditGroup);
  hook.OnOtherDialog(nullptr);
  EXPECT_EQ(chooserEnded, wxID_CANCEL);
  EXPECT_TRUE(PumpUntil([&] { return hook.Count() == 3; }));  // editor, chooser, message
  PumpEvents(200);
  ASSERT_EQ(hook.Count(), 3u);
  EXPECT_EQ(hook.Last().message, ServiceGoneText(GoneWhile::kEditing));
  EXPECT_EQ(ChangingCommands(connection), std::vector<int32_t>{});
  EXPECT_TRUE(window->IsEnabled());
  EXPECT_TRUE(PumpUntil([&] { return !page; }));
}

}  // namespace
}  // namespace service_gone_gui_test
