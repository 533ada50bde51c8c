// The service preferences window over a service model, without the
// network: its pages show the model, its fields feed the working copy, OK
// checks and writes it and queues one configuration, and the interface page
// works on its copy (the user page has service_users_gui_test.cpp). The
// tests type, click and read as a user does, on controls found by the
// window's ids.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/krtWx.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/MessageBoxes.h"
#include "link/ConfigurationRoom.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "prefs/KRTRCDaemonPreferencesDialog.h"
#include "support/FieldsSelectNothingOnFocus.h"
#include "support/KitTestAccess.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/SelectedFields.h"
#include "support/ServicePreferencesFixture.h"
#include "support/ServicePreferencesTestAccess.h"

namespace service_preferences_gui_test {
namespace {

using Dialog = KRTRCDaemonPreferencesDialog;

TEST_F(ServicePreferencesTest, OpensShowingTheService) {
  Open();
  EXPECT_EQ(dialog->GetTitle(), "10.9.8.7 Preferences");
  EXPECT_EQ(dialog->GetId(), Dialog::kDialogId);
  ASSERT_EQ(Ui().Notebook()->GetPageCount(), 5u);
  const char* titles[] = {"General      ", "User Database  ", "Interfaces  ", "Addressing   ", "Statistics    "};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Ui().Notebook()->GetPageText(i), titles[i]);

  EXPECT_EQ(Field(Dialog::kUdpSourcePortId)->GetValue(), "65352");
  EXPECT_EQ(Field(Dialog::kTcpPortId)->GetValue(), "63624");
  // The UDP labels name the ports a new service model has.
  auto fresh = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  std::vector<std::string> portLabels;
  for (wxWindow* child : dialog->FindWindow(Dialog::kGeneralPageId)->GetChildren())
    if (auto* label = dynamic_cast<wxStaticText*>(child)) portLabels.push_back(label->GetLabel().utf8_string());
  EXPECT_EQ(portLabels,
            (std::vector<std::string>{
                wxString::Format("UDP Source Port (def.: %u):", fresh->GetUdpSourcePort()).utf8_string(),
                wxString::Format("UDP Dest. Port (def.: %u):", fresh->GetUdpDestinationPort()).utf8_string(),
                "TCP Source Port (def.: 63624):"}));
  EXPECT_TRUE(Field(Dialog::kUdpDestinationPortId)->IsEnabled());
  // Loopback limits show as numbers and read back into the copy.
  EXPECT_EQ(Field(Dialog::kFirstLimitId + kMinIPv4Limit)->GetValue(), "127.0.0.1");
  EXPECT_EQ(Field(Dialog::kFirstLimitId + kMinIPv6Limit)->GetValue(), "::1");
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).limits[kMinIPv4Limit]->GetIPv4(), 0x7F000001u);
  EXPECT_EQ(Field(Dialog::kFirstLimitId + kMaxMacLimit)->GetValue(), "02:00:00:00:00:FF");
  EXPECT_EQ(Field(Dialog::kStatisticsFileId)->GetValue(), "stats.txt");
  EXPECT_TRUE(Field(Dialog::kStatisticsIntervalId)->IsEnabled());

  // Users sorted by role, the first selected and shown.
  EXPECT_EQ(Column(Dialog::kUserListId, 0), (std::vector<std::string>{"root", "bob", "guest"}));
  EXPECT_EQ(Column(Dialog::kUserListId, 1), (std::vector<std::string>{"Administrator", "Default User", "Guest User"}));
  EXPECT_EQ(Column(Dialog::kUserListId, 2), (std::vector<std::string>{" ", " ", "X"}));
  EXPECT_EQ(Selected(Dialog::kUserListId), 0);
  EXPECT_EQ(Field(Dialog::kUserNameId)->GetValue(), "root");
  EXPECT_FALSE(Field(Dialog::kUserNameId)->IsEnabled());
  EXPECT_TRUE(Ui().ImageButton(PrefsImage::kExportUsers)->IsButtonEnabled());
  // The image buttons show their normal images from the start.
  EXPECT_TRUE(KitTestAccess::CurrentBitmap(*Ui().ImageButton(PrefsImage::kAddUser)).IsOk());

  EXPECT_EQ(Column(Dialog::kInterfaceListId, 0), (std::vector<std::string>{"2", "-1", "1"}));
  EXPECT_EQ(Column(Dialog::kInterfaceListId, 2), (std::vector<std::string>{"02:4B:52:00:00:01", "", "localhost"}));
  EXPECT_EQ(Column(Dialog::kInterfaceListId, 3), (std::vector<std::string>{"lab", "", ""}));
  EXPECT_EQ(Field(Dialog::kInterfaceAddressesId)->GetValue(), "10.0.0.1\n10.0.0.2\n2001:db8::1\n");
  EXPECT_EQ(Field(Dialog::kInterfaceAliasId)->GetValue(), "lab");
  EXPECT_FALSE(Field(Dialog::kInterfaceAliasId)->IsEnabled());
}

