// Every question the program asks, answered as a user who does not choose:
// the box really shows under a window manager, and gets Escape or a click
// on its close box. Either answers No, as No does: nothing is deleted,
// stopped, sent or saved, and no file or user list changes. The controller
// is logged in to a test service, which records every frame it receives.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/DisconnectQuestion.h"
#include "app/KRTRCDaemonConnectDialog.h"
#include "app/ProgramWindows.h"
#include "common/FileMessages.h"
#include "common/ServiceWindows.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/PtpFieldText.h"
#include "fakesvc/FakeService.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/LoginState.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"
#include "panel/GroupFileActions.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "prefs/UserDatabaseFile.h"
#include "prefs/UserPage.h"
#include "support/ConnectionTestAccess.h"
#include "support/EditorGroups.h"
#include "support/FileChooserTyping.h"
#include "support/GroupPageFixture.h"
#include "support/OwnDisplay.h"
#include "support/QuestionPresser.h"
#include "support/ServicePreferencesControls.h"
#include "support/ServicePreferencesTestAccess.h"
#include "support/ServiceSession.h"
#include "support/ToolkitCall.h"
#include "support/UserRecords.h"
#include "support/WindowManager.h"

namespace {

using namespace std::chrono_literals;
using Way = QuestionPresser::Way;
using Preferences = KRTRCDaemonPreferencesDialog;

// The frames that change something at the service.
const uint16_t kChangingFrames[] = {kKRTMsgDisconnect,     kKRTMsgUnitGroup,      kKRTMsgResetStatistics,
                                    kKRTMsgConfiguration,  kKRTMsgStartUnitGroup, kKRTMsgStopUnitGroup,
                                    kKRTMsgDeleteUnitGroup};

// The file chooser's own question before it replaces a file (GTK's, not a wx
// box): the chooser is given the path of a file that is there and accepted;
// the question gets Escape or its close box once it has the keyboard. Gone
// without a Replace, it leaves the chooser up, which is then cancelled; a
// Replace lets the chooser end and the file be written. A question still up
// after the limit is cancelled, so that a test fails rather than hangs.
class ChooserOverwrite {
 public:
  ChooserOverwrite(std::string path, Way way) : path(std::move(path)), way(way) {
    chooserStep.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { StepChooser(); });
    // A timer of its own: the question may run its loop inside the
    // chooser's step.
    questionStep.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { StepQuestion(); });
  }

  // From a modal hook: the chooser runs.
  int Begin(wxFileDialog* dialog) {
    chooser = dialog;
    watch.Start();
    chooserStep.Start(25);
    questionStep.Start(25);
    return wxID_NONE;
  }

  bool pressed = false;   // the question had the keyboard and got the way
  bool answered = false;  // it went by itself, without a Replace

 private:
  static constexpr int kAccept = -3, kCancel = -6;  // GTK_RESPONSE_ACCEPT, _CANCEL (the question's Replace, Cancel)

  static void OnResponse(void*, int response, void* self) {
    static_cast<ChooserOverwrite*>(self)->replaced = response == kAccept;
  }
  static constexpr long kLimitMs = 60000;  // only against a chooser or question that never ends

  static void Respond(void* gtkDialog, int response) {
    ToolkitCall<void (*)(void*, int)>("gtk_dialog_response")(gtkDialog, response);
  }

  // The chooser's question, once it has the keyboard.
  static void* ActiveQuestion() {
    struct List {
      void* data;
      List* next;
      List* previous;
    };
    auto typeName = ToolkitCall<const char* (*)(void*)>("g_type_name_from_instance");
    auto isActive = ToolkitCall<int (*)(void*)>("gtk_window_is_active");
    List* toplevels = ToolkitCall<List* (*)()>("gtk_window_list_toplevels")();
    void* found = nullptr;
    for (List* window = toplevels; window != nullptr && found == nullptr; window = window->next)
      if (std::string(typeName(window->data)) == "GtkMessageDialog" && isActive(window->data)) found = window->data;
    ToolkitCall<void (*)(List*)>("g_list_free")(toplevels);
    return found;
  }

  void StepChooser() {
    if (!chooser || !chooser->IsModal()) return;
    if (watch.Time() > kLimitMs) {
      if (void* question = ActiveQuestion()) Respond(question, kCancel);
      Respond(chooser->GetHandle(), kCancel);
    } else if (!accepted) {
      // Accepted once, when the chooser is at rest: an accept while it reads
      // its folder may be lost, and nothing here tries again.
      if (FileChooserIsBusy(chooser->GetHandle())) return;
      accepted = true;
      FileChooserTyping::TypeWithoutShowing(static_cast<wxFileDialog*>(chooser.get()), path);
      Respond(chooser->GetHandle(), kAccept);
    } else if (pressed && ActiveQuestion() == nullptr) {
      answered = !replaced;
      if (answered) Respond(chooser->GetHandle(), kCancel);
    }
  }

  void StepQuestion() {
    if (pressed) return;
    void* question = ActiveQuestion();
    if (question == nullptr) return;
    pressed = true;
    using Connect = unsigned long (*)(void*, const char*, void*, void*, void*, int);
    ToolkitCall<Connect>("g_signal_connect_data")(question, "response", reinterpret_cast<void*>(&OnResponse), this,
                                                  nullptr, 0);
    if (way == Way::kEscape)
      wxUIActionSimulator().Char(WXK_ESCAPE);
    else
      PressToolkitCloseBox(question);
  }

  std::string path;
  Way way;
  wxWeakRef<wxDialog> chooser;
  bool accepted = false;
  bool replaced = false;
  wxStopWatch watch;
  wxTimer chooserStep, questionStep;
};

