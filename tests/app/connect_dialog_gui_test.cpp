// The connect dialog's form and the checks it makes before and after a
// login attempt. Nothing listens at the service's port here, so every
// connect operation fails at once.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <memory>

#include "app/KRTRCDaemonConnectDialog.h"
#include "model/KRTRemoteUser.h"
#include "support/MainWindowFixture.h"
#include "support/MessageBoxHook.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/ScreenImage.h"
#include "support/ServiceSession.h"

namespace {

class ConnectDialogTest : public GuiTest {
 protected:
  KRTRemoteConnection* Service(bool enteredByHand, uint8_t anonymousLogin = 0) {
    daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, anonymousLogin, port, 0, 0, 0, 0, 0, ""));
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseIPv4));
    connection = KRTRef<KRTRemoteConnection>::Adopt(
        new KRTRemoteConnection(daemon.get(), address.get(), nullptr, enteredByHand ? 1 : 0));
    return connection.get();
  }

  void AddUser(const char* name, int32_t role, bool isPrivate, const char* password) {
    daemon->AddUser(new KRTRemoteUser(name, role, isPrivate ? 1 : 0, password, 0));
  }

  KRTRCDaemonConnectDialog* Open(bool enteredByHand, uint8_t anonymousLogin = 0) {
    // Source port 0: any local port (never the service's own, which would
    // connect the socket to itself).
    return new KRTRCDaemonConnectDialog(nullptr, connection ? connection.get() : Service(enteredByHand, anonymousLogin),
                                        0);
  }

  static void PressOk(KRTRCDaemonConnectDialog* dialog) {
    wxCommandEvent click(wxEVT_BUTTON, KRTRCDaemonConnectDialog::kOkId);
    click.SetEventObject(dialog);
    dialog->ProcessWindowEvent(click);
  }

  const uint16_t port = ClosedTcpPort();
  KRTRef<KRTDaemon> daemon;
  KRTRef<KRTRemoteConnection> connection;
  MessageBoxHook hook;
};

TEST_F(ConnectDialogTest, DiscoveredServiceWithAnonymousLoginHasOnlyTheBox) {
  KRTRCDaemonConnectDialog* dialog = Open(false, 1);
  EXPECT_EQ(dialog->GetTitle(), "Connect to: localhost");
  EXPECT_TRUE(AnonymousBoxOf(dialog)->GetValue());
  EXPECT_FALSE(AnonymousBoxOf(dialog)->IsEnabled());
  EXPECT_FALSE(PortFieldOf(dialog)->IsEnabled());
  EXPECT_FALSE(TypeChoiceOf(dialog)->IsEnabled());
  EXPECT_FALSE(NameChoiceOf(dialog)->IsEnabled());
  EXPECT_FALSE(PasswordFieldOf(dialog)->IsEnabled());
  EXPECT_EQ(PortFieldOf(dialog)->GetValue(), wxString::Format("%u", port));
  // A discovered service is running: the reasons leave that one out.
  dialog->Show();
  PressOk(dialog);
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().parent, dialog);  // the dialog's own box
  EXPECT_EQ(hook.Last().message, "Could not connect.\nPossible reasons:\n  - Network is unreachable\n"
                                 "  - Wrong destination port\n  - Anonymous login deactivated\n");
  dialog->Destroy();
}

TEST_F(ConnectDialogTest, DiscoveredServiceListsPublicUsersByRoleThenName) {
  Service(false);
  AddUser("zoe", 1, false, "z");
  AddUser("adam", 3, false, "a");
  AddUser("root", 0, true, "r");
  AddUser("bob", 1, false, "b");
  KRTRCDaemonConnectDialog* dialog = Open(false);
  EXPECT_EQ(TypeChoiceOf(dialog)->GetSelection(), KRTRCDaemonConnectDialog::kPublic);
  ASSERT_EQ(NameChoiceOf(dialog)->GetCount(), 3u);
  EXPECT_EQ(NameChoiceOf(dialog)->GetString(0), "bob");
  EXPECT_EQ(NameChoiceOf(dialog)->GetString(1), "zoe");
  EXPECT_EQ(NameChoiceOf(dialog)->GetString(2), "adam");
  EXPECT_EQ(NameChoiceOf(dialog)->GetSelection(), wxNOT_FOUND);
  EXPECT_TRUE(NameChoiceOf(dialog)->IsShown());
  EXPECT_FALSE(PublicNameFieldOf(dialog)->IsShown());

  PressOk(dialog);  // nothing selected
  EXPECT_EQ(hook.Last().message, "Invalid user or password.\nPlease try again!");
  EXPECT_EQ(hook.Last().title, "Attention");

  NameChoiceOf(dialog)->SetSelection(0);
  PasswordFieldOf(dialog)->ChangeValue("wrong");
  PressOk(dialog);
  EXPECT_EQ(hook.Last().message, "Invalid user or password.\nPlease try again!");

  daemon->FindUserByName("bob")->SetInUse(1);
  PasswordFieldOf(dialog)->ChangeValue("b");
  PressOk(dialog);
  EXPECT_EQ(hook.Last().title, "Stop");
  EXPECT_EQ(hook.Last().message, "User already logged in.\n");

  // "Private" for a public user asks first; No keeps the dialog open.
  TypeChoiceOf(dialog)->SetSelection(KRTRCDaemonConnectDialog::kPrivate);
  wxCommandEvent choice(wxEVT_CHOICE, KRTRCDaemonConnectDialog::kTypeId);
  dialog->ProcessWindowEvent(choice);
  EXPECT_TRUE(PrivateNameFieldOf(dialog)->IsShown());
  EXPECT_FALSE(NameChoiceOf(dialog)->IsShown());
  PrivateNameFieldOf(dialog)->ChangeValue("zoe");
  PasswordFieldOf(dialog)->ChangeValue("z");
  const size_t before = hook.Count();
  PressOk(dialog);
  ASSERT_EQ(hook.Count(), before + 1);
  EXPECT_EQ(hook.Last().message, "User is not private.\nContinue anyway?");
  hook.Answer(wxID_YES);
  PressOk(dialog);  // then the login itself fails: nobody listens
  EXPECT_EQ(hook.Last().message, "Could not connect.\nNetwork unreachable?");
  EXPECT_EQ(connection->GetUser(), nullptr);
  EXPECT_EQ(daemon->FindUserByName("zoe")->GetInUse(), 0);
  dialog->Destroy();
}