// Every tab shows in the row, none behind the row's scroll arrows: GTK
// keeps a tab that does not fit out of sight.
TEST_F(ServicePreferencesTest, OpensWithEveryTabInSight) {
  using ChildFunction = void* (*)(void*, void*);
  using FlagFunction = int (*)(void*);
  auto tabLabel = reinterpret_cast<ChildFunction>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_tab_label"));
  auto childVisible = reinterpret_cast<FlagFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_get_child_visible"));
  auto mapped = reinterpret_cast<FlagFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  ASSERT_TRUE(tabLabel && childVisible && mapped);
  Open();
  wxBookCtrlBase* notebook = Ui().Notebook();
  ASSERT_TRUE(PumpUntil([&] { return mapped(notebook->GetHandle()) != 0; }));
  PumpEvents(100);  // laid out
  for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
    void* tab = tabLabel(notebook->GetHandle(), notebook->GetPage(i)->GetHandle());
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(childVisible(tab) && mapped(tab)) << notebook->GetPageText(i);
  }
}

TEST_F(ServicePreferencesTest, FieldsFeedTheWorkingCopy) {
  Open();
  Check(Dialog::kAnnouncementsId, false);
  EXPECT_FALSE(Field(Dialog::kUdpSourcePortId)->IsEnabled());
  EXPECT_FALSE(Field(Dialog::kUdpDestinationPortId)->IsEnabled());
  EXPECT_TRUE(Field(Dialog::kTcpPortId)->IsEnabled());
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).announcements, 0);

  // A letter goes when the key is released; the member follows the field.
  wxTextCtrl* tcp = Field(Dialog::kTcpPortId);
  tcp->SetValue("6362x5");
  tcp->SetInsertionPoint(5);
  wxKeyEvent up(wxEVT_KEY_UP);
  up.SetEventObject(tcp);
  tcp->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(tcp->GetValue(), "63625");
  EXPECT_EQ(tcp->GetInsertionPoint(), 4);
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).tcpPort, 63625);

  // A fully written IPv6 limit (39 characters) fits its field.
  const wxString full = "2001:0db8:0000:0000:0000:0000:0000:0001";
  Field(Dialog::kFirstLimitId + kMaxIPv6Limit)->SetValue(full);
  EXPECT_EQ(Field(Dialog::kFirstLimitId + kMaxIPv6Limit)->GetValue(), full);
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).limits[kMaxIPv6Limit]->ToString(), "2001:db8::1");
  Type(Dialog::kFirstLimitId + kMinMacLimit, "00-1a-2b-3c-4d-5e");
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).limits[kMinMacLimit]->ToString(), "00:1A:2B:3C:4D:5E");

  Check(Dialog::kStatisticsFileCheckId, false);
  EXPECT_FALSE(Field(Dialog::kStatisticsIntervalId)->IsEnabled());
  EXPECT_FALSE(Field(Dialog::kStatisticsFileId)->IsEnabled());
  Type(Dialog::kStatisticsIntervalId, "");
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).statisticsInterval, 0u);

  // Names and passwords are cut at 16 bytes of UTF-8 while typed.
  Type(Dialog::kUserNameId,
       wxString::FromUTF8("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"));
  EXPECT_EQ(Field(Dialog::kUserNameId)->GetValue().utf8_string().size(), 16u);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(ServicePreferencesTest, OkRefusesAsksThenWritesAndCloses) {
  Open();
  Type(Dialog::kUdpSourcePortId, "70000");
  PressOk();
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().parent, dialog);  // the preferences' own box
  EXPECT_EQ(hook.Last().message, "UDP Source Port: 70000 is not a valid port!");
  EXPECT_TRUE(dialog->IsShown());
  Type(Dialog::kUdpSourcePortId, "65000");

  Check(Dialog::kAnonymousLoginId, true);
  hook.Answer(wxID_NO);
  PressOk();
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Last().title, "Attention");
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(model->GetAnonymousLogin(), 0);
  EXPECT_TRUE(Queued().empty());

  hook.Answer(wxID_YES);
  PressOk();
  EXPECT_EQ(hook.Count(), 3u);  // asked again
  EXPECT_EQ(model->GetAnonymousLogin(), 1);
  EXPECT_EQ(model->GetUdpSourcePort(), 65000);
  EXPECT_EQ(model->GetMinIPv4Address()->ToString(true), "127.0.0.1");  // not zeroed by "localhost"
  EXPECT_EQ(Queued(), (std::vector<int32_t>{kKRTMsgConfiguration}));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_TRUE(wxPendingDelete.Member(dialog));
}