class QuestionsUnderWm : public GroupPageTest {
 protected:
  void SetUp() override {
    if (!UnderWindowManager()) GTEST_SKIP() << "the boxes' close boxes need a window manager";
    ASSERT_TRUE(OnADisplayOfItsOwn());
    udpPort = FreeUdpPort();
    WriteControllerSettings(udpPort, false);
    GroupPageTest::SetUp();
    SetPanelWindowProvider(&program);
  }

  void TearDown() override {
    // The windows go first: the page may still be sending to the service.
    GroupPageTest::TearDown();
    service.reset();
  }

  // Events are handled by yielding, not in a loop of our own: a question
  // may come up meanwhile, and its modal loop then runs inside the yield (a
  // loop of ours would be told to end from inside the box's).
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    return done();
  }
  void Pump(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }

  // A service that announces itself, without anonymous login, with the
  // users root (administrator) and alice (default user), both public; its
  // group 1 runs, group 2 does not. The controller logs in as root through
  // the connect dialog, after `beforeLogin` has had the dialog.
  KRTRCDaemonConfigPanel* LogIn(const std::function<void(KRTRCDaemonConnectDialog*)>& beforeLogin) {
    FakeServiceOptions options;
    options.announcePort = udpPort;
    options.announceIntervalMs = 200;
    service = std::make_unique<FakeService>(options);
    FillService(*service->Model());
    if (!service->Start() || !PumpUntil([&] { return ListedRows(*window).size() == 1; })) return nullptr;
    presser.OnOtherDialog([this, beforeLogin](wxDialog* dialog) {
      auto* connect = dynamic_cast<KRTRCDaemonConnectDialog*>(dialog);
      if (connect == nullptr) return int(wxID_CANCEL);
      connect->CallAfter([this, connect, beforeLogin] {
        beforeLogin(connect);
        LogInAsRoot(connect);
        if (connect->IsModal()) connect->EndModal(wxID_CANCEL);  // the login failed
      });
      return int(wxID_NONE);
    });
    wxCommandEvent connectItem(wxEVT_MENU, KRTRCDaemonOverviewPanel::kConnectMenuId);
    Row(0)->ProcessWindowEvent(connectItem);
    presser.OnOtherDialog(nullptr);
    connection = Row(0)->GetConnection();
    // Laid out, so that its buttons take clicks where they are.
    if (!PumpUntil([&] {
          return Page(0) && GridOf(Page(0))->GetNumberRows() == 2 &&
                 ToolButtonOf(Page(0), kBtnDisconnect)->GetClientSize().x > 0;
        }))
      return nullptr;
    return Page(0);
  }

  static void FillService(KRTDaemon& model) {
    const char* limits[] = {"02:00:00:00:00:00", "02:00:00:00:00:01", "02:00:00:00:FF:FF", "10.0.0.1",  "10.0.0.1",
                            "10.0.255.255",      "2000::1",           "2000::1",           "2000::ffff"};
    KRTNetAddr* own[] = {model.GetMinMacAddress(),  model.GetDefaultMacAddress(),  model.GetMaxMacAddress(),
                         model.GetMinIPv4Address(), model.GetDefaultIPv4Address(), model.GetMaxIPv4Address(),
                         model.GetMinIPv6Address(), model.GetDefaultIPv6Address(), model.GetMaxIPv6Address()};
    for (int i = 0; i < 9; ++i) own[i]->Parse(limits[i], i < 3 ? kKRTParseMAC : kKRTParseAny);
    model.SetAnonymousLogin(0);
    model.AddUser(new KRTRemoteUser("root", kKRTRoleAdministrator, 0, "rootpw", 0));
    model.AddUser(new KRTRemoteUser("alice", kKRTRoleDefaultUser, 0, "a", 0));
    auto* eth0 = new KRTNetIf("eth0", 1, "lab");
    eth0->AddAddress(new KRTNetAddr("02:4B:52:00:00:01", kKRTParseMAC));
    model.InsertInterfaceSorted(eth0);
    for (uint32_t id : {1u, 2u}) {
      auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x10u * id, uint16_t(0x0200)));
      auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + 0x100u * id + 1));
      auto* group = new KRTUnitGroup(id, "root", 1, mac.get(), ip.get());
      group->SetName("Group " + std::to_string(id));
      group->SetRunning(id == 1);
      model.AddUnitGroup(group);
    }
  }

  // The user's steps in the connect dialog: a choice picked, then OK.
  static void Pick(wxChoice* choice, int item) {
    choice->SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(item);
    choice->GetEventHandler()->ProcessEvent(event);
  }
  static void PressOk(wxDialog* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog);
    dialog->ProcessWindowEvent(click);
  }
  static void LogInAsRoot(KRTRCDaemonConnectDialog* connect) {
    Pick(TypeChoiceOf(connect), KRTRCDaemonConnectDialog::kPublic);
    Pick(NameChoiceOf(connect), NameChoiceOf(connect)->FindString("root"));
    PasswordFieldOf(connect)->ChangeValue("rootpw");
    PressOk(connect, KRTRCDaemonConnectDialog::kOkId);
  }

  // A click on an image button, as the toolkit delivers it.
  static void Click(krtModernButton* button) {
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(4, 4));
    up.SetId(button->GetId());
    up.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(up);
  }
  void Click(ToolButton button) {
    Tick();  // the buttons' states follow the selection on the tick
    Click(ToolButtonOf(Page(0), button));
  }

  // What the questions must leave as it was: the frames the service
  // received that change something, and the groups as the page's model holds
  // them.
  std::string Snapshot() const {
    std::string shot;
    for (uint16_t type : kChangingFrames) shot += std::to_string(service->CountFrames(type)) + ' ';
    // The connection's lock before the model's, never inside it: the link
    // takes them in that order.
    const bool loggedIn = IsLoggedIn(connection);
    KRTDaemon* daemon = connection->GetDaemon();
    KRTLock hold(daemon);
    for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) {
      const KRTUnitGroup* group = daemon->GetUnitGroup(i);
      shot += " | " + group->GetName() + (group->IsRunning() ? " running" : " stopped");
    }
    return shot + (loggedIn ? " | logged in" : " | not logged in");
  }

  // One question: `ask` brings it up as a user does, and returns once it is
  // up or answered; the box gets `way`, and must answer No with nothing
  // changed, sent at once or later.
  struct Question {
    const char* what;
    std::string text;
    std::function<void()> ask;
    std::function<void()> leftAlone = nullptr;  // further checks, if any
  };

  void AnswerByEveryWay(const Question& question) {
    for (const Way way : {Way::kEscape, Way::kCloseBox}) {
      SCOPED_TRACE(std::string(question.what) + ", answered by " + QuestionPresser::Name(way));
      presser.Clear();
      presser.Use({way});
      const std::string before = Snapshot();
      question.ask();
      ASSERT_TRUE(PumpUntil([&] { return !presser.Boxes().empty() && presser.Boxes()[0].answer != wxID_NONE; }));
      const QuestionPresser::Box box = presser.Boxes()[0];
      EXPECT_EQ(presser.Boxes().size(), 1u);
      EXPECT_EQ(box.message, question.text);
      EXPECT_TRUE(box.pressed) << "the box never had the keyboard";
      EXPECT_EQ(box.answer, wxID_NO);
      // Whatever was queued has gone out before the service is looked at.
      EXPECT_TRUE(PumpUntil([&] { return ConnectionTestAccess::Waiting(*connection) == 0; }));
      Pump(100ms);
      EXPECT_EQ(Snapshot(), before);
      if (question.leftAlone) question.leftAlone();
    }
  }

  KRTRCDaemonPreferencesDialog* OpenPreferences() {
    Click(kBtnPreferences);
    KeptWindow* kept = Page(0)->GetPreferencesWindow();
    return kept ? dynamic_cast<Preferences*>(kept->GetWindow()) : nullptr;
  }

  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::vector<std::string> UserNames(const Preferences* dialog) {
    std::vector<std::string> names;
    for (const KRTRef<KRTRemoteUser>& user : ServicePreferencesTestAccess::WorkingCopy(*dialog).users)
      names.push_back(user->GetName());
    return names;
  }

  ProgramWindows program;
  QuestionPresser presser;
  uint16_t udpPort = 0;
  std::unique_ptr<FakeService> service;
  KRTRemoteConnection* connection = nullptr;
};