// A service whose user records the dispatcher could not read with our
// record key: no name can be right, and the login says why.
TEST_F(ConnectDialogTest, UserRecordsOfAnotherKeyAreNamedAsTheCause) {
  Service(false);
  AddUser("\x8F\x11", 2, true, "\x03");
  daemon->SetGarbledUsers(1);
  KRTRCDaemonConnectDialog* dialog = Open(false);
  EXPECT_EQ(NameChoiceOf(dialog)->GetCount(), 0u);
  PressOk(dialog);
  EXPECT_EQ(hook.Last().title, "Attention");
  EXPECT_EQ(hook.Last().message.utf8_string(),
            "The service's user records could not be read\nwith this record key: it differs from the service's.");
  EXPECT_EQ(connection->GetUser(), nullptr);
  dialog->Destroy();
}

TEST_F(ConnectDialogTest, ServiceEnteredByHandTakesPortAndTypedName) {
  KRTRCDaemonConnectDialog* dialog = Open(true);
  EXPECT_TRUE(AnonymousBoxOf(dialog)->IsEnabled());
  EXPECT_TRUE(PortFieldOf(dialog)->IsEnabled());
  EXPECT_TRUE(PublicNameFieldOf(dialog)->IsShown());
  EXPECT_FALSE(NameChoiceOf(dialog)->IsShown());

  for (const char* port : {"65536", "99999"}) {
    PortFieldOf(dialog)->ChangeValue(port);
    PressOk(dialog);
    EXPECT_EQ(hook.Last().message, wxString(port) + " is not a valid TCP port!");
    EXPECT_EQ(hook.Last().title, "Error");
  }
  PortFieldOf(dialog)->ChangeValue(wxString::Format("%u", port));
  // A name not yet known is added only by a login that succeeds.
  PublicNameFieldOf(dialog)->ChangeValue("newuser");
  PasswordFieldOf(dialog)->ChangeValue("secret");
  PressOk(dialog);
  EXPECT_EQ(hook.Last().message,
            "Could not connect.\nPossible reasons:\n  - Daemon not running\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login activated\n  - Invalid user or password\n"
            "  - User already logged in\n");
  EXPECT_EQ(daemon->GetUserCount(), 0u);
  EXPECT_EQ(connection->GetUser(), nullptr);

  // A known user with another password is refused before connecting.
  AddUser("known", 0, false, "right");
  PublicNameFieldOf(dialog)->ChangeValue("known");
  PasswordFieldOf(dialog)->ChangeValue("wrong");
  PressOk(dialog);
  EXPECT_EQ(hook.Last().message, "Invalid password.\nPlease try again!");

  // Anonymous from a service entered by hand: the full list of reasons.
  AnonymousBoxOf(dialog)->SetValue(true);
  PressOk(dialog);
  EXPECT_EQ(hook.Last().message, "Could not connect.\nPossible reasons:\n  - Daemon not running\n"
                                 "  - Network is unreachable\n  - Wrong destination port\n"
                                 "  - Anonymous login deactivated\n");
  dialog->Destroy();
}

TEST_F(ConnectDialogTest, AnonymousLoginOfARestoredConnectionDropsItsSavedUser) {
  KRTRemoteConnection* restored = Service(true);
  restored->SetUser(KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("saved", 0, 0, "pw", 0)).get());
  ASSERT_NE(restored->GetUser(), nullptr);
  KRTRCDaemonConnectDialog* dialog = Open(true);
  AnonymousBoxOf(dialog)->SetValue(true);
  PressOk(dialog);
  EXPECT_EQ(restored->GetUser(), nullptr);
  dialog->Destroy();
}