// A refusal shows the page that holds the refused field, with the field
// focused and its text selected, before its box: the user meets the field
// to change, whichever page was open, and types over what was refused.
TEST_F(ServicePreferencesTest, ARefusedOkTurnsToTheField) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  const struct {
    const char* what;
    int field;
    const char* text;
    int page;
    int refused;  // the field turned to
    const char* valid;
  } cases[] = {
      {"max IPv4 limit, General open", Dialog::kFirstLimitId + kMaxIPv4Limit, "1.2.3", Dialog::kAddressingPageId,
       Dialog::kFirstLimitId + kMaxIPv4Limit, "127.0.255.255"},
      {"TCP port, Addressing open", Dialog::kTcpPortId, "70000", Dialog::kGeneralPageId, Dialog::kTcpPortId, "63624"},
      // The port the service is logged in on stays; the UDP port is changed.
      {"TCP port equal to the UDP destination", Dialog::kTcpPortId, "65353", Dialog::kGeneralPageId,
       Dialog::kUdpDestinationPortId, "63624"},
  };
  const auto wholeTextSelected = [](wxWindow* window) {
    auto* entry = dynamic_cast<wxTextEntry*>(window);
    long from = 0, to = 0;
    if (entry) entry->GetSelection(&from, &to);
    return entry && from == 0 && to > 0 && to == entry->GetLastPosition();
  };
  const FieldsSelectNothingOnFocus desktop;
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Type(c.field, c.text);
    wxBookCtrlBase* notebook = Ui().Notebook();
    notebook->ChangeSelection(c.page == Dialog::kGeneralPageId ? 3 : 0);
    struct WhereTheBoxCame : wxModalDialogHook {
      WhereTheBoxCame(wxBookCtrlBase* notebook, const std::function<bool(wxWindow*)>& selected)
          : notebook(notebook), wholeTextSelected(selected) {
        Register();
      }
      ~WhereTheBoxCame() override { Unregister(); }
      int Enter(wxDialog*) override {
        page = notebook->GetCurrentPage();
        focus = wxWindow::FindFocus();
        selected = wholeTextSelected(focus);
        return wxID_NONE;  // the fixture's hook answers it
      }
      void Exit(wxDialog*) override {}
      wxBookCtrlBase* notebook;
      std::function<bool(wxWindow*)> wholeTextSelected;
      wxWindow* page = nullptr;
      wxWindow* focus = nullptr;
      bool selected = false;
    } where(notebook, wholeTextSelected);
    const size_t before = hook.Count();
    PressOk();
    ASSERT_EQ(hook.Count(), before + 1);
    EXPECT_EQ(hook.Last().title, "Error");
    EXPECT_EQ(where.page, dialog->FindWindow(c.page));
    EXPECT_EQ(where.focus, Field(c.refused));
    EXPECT_TRUE(where.selected);
    // Back from the box, the text is still selected for the user's typing.
    PumpEvents(50);
    EXPECT_TRUE(wholeTextSelected(Field(c.refused)));
    Type(c.field, c.valid);
  }
}