// The questions of the connect dialog, the service's page and the main
// window.
TEST_F(QuestionsUnderWm, TheServicesQuestionsSendNothing) {
  // "Private" for a public user: No tries no login, and the dialog stays.
  int privateQuestions = 0;
  KRTRCDaemonConfigPanel* page = LogIn([&](KRTRCDaemonConnectDialog* connect) {
    for (const Way way : {Way::kEscape, Way::kCloseBox}) {
      SCOPED_TRACE(std::string("\"User is not private\", answered by ") + QuestionPresser::Name(way));
      presser.Use({way});
      Pick(TypeChoiceOf(connect), KRTRCDaemonConnectDialog::kPrivate);
      PrivateNameFieldOf(connect)->ChangeValue("alice");
      PasswordFieldOf(connect)->ChangeValue("a");
      PressOk(connect, KRTRCDaemonConnectDialog::kOkId);
      ASSERT_EQ(presser.Boxes().size(), size_t(++privateQuestions));
      EXPECT_EQ(presser.Boxes().back().message, "User is not private.\nContinue anyway?");
      EXPECT_TRUE(presser.Boxes().back().pressed);
      EXPECT_EQ(presser.Boxes().back().answer, wxID_NO);
      EXPECT_TRUE(connect->IsModal());
      EXPECT_EQ(service->AcceptedConnections(), 0u) << "no login was tried";
    }
  });
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(privateQuestions, 2);

  const std::string configuration = std::string(getenv("HOME")) + "/groups.krt";
  ASSERT_TRUE(SaveGroupConfiguration(configuration, ShareUnitGroups(*connection->GetDaemon()), kMaxUnitsPerGroup).ok);
  const std::string saved = FileText(configuration);
  FileChooserTyping typing;
  const std::string disconnect = FormatDisconnectQuestion(1, 10);
  const Question questions[] = {
      {"delete the selected group", "Do you really want to delete\nthe selected group(s)?",
       [&] {
         Select(page, {1});
         Click(kBtnDeleteGroups);
       }},
      {"delete all groups", "Do you really want to delete\nall simulation group(s)?",
       [&] { Click(kBtnDeleteAllGroups); }},
      {"stop all groups", "Do you really want to stop\nall simulation group(s)?", [&] { Click(kBtnStopAllGroups); }},
      {"open a configuration over the groups",
       "The current simulation(s) will be stopped\nand the simulation group(s) will be deleted.\n\n"
       "Do you want to continue?",
       [&] {
         presser.OnOtherDialog([&](wxDialog* dialog) {
           auto* files = dynamic_cast<wxFileDialog*>(dialog);
           return files ? typing.TypeAndAccept(files, configuration) : int(wxID_CANCEL);
         });
         Click(kBtnOpenConfiguration);
         presser.OnOtherDialog(nullptr);
       }},
      {"save the configuration over the file its completed name names", ReplaceFileQuestion(configuration),
       [&] {
         presser.OnOtherDialog([&](wxDialog* dialog) {
           auto* files = dynamic_cast<wxFileDialog*>(dialog);
           return files ? typing.TypeAndAccept(files, configuration.substr(0, configuration.size() - 4))
                        : int(wxID_CANCEL);
         });
         Click(kBtnSaveConfiguration);
         presser.OnOtherDialog(nullptr);
       },
       [&] { EXPECT_EQ(FileText(configuration), saved); }},
      {"disconnect on the page", disconnect, [&] { Click(kBtnDisconnect); }},
      {"disconnect on the service's row", disconnect,
       [&] {
         wxCommandEvent item(wxEVT_MENU, KRTRCDaemonOverviewPanel::kDisconnectMenuId);
         Row(0)->ProcessWindowEvent(item);
       }},
      {"close the main window", disconnect, [&] { PressCloseBox(window); },
       [&] { EXPECT_TRUE(window->IsShown()) << "the window stays with its running group"; }},
  };
  for (const Question& question : questions) AnswerByEveryWay(question);

  // The file chooser asks before a save replaces a file.
  const struct {
    const char* what;
    std::function<void()> save;
  } saves[] = {
      {"save the configuration", [&] { Click(kBtnSaveConfiguration); }},
      {"save the statistics", [&] { Click(SaveStatisticsButtonOf(page)); }},
  };
  for (const auto& save : saves) {
    for (const Way way : {Way::kEscape, Way::kCloseBox}) {
      SCOPED_TRACE(std::string(save.what) + " over a file, answered by " + QuestionPresser::Name(way));
      std::ofstream(configuration) << "an older file";
      ChooserOverwrite overwrite(configuration, way);
      presser.OnOtherDialog([&](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        return files ? overwrite.Begin(files) : int(wxID_CANCEL);
      });
      save.save();
      presser.OnOtherDialog(nullptr);
      EXPECT_TRUE(overwrite.pressed) << "the chooser's question never had the keyboard";
      EXPECT_TRUE(overwrite.answered);
      EXPECT_EQ(FileText(configuration), "an older file");
    }
  }
}