TEST_F(ConnectDialogTest, PortFieldKeepsDigitsAndNameFieldsSixteenBytes) {
  KRTRCDaemonConnectDialog* dialog = Open(true);
  krtTextCtrl* port = PortFieldOf(dialog);
  port->ChangeValue("63a6");
  port->SetInsertionPoint(3);
  wxKeyEvent key(wxEVT_KEY_UP);
  key.SetEventObject(port);
  key.SetId(port->GetId());
  port->ProcessWindowEvent(key);
  EXPECT_EQ(port->GetValue(), "636");
  EXPECT_EQ(port->GetInsertionPoint(), 2);

  // Nine two-byte characters do not fit a 16-byte record field.
  const wxString umlauts = wxString::FromUTF8("\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC");
  for (krtTextCtrl* field : {PublicNameFieldOf(dialog), PrivateNameFieldOf(dialog), PasswordFieldOf(dialog)}) {
    field->SetValue(umlauts);  // raises the text event like typing
    EXPECT_EQ(field->GetValue().utf8_str().length(), 16u);
  }
  // Changing the name clears the password.
  PasswordFieldOf(dialog)->ChangeValue("pw");
  PublicNameFieldOf(dialog)->SetValue("other");
  EXPECT_EQ(PasswordFieldOf(dialog)->GetValue(), "");
  dialog->Destroy();
}

}  // namespace

namespace connect_dialog_screen {

// The screen's pixels in the area once two reads a moment apart agree: the
// windows there are drawn.
wxImage SettledImage(const wxRect& area) {
  wxImage last = ScreenImage(area);
  for (int tries = 0; tries < 50; ++tries) {
    PumpEvents(100);
    wxImage now = ScreenImage(area);
    if (now.IsOk() && last.IsOk() &&
        std::equal(now.GetData(), now.GetData() + 3 * area.width * area.height, last.GetData()))
      return now;
    last = now;
  }
  return last;
}

// Reads the dialog's client area while the first message box over it is
// up, then closes the box.
class BoxOverDialog : public wxModalDialogHook {
 public:
  explicit BoxOverDialog(const wxRect& area) : area(area) { Register(); }
  ~BoxOverDialog() override { Unregister(); }

  wxImage behind;  // the dialog's area with the box on it
  wxRect box;

 protected:
  int Enter(wxDialog* shown) override {
    // A box enters the hooks twice on its way in.
    if (!dynamic_cast<wxMessageDialogBase*>(shown) || entered) return wxID_NONE;
    entered = true;
    shown->CallAfter([this, shown] {
      EXPECT_TRUE(PumpUntil([shown] { return shown->IsShownOnScreen(); }));
      box = shown->GetScreenRect();
      behind = SettledImage(area);
      shown->EndModal(wxID_OK);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  const wxRect area;
  bool entered = false;
};

class ConnectDialogScreenTest : public GuiTest {};

// The dialog runs modally, as the program runs it, and its login fails:
// while the error box is up, what the box leaves of the dialog shows the
// dialog as it was drawn before.
TEST_F(ConnectDialogScreenTest, TheDialogKeepsItsDrawingWhileAnErrorBoxIsUp) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  KRTRef<KRTDaemon> daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, ClosedTcpPort(), 0, 0, 0, 0, 0, ""));
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseIPv4));
  KRTRef<KRTRemoteConnection> connection =
      KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), nullptr, 0));
  auto* dialog = new KRTRCDaemonConnectDialog(nullptr, connection.get(), 0);
  wxRect client;
  wxImage before;
  std::unique_ptr<BoxOverDialog> watch;
  dialog->CallAfter([&] {
    EXPECT_TRUE(PumpUntil([dialog] { return dialog->IsShownOnScreen(); }));
    client = wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
    before = SettledImage(client);
    watch = std::make_unique<BoxOverDialog>(client);
    wxCommandEvent click(wxEVT_BUTTON, KRTRCDaemonConnectDialog::kOkId);
    click.SetEventObject(dialog);
    dialog->ProcessWindowEvent(click);
    dialog->EndModal(wxID_CANCEL);
  });
  dialog->ShowModal();
  dialog->Destroy();
  ASSERT_TRUE(watch);
  ASSERT_TRUE(before.IsOk() && watch->behind.IsOk());
  ASSERT_TRUE(watch->box.Intersects(client)) << "the box stood beside the dialog";
  // A dialog drawn blank loses every pixel of its labels, fields and
  // buttons; the focus leaving it for the box changes a few.
  int outside = 0, changed = 0;
  for (int y = 0; y < before.GetHeight(); ++y) {
    for (int x = 0; x < before.GetWidth(); ++x) {
      if (watch->box.Contains(client.GetPosition() + wxPoint(x, y))) continue;
      ++outside;
      const bool same = before.GetRed(x, y) == watch->behind.GetRed(x, y) &&
                        before.GetGreen(x, y) == watch->behind.GetGreen(x, y) &&
                        before.GetBlue(x, y) == watch->behind.GetBlue(x, y);
      if (!same) ++changed;
    }
  }
  ASSERT_GT(outside, 0);
  EXPECT_LE(changed, outside / 100) << changed << " of " << outside << " pixels changed";
}

}  // namespace connect_dialog_screen