// Runs `look` as each box comes, and leaves the answer to the fixture's hook.
class AtEachBox : public wxModalDialogHook {
 public:
  explicit AtEachBox(std::function<void()> look) : look(std::move(look)) { Register(); }
  ~AtEachBox() override { Unregister(); }
  int Enter(wxDialog*) override {
    look();
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void()> look;
};

// A refused field left empty, the focus in a field of another page: the page
// switch has the toolkit focus that page's first field and, on a desktop
// that selects a field's text as it takes the focus, select it. The refused
// field ends up focused and no other field shows a selection, before the
// box and after it, so that the user sees which field to fill in.
TEST_F(ServicePreferencesTest, ARefusedEmptyFieldIsTheOnlyOneSelected) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  const struct {
    const char* what;
    int field;
    int focusedBefore;  // a field of another page, with text
    const char* valid;
  } cases[] = {
      {"default MAC, Statistics open", Dialog::kFirstLimitId + kDefaultMacLimit, Dialog::kStatisticsFileId,
       "02:00:00:00:00:10"},
      {"TCP port, Addressing open", Dialog::kTcpPortId, Dialog::kFirstLimitId + kMaxIPv4Limit, "63624"},
      {"statistics interval, General open", Dialog::kStatisticsIntervalId, Dialog::kTcpPortId, "5"},
      {"statistics file, Addressing open", Dialog::kStatisticsFileId, Dialog::kFirstLimitId + kMinIPv6Limit,
       "stats.txt"},
  };
  Open();
  Type(Dialog::kStatisticsIntervalId, "5");
  for (const bool selectOnFocus : {true, false}) {
    std::optional<FieldsSelectNothingOnFocus> desktop;
    if (!selectOnFocus) desktop.emplace();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (selectOnFocus ? "" : ", no selection on focus"));
      Type(c.field, "");
      wxTextCtrl* before = Field(c.focusedBefore);
      for (size_t i = 0; i < Ui().Notebook()->GetPageCount(); ++i)
        if (Ui().Notebook()->GetPage(i)->IsDescendant(before)) Ui().Notebook()->SetSelection(i);
      before->SetFocus();
      before->SelectNone();
      PumpEvents(50);
      ASSERT_EQ(wxWindow::FindFocus(), before);
      std::vector<int> selectedAtBox;
      wxWindow* focusAtBox = nullptr;
      const AtEachBox atBox([&] {
        focusAtBox = wxWindow::FindFocus();
        selectedAtBox = SelectedFieldIds(dialog);
      });
      const size_t boxes = hook.Count();
      PressOk();
      ASSERT_EQ(hook.Count(), boxes + 1);
      EXPECT_EQ(hook.Last().title, "Error");
      EXPECT_EQ(focusAtBox, Field(c.field));
      EXPECT_EQ(selectedAtBox, std::vector<int>{});
      PumpEvents(50);
      EXPECT_EQ(wxWindow::FindFocus(), Field(c.field));
      EXPECT_EQ(SelectedFieldIds(dialog), std::vector<int>{});
      Type(c.field, c.valid);
    }
  }
}