// The questions of the service preferences: a reload over the user's edits,
// anonymous login at OK, a user's delete, an import, an export over a file.
TEST_F(QuestionsUnderWm, ThePreferencesQuestionsChangeNothing) {
  ASSERT_NE(LogIn([](KRTRCDaemonConnectDialog*) {}), nullptr);
  // Gone if a question were answered Yes at OK: each question asks for it.
  const wxWeakRef<Preferences> dialog = OpenPreferences();
  ASSERT_TRUE(dialog);
  auto* interval = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(Preferences::kStatisticsIntervalId));
  interval->SetValue("5");  // an edit the reload would drop

  const std::string home = getenv("HOME");
  const std::string import = home + "/import.krtu";
  ASSERT_TRUE(WriteUserDatabase(
      import,
      EncodeUserRecords({KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("zed", kKRTRoleInfoUser, 1, "z", 0))})));
  const std::string exported = home + "/users.krtu";
  std::ofstream(exported) << "an older export";
  const std::vector<std::string> users = UserNames(dialog);
  ASSERT_EQ(users, (std::vector<std::string>{"root", "alice"}));
  const KRTRef<KRTRemoteUser> alice = ServicePreferencesTestAccess::WorkingCopy(*dialog).users[1];
  const std::string root = "root";
  auto usersStay = [&] {
    ASSERT_TRUE(dialog);
    EXPECT_EQ(UserNames(dialog), users);
  };

  const Question questions[] = {
      {"discard the edits for the service's new settings", "Preferences have been changed.\nDiscard changes?",
       [&] { service->Send(kKRTMsgConfiguration, service->Model()); },
       [&] {
         ASSERT_TRUE(dialog);
         EXPECT_EQ(interval->GetValue(), "5");
       }},
      {"allow anonymous login", "Do you really want to enable anonymous login?\nUser authentication will be disabled.",
       [&] {
         ASSERT_TRUE(dialog);
         auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(Preferences::kAnonymousLoginId));
         box->SetValue(true);
         wxCommandEvent check(wxEVT_CHECKBOX, Preferences::kAnonymousLoginId);
         check.SetEventObject(box);
         check.SetInt(1);
         box->GetEventHandler()->ProcessEvent(check);
         PressOk(dialog, Preferences::kOkId);
       },
       [&] {
         ASSERT_TRUE(dialog) << "OK went on";
         EXPECT_EQ(connection->GetDaemon()->GetAnonymousLogin(), 0);
       }},
      {"delete a user", DeleteUserQuestion(*alice),
       [&] {
         ASSERT_TRUE(dialog);
         ServicePreferencesControls(dialog.get()).Select(Preferences::kUserListId, 1);
         Click(ServicePreferencesControls(dialog.get()).ImageButton(PrefsImage::kDeleteUser));
       },
       usersStay},
      {"import users", ImportQuestion(&root),
       [&] {
         ASSERT_TRUE(dialog);
         ServicePreferencesTestAccess::SetFileChooser(
             *dialog, [&](wxWindow*, const FileChoice&) { return std::optional<std::string>(import); });
         Click(ServicePreferencesControls(dialog.get()).ImageButton(PrefsImage::kImportUsers));
       },
       usersStay},
      {"export over a file", ReplaceFileQuestion(exported),
       [&] {
         ASSERT_TRUE(dialog);
         ServicePreferencesTestAccess::SetFileChooser(
             *dialog, [&](wxWindow*, const FileChoice&) { return std::optional<std::string>(home + "/users"); });
         Click(ServicePreferencesControls(dialog.get()).ImageButton(PrefsImage::kExportUsers));
       },
       [&] { EXPECT_EQ(FileText(exported), "an older export"); }},
  };
  for (const Question& question : questions) AnswerByEveryWay(question);
}

// The values the editor's profile questions offer to change, as the group
// holds them.
std::string ProfileValues(const KRTUnitGroup& group) {
  const KRTPTPParams& ptp = *group.GetPTPParams();
  const KRTVLANSimParams& vlan = *group.GetVLANSimParams();
  std::string values;
  for (const long value :
       {long(group.GetNetworkProtocol()), long(group.GetTTL()), long(vlan.GetActive()), long(vlan.GetVlanId()),
        long(vlan.GetPriority()), long(ptp.GetAnnounceInterval()), long(ptp.GetSyncInterval()),
        long(ptp.GetDelayReqInterval()), long(ptp.GetDelayMechanism()), long(ptp.GetTwoStep()),
        long(ptp.GetDomainNumber()), long(ptp.GetPriority1()), long(ptp.GetPriority2()), long(ptp.GetClockClass()),
        long(ptp.GetClockAccuracy()), long(ptp.GetClockVariance()), long(ptp.GetSdoId()),
        long(group.GetPTPProfileParams()->GetGrandmasterId())})
    values += std::to_string(value) + ' ';
  return values;
}

// The editor's questions: those OK asks inside its checks (PTPv1's delay
// requests, PTPv2.1's SdoId) and every profile's. Each group is new to the
// page, so that the service's echo of one saved group meets no other.
TEST_F(QuestionsUnderWm, TheEditorsQuestionsKeepTheValues) {
  KRTRCDaemonConfigPanel* page = LogIn([](KRTRCDaemonConnectDialog*) {});
  ASSERT_NE(page, nullptr);
  bool stayedOpen = false;
  presser.OnOtherDialog([&](wxDialog* dialog) {
    auto* editor = dynamic_cast<KRTRCUnitGroupDialog*>(dialog);
    if (editor == nullptr) return int(wxID_CANCEL);
    editor->CallAfter([&, editor] {
      PressOk(editor, KRTRCUnitGroupDialog::kOkId);
      stayedOpen = editor->IsModal();
      if (stayedOpen) editor->EndModal(wxID_CANCEL);
    });
    return int(wxID_NONE);
  });

  struct Editing {
    const char* what;
    std::function<void(KRTUnitGroup&)> store;  // on a multicast Master of PTPv2 on IPv4
    std::vector<std::string> questions;        // the first line of each
    bool saved;                                // what No leads to
  };
  const auto c37238 = [](KRTUnitGroup& g, int32_t edition) {
    g.GetPTPParams()->SetProfile(1);
    g.GetPTPProfileParams()->SetPowerProfileVersion(edition);
  };
  const Editing editings[] = {
      {"C37.238-2011, a Master on IPv4",
       [&](KRTUnitGroup& g) {
         c37238(g, 0);
         KRTPTPParams& p = *g.GetPTPParams();
         p.SetAnnounceInterval(1);
         p.SetSyncInterval(1);
         p.SetPriority1(100);
         p.SetPriority2(100);
         p.SetDelayReqInterval(1);
         p.SetDomainNumber(5);
       },
       {"IEEE 802.3 shall be used in C37.238 profiles.", "IEEE 802.1Q (VLAN) shall be used in C37.238-2011 profile.",
        "Announce interval shall be '0' in C37.238 profiles.", "Sync interval shall be '0' in C37.238 profiles.",
        "Priority 1 shall be '128' in C37.238 profiles.", "Priority 2 shall be '128' in C37.238 profiles.",
        "Request interval shall be '0' in C37.238 profiles.", "Delay mechanism shall be P2P in C37.238 profiles.",
        "Domain number shall be '0' in C37.238-2011 profile.", "Default TTL for multicast packets is '1'."},
       true},
      {"C37.238-2011, a Slave with a grandmaster ID out of range",
       [&](KRTUnitGroup& g) {
         c37238(g, 0);
         g.GetPTPParams()->SetClockMode(1);
         g.GetPTPParams()->SetDelayMechanism(0);
         g.GetPTPProfileParams()->SetGrandmasterId(255);
         g.GetVLANSimParams()->SetActive(true);
         g.GetVLANSimParams()->SetPriority(4);
         OnLayerTwo(g);
       },
       {"Grandmaster ID shall be '0x03-0xFE' in C37.238-2011 profile."},
       true},
      {"C37.238-2017, a Master in domain 200",
       [&](KRTUnitGroup& g) {
         c37238(g, 1);
         g.GetPTPParams()->SetDelayMechanism(0);
         g.GetPTPParams()->SetDomainNumber(200);
         OnLayerTwo(g);
       },
       {"Domain number shall be '0-127' or '254' in C37.238-2017 profile."},
       true},
      {"G.8275.1, a Master on IPv4",
       [](KRTUnitGroup& g) {
         KRTPTPParams& p = *g.GetPTPParams();
         p.SetProfile(2);
         p.SetPriority1(100);
         p.SetPriority2(100);
         p.SetClockVariance(100);
         g.GetVLANSimParams()->SetActive(true);
       },
       {"IEEE 802.3 shall be used in G.8275.1 profile.", "IEEE 802.1Q (VLAN) shall not be used in G.8275.1 profile.",
        "Domain number shall be between '24' and '43' in G.8275.1 profile.",
        "Announce interval shall be '-3' in G.8275.1 profile.", "Sync interval shall be '-4' in G.8275.1 profile.",
        "Priority 1 shall be '128' in G.8275.1 profile.",
        "Clock accuracy shall be '0x21' or '0xFE' in G.8275.1 profile.",
        "Clock variance shall be '20061' or '65535' in G.8275.1 profile.",
        "Priority 2 shall be '128' in G.8275.1 profile.", "Request interval shall be '-4' in G.8275.1 profile.",
        "Default TTL for multicast packets is '1'."},
       true},
      {"SMPTE, a multicast Master on the layer 2",
       [](KRTUnitGroup& g) {
         g.GetPTPParams()->SetProfile(3);
         OnLayerTwo(g);
       },
       {"IPv4 or IPv6 shall be used in SMPTE profile.", "Domain number shall be '127' in SMPTE profile.",
        "Announce interval shall be '-2' in SMPTE profile.", "Sync interval shall be '-3' in SMPTE profile.",
        "Request interval shall be '-3' in SMPTE profile."},
       true},
      {"IEEE 802.1AS on IPv4",
       [](KRTUnitGroup& g) { g.GetPTPParams()->SetProfile(4); },
       {"Two-Step shall be used as timestamping mechanism in IEEE 802.1AS profile.",
        "IEEE 802.3 shall be used in IEEE 802.1AS profile.", "Delay mechanism shall be P2P in IEEE 802.1AS profile.",
        "Default TTL for multicast packets is '1'."},
       true},
      {"G.8265.1, a unicast Master on the layer 2",
       [](KRTUnitGroup& g) {
         MakePtp(g, 0, 0, 1);
         OnLayerTwo(g);
       },
       {"IPv4 or IPv6 shall be used in G.8265.1 profile.", "Domain number shall be '4' in G.8265.1 profile.",
        "Clock class shall be between '80' and '110' in G.8265.1 profile."},
       true},
      {"G.8265.1, a unicast Slave",
       [](KRTUnitGroup& g) {
         MakePtp(g, 0, 1, 1);
         g.GetPTPParams()->SetDomainNumber(4);
       },
       {"Announce interval shall be '1' in G.8265.1 profile.", "Sync interval shall be '-4' in G.8265.1 profile.",
        "Request interval shall be '-4' in G.8265.1 profile."},
       true},
      {"G.8275.2, a unicast Master on the layer 2",
       [](KRTUnitGroup& g) {
         MakePtp(g, 0, 0, 2);
         g.GetPTPParams()->SetPriority1(100);
         OnLayerTwo(g);
       },
       {"IPv4 or IPv6 shall be used in G.8275.2 profile.",
        "Domain number shall be between '44' and '63' in G.8275.2 profile.",
        "Priority 1 shall be '128' in G.8275.2 profile."},
       true},
      {"PTPv1 with delay requests faster than 1/s",
       [](KRTUnitGroup& g) {
         g.GetPTPParams()->SetVersion(1);
         g.GetPTPParams()->SetDelayReqInterval(-1);
         g.SetTTL(1);
       },
       {"Delay Request Intervals smaller than"},
       true},
      {"PTPv2.1 with an SdoId outside the range",
       [](KRTUnitGroup& g) {
         g.GetPTPParams()->SetVersion(kPtpVersion21);
         g.GetPTPParams()->SetSdoId(0x0FF);
         g.SetTTL(1);
       },
       {"SdoId 0x0FF is not in the allowed range."},
       false},
  };
  uint32_t id = 10;
  for (const Editing& editing : editings) {
    SCOPED_TRACE(editing.what);
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(id << 8, uint16_t(0x0200)));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001u + (id << 8)));
    auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "root", 1, mac.get(), ip.get()));
    group->SetName("Editing " + std::to_string(id));
    MakePtp(*group, 1, 0, 0);
    editing.store(*group);
    const std::string stored = ProfileValues(*group);
    KRTDaemon* daemon = connection->GetDaemon();
    daemon->AddUnitGroup(KRTRef<KRTUnitGroup>(group).Detach());
    daemon->SetRowsDirty(1);
    Tick();
    ASSERT_EQ(GridOf(page)->GetNumberRows(), int(daemon->GetUnitGroupCount()));
    Select(page, {int(daemon->GetUnitGroupCount()) - 1});

    presser.Clear();
    presser.Use({Way::kEscape, Way::kCloseBox});
    const size_t sent = service->CountFrames(kKRTMsgUnitGroup);
    stayedOpen = false;
    Click(kBtnEditGroup);
    std::vector<std::string> asked;
    for (const QuestionPresser::Box& box : presser.Boxes()) {
      asked.push_back(box.message.substr(0, box.message.find('\n')));
      EXPECT_TRUE(box.pressed) << box.message;
      EXPECT_EQ(box.answer, wxID_NO) << box.message << ", by " << QuestionPresser::Name(box.way);
    }
    EXPECT_EQ(asked, editing.questions);
    EXPECT_EQ(ProfileValues(*group), stored) << "No keeps the group's values";
    EXPECT_EQ(stayedOpen, !editing.saved);
    EXPECT_TRUE(PumpUntil([&] { return ConnectionTestAccess::Waiting(*connection) == 0; }));
    if (editing.saved) {
      EXPECT_TRUE(PumpUntil([&] { return service->CountFrames(kKRTMsgUnitGroup) == sent + 1; }));
    } else {
      Pump(100ms);
      EXPECT_EQ(service->CountFrames(kKRTMsgUnitGroup), sent) << "nothing is sent";
    }
    ++id;
  }
}