// The service went while the anonymous-login question was open: a Yes then
// writes nothing into the model of the connection that is gone, sends
// nothing, and says so.
TEST_F(ServicePreferencesTest, AYesAfterTheServiceWentWritesNothingAndSaysSo) {
  Open();
  Check(Dialog::kAnonymousLoginId, true);
  Type(Dialog::kUdpSourcePortId, "65000");
  struct DropOnQuestion : wxModalDialogHook {
    explicit DropOnQuestion(KRTRemoteConnection* connection) : connection(connection) { Register(); }
    ~DropOnQuestion() override { Unregister(); }
    int Enter(wxDialog* box) override {
      if (box->GetTitle() == "Attention") connection->SetState(kKRTStateOnline);  // logged out meanwhile
      return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    KRTRemoteConnection* connection;
  } drop(connection.get());
  hook.Answer(wxID_YES);
  PressOk();
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Boxes()[0].title, "Attention");
  EXPECT_EQ(hook.Boxes()[0].parent, dialog);  // above its own window
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message,
            "The connection to the service was lost\nwhile the question was open:\nnothing was changed.");
  EXPECT_EQ(model->GetAnonymousLogin(), 0);
  EXPECT_EQ(model->GetUdpSourcePort(), 65352);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(closed, 0);
}

// The window hidden while a box of its own is up (its page went with its
// service): the box ends as No, and is not left over a hidden window with
// every other window disabled under it.
TEST(ServicePreferencesQuestionTest, HidingTheWindowEndsItsQuestionAsNo) {
  auto model = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.9.8.7", kKRTParseIPv4));
  auto connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(model.get(), address.get(), nullptr, 0));
  auto* dialog = new Dialog(nullptr, connection.get());
  dialog->Show();
  bool hidden = false;
  wxWeakRef<Dialog> weak(dialog);
  dialog->CallAfter([&] {
    dialog->Hide();
    hidden = true;
    // A box left open would wait for good: it is answered Yes, which fails.
    wxTheApp->CallAfter([weak] {
      if (!weak) return;
      for (wxWindow* child : weak->GetChildren()) {
        auto* box = dynamic_cast<wxDialog*>(child);
        if (box && box->IsModal()) box->EndModal(wxID_YES);
      }
    });
  });
  const bool yes = AskQuestion(dialog, "Question?", "Attention");
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(yes);
  dialog->Destroy();
  wxTheApp->ProcessIdle();
}

TEST_F(ServicePreferencesTest, AStatisticsFileNameOfOtherBytesStaysAsItCame) {
  const std::string latin1(64, '\xE9');  // 128 bytes once shown and read back as UTF-8
  model->SetStatisticsFile(latin1);
  Open();
  EXPECT_EQ(Field(Dialog::kStatisticsFileId)->GetValue().length(), 64u);
  PressOk();
  EXPECT_EQ(hook.Count(), 0u);
  EXPECT_EQ(model->GetStatisticsFile(), latin1);
  // Typed anew, it is UTF-8 and must fit.
  Open();
  Type(Dialog::kStatisticsFileId, Field(Dialog::kStatisticsFileId)->GetValue());
  PressOk();
  EXPECT_EQ(hook.Last().message, "\"File\" is too long:\nat most 64 bytes fit.");
}

// With statistics to a file, OK refuses an empty interval or file name,
// naming the field, and sends nothing; switched off, both are left alone.
TEST_F(ServicePreferencesTest, StatisticsToAFileNeedAnIntervalAndAFile) {
  Open();
  const struct {
    const char* interval;
    const char* file;
    const char* message;
  } cases[] = {
      {"", "stats.txt", "\"Interval\" must be at least 1 sec!"},
      {"0", "stats.txt", "\"Interval\" must be at least 1 sec!"},
      {"30", "", "\"File\" may not be empty!"},
  };
  for (const auto& c : cases) {
    Type(Dialog::kStatisticsIntervalId, c.interval);
    Type(Dialog::kStatisticsFileId, c.file);
    PressOk();
    EXPECT_EQ(hook.Last().title, "Error") << c.message;
    EXPECT_EQ(hook.Last().message, c.message);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(Queued().empty());
  }
  EXPECT_EQ(hook.Count(), 3u);
  Check(Dialog::kStatisticsFileCheckId, false);
  PressOk();
  EXPECT_EQ(hook.Count(), 3u);
  EXPECT_EQ(Queued(), (std::vector<int32_t>{kKRTMsgConfiguration}));
  EXPECT_EQ(model->GetStatisticsToFile(), 0);
  EXPECT_EQ(model->GetStatisticsFile(), "stats.txt");  // kept while off
}