// The toolkit's chooser of the preferences, open over them when the service
// drops out: while up it stands above the main window; it goes with the
// service rather than sink below the main window, the user is told once,
// and nothing of the program but the main window is left in sight.
TEST_F(QuestionsUnderWm, AChooserGoesWithItsServiceAndNothingIsLeftBelowTheMainWindow) {
  ASSERT_NE(LogIn([](KRTRCDaemonConnectDialog*) {}), nullptr);
  const wxWeakRef<Preferences> dialog = OpenPreferences();
  ASSERT_TRUE(dialog);
  unsigned long chooserWindow = 0;
  bool aboveTheMainWindow = false;
  wxTimer look;
  wxStopWatch watch;
  presser.OnOtherDialog([&](wxDialog* shown) {
    auto* chooser = dynamic_cast<wxFileDialog*>(shown);
    if (chooser == nullptr) return int(wxID_CANCEL);
    // Inside the chooser's loop: once it is framed and stacked, the
    // service drops out.
    look.Bind(wxEVT_TIMER, [&, chooser](wxTimerEvent&) {
      const int place = StackingPlace(XWindowId(chooser));
      if (place < 0 && watch.Time() < 15000) return;
      look.Stop();
      chooserWindow = XWindowId(chooser);
      aboveTheMainWindow = place > StackingPlace(XWindowId(window));
      service->CloseConnections();
    });
    watch.Start();
    look.Start(25);
    return int(wxID_NONE);
  });
  presser.Clear();
  Click(ServicePreferencesControls(dialog.get()).ImageButton(PrefsImage::kImportUsers));
  presser.OnOtherDialog(nullptr);
  EXPECT_TRUE(aboveTheMainWindow);
  ASSERT_TRUE(PumpUntil([&] { return !presser.Boxes().empty() && presser.Boxes()[0].answer != wxID_NONE; }));
  Pump(300ms);
  ASSERT_EQ(presser.Boxes().size(), 1u);
  EXPECT_EQ(presser.Boxes()[0].message, ServiceGoneText(GoneWhile::kFileDialog).utf8_string());
  EXPECT_EQ(StackingPlace(chooserWindow), -1);
  EXPECT_GE(StackingPlace(XWindowId(window)), 0);
  EXPECT_TRUE(window->IsEnabled());
  for (wxWindow* shown : wxTopLevelWindows) {
    if (shown->IsShown()) {
      EXPECT_EQ(shown, window) << shown->GetLabel();
    }
  }
}

}  // namespace