TEST_F(ServicePreferencesTest, CloseAndCancel) {
  Open();
  dialog->Close();  // the title bar's close
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(wxPendingDelete.Member(dialog));

  Open();
  Type(Dialog::kTcpPortId, "1");
  Press(wxID_CANCEL);  // only hides: the page keeps it
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(wxPendingDelete.Member(dialog));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(model->GetTcpPort(), 63624);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(ServicePreferencesTest, InterfaceAliases) {
  Open();
  const int list = Dialog::kInterfaceListId;
  Select(list, 1);
  EXPECT_EQ(Field(Dialog::kInterfaceMacId)->GetValue(), "");  // no address at all
  Select(list, 0);
  ASSERT_TRUE(Click(PrefsImage::kEditAlias));
  EXPECT_FALSE(Ui().List(list)->IsEnabled());
  EXPECT_TRUE(Field(Dialog::kInterfaceAliasId)->IsEnabled());
  Type(Dialog::kInterfaceAliasId, "typed");
  Press(Dialog::kCancelAliasId);
  EXPECT_TRUE(Ui().List(list)->IsEnabled());
  EXPECT_FALSE(Field(Dialog::kInterfaceAliasId)->IsEnabled());
  EXPECT_EQ(Field(Dialog::kInterfaceAliasId)->GetValue(), "typed");
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).interfaces[0]->GetDescription(), "lab");

  Click(PrefsImage::kEditAlias);
  Type(Dialog::kInterfaceAliasId, "");
  Press(Dialog::kApplyAliasId);
  EXPECT_TRUE(Ui().List(list)->IsEnabled());
  EXPECT_EQ(ServicePreferencesTestAccess::WorkingCopy(*dialog).interfaces[0]->GetDescription(), "");
  EXPECT_EQ(Column(list, 3)[0], "");
  EXPECT_EQ(Selected(list), 0);
  EXPECT_EQ(model->FindInterfaceByName("eth0")->GetDescription(), "lab");
}

// Interfaces that fill the settings message alone: OK says so and keeps the
// dialog open, with nothing sent.
TEST_F(ServicePreferencesTest, SettingsThatDoNotFitEvenWithoutUsersAreRefused) {
  for (int i = 0; i < 1000; ++i) {
    auto* netIf = new KRTNetIf("if" + std::to_string(i), 10 + i, "");
    netIf->AddAddress(new KRTNetAddr(uint32_t(0x0A010000 + i)));
    model->InsertInterfaceSorted(netIf);
  }
  ASSERT_FALSE(MeasureConfigurationRoom(*model).fits);
  Open();
  PressOk();
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message,
            "Too many network interfaces:\nthe service's settings do not fit\ninto one message, even without "
            "users,\nand could not be sent.");
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(model->GetSettingsChanged(), 0);
}

TEST_F(ServicePreferencesTest, ReloadReplacesTheCopyAndKeepsThePageModes) {
  Open();
  Type(Dialog::kTcpPortId, "1234");
  ASSERT_TRUE(Click(PrefsImage::kEditUser));
  model->SetTcpPort(4000);
  model->AddUser(new KRTRemoteUser("amy", kKRTRoleAdministrator, 0, "a", 0));
  dialog->Reload();
  EXPECT_EQ(Field(Dialog::kTcpPortId)->GetValue(), "4000");
  EXPECT_EQ(Column(Dialog::kUserListId, 0), (std::vector<std::string>{"amy", "root", "bob", "guest"}));
  EXPECT_TRUE(Field(Dialog::kUserPasswordId)->IsEnabled());  // still editing
  EXPECT_FALSE(Ui().List(Dialog::kUserListId)->IsEnabled());
  EXPECT_EQ(ServicePreferencesTestAccess::Connection(*dialog), connection.get());
}

}  // namespace
}  // namespace service_preferences_gui_test
