// The main window without the network: services are put into the link's
// list directly, and the tick is run by hand.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <chrono>
#include <future>
#include <map>
#include <vector>

#include "app/KRTRCDaemonConnectDialog.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCVersionHintDialog.h"
#include "common/Look.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/ConnectionTestAccess.h"
#include "support/GroupPageControls.h"
#include "support/MainWindowFixture.h"
#include "support/MessageBoxHook.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/ScreenImage.h"
#include "support/ToolkitCall.h"

namespace {

TEST_F(MainWindowTest, ConstructionShowsVersionMainAndOverviewPages) {
  OpenMainWindow();
  EXPECT_EQ(FindControl<krtStaticText>(window, KRTRCMainDialog::kVersionTextId)->GetLabel(), "2.2.4 ");
  krtNotebook* notebook = window->GetNotebook();
  ASSERT_EQ(notebook->GetPageCount(), 2u);
  EXPECT_EQ(notebook->GetPageText(0), "Main");
  EXPECT_EQ(notebook->GetPageText(1), "Overview");
  EXPECT_EQ(notebook->GetSelection(), 0);
  EXPECT_EQ(OverviewPage(*window)->GetConnection(), nullptr);
  // Before the first tick: nothing counted, nothing listed, status empty.
  EXPECT_EQ(FindControl<krtStaticText>(window, KRTRCMainDialog::kFoundDaemonsId)->GetLabel(), "");
  EXPECT_EQ(FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0), "");
  EXPECT_TRUE(ListedRows(*window).empty());
  // The box shows the stored setting (off by default), not its created state.
  EXPECT_FALSE(FindControl<krtCheckBox>(window, KRTRCMainDialog::kIncludeIPv6Id)->GetValue());
  EXPECT_GE(FindControl<krtScrolledWindow>(window, KRTRCMainDialog::kDaemonListId)->GetSize().GetWidth(), 600);
  EXPECT_GE(FindControl<krtScrolledWindow>(window, KRTRCMainDialog::kDaemonListId)->GetSize().GetHeight(), 366);
}

// The width the toolkit itself gives a label's text, in the font it was
// styled with (0 where GTK's call is not found).
int NativeTextWidth(wxWindow* text) {
  using PreferredWidth = void (*)(void*, int*, int*);
  const auto preferred = reinterpret_cast<PreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
  int minimum = 0, natural = 0;
  if (preferred && text->GetHandle()) preferred(text->GetHandle(), &minimum, &natural);
  return natural;
}

// The window's texts are given their fonts before they exist, so that the
// toolkit styles and measures each once: each must still show in its own
// font, not the page's, as the toolkit measures it.
TEST_F(MainWindowTest, TextsShowInTheirOwnFonts) {
  OpenMainWindow();
  std::vector<krtStaticText*> texts{FindControl<krtStaticText>(window, KRTRCMainDialog::kVersionTextId)};
  for (wxWindow* child : FindControl<krtPanel>(window, KRTRCMainDialog::kMainPageId)->GetChildren())
    if (auto* text = dynamic_cast<krtStaticText*>(child)) texts.push_back(text);
  std::map<wxString, wxFont> fonts;
  for (krtStaticText* text : texts) {
    const wxString label = text->GetLabelText();
    fonts[label] = text->GetFont();
    if (!label.empty()) {
      EXPECT_GE(NativeTextWidth(text), text->GetTextExtent(label).x) << label;
    }
  }
  EXPECT_EQ(fonts[FindControl<krtStaticText>(window, KRTRCMainDialog::kVersionTextId)->GetLabelText()],
            LookHeadingFont(11));
  EXPECT_EQ(fonts["Service control (localhost):"], LookBoldFont(10));
  EXPECT_EQ(fonts["Manual connection:"], LookBoldFont(10));
  EXPECT_EQ(fonts["PID: -"], LookFont(10, wxFONTSTYLE_ITALIC));
  EXPECT_EQ(fonts["IP Address:"], LookFont(10));
}

TEST_F(MainWindowTest, TheWindowHasItsIconOnceShown) {
  ListenOnAFreePort();
  window = new KRTRCMainDialog(nullptr, "KRT Remote Control");
  EXPECT_TRUE(window->GetIcons().IsEmpty()) << "given only once the window is shown";
  window->Show();
  ASSERT_EQ(window->GetIcons().GetIconCount(), 1u);
  EXPECT_EQ(window->GetIcons().GetIconByIndex(0).GetSize(), wxSize(64, 64));
  window->Hide();
  window->Show();
  EXPECT_EQ(window->GetIcons().GetIconCount(), 1u);
}

TEST_F(MainWindowTest, TheOverviewPageIsBuiltWhenFirstSelected) {
  OpenMainWindow();
  krtNotebook* notebook = window->GetNotebook();
  auto* overview = static_cast<KRTRCDaemonConfigPanel*>(notebook->GetPage(1));
  EXPECT_FALSE(overview->IsBuilt());
  EXPECT_TRUE(overview->GetChildren().empty());
  Tick();
  EXPECT_FALSE(overview->IsBuilt()) << "the tick leaves an Overview nobody opened alone";
  notebook->SetSelection(1);
  EXPECT_TRUE(overview->IsBuilt());
  ASSERT_NE(GridOf(overview), nullptr);
  EXPECT_EQ(GridOf(overview)->GetNumberCols(), kGroupColumnCount);
  EXPECT_GT(GridOf(overview)->GetColSize(kColDaemon), 0);
}

// Counts GTK's layout passes over a window: each one follows a request to lay
// it out again (a control whose size may have changed).
class LayoutCounter {
 public:
  explicit LayoutCounter(wxWindow* window) : widget(window->GetHandle()) {
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    handler = ToolkitCall<Connect>("g_signal_connect_data")(
        widget, "size-allocate", reinterpret_cast<void (*)()>(&Counted), &passes, nullptr, 0);
  }
  ~LayoutCounter() {
    using Disconnect = void (*)(void*, unsigned long);
    ToolkitCall<Disconnect>("g_signal_handler_disconnect")(widget, handler);
  }
  int passes = 0;

 private:
  static void Counted(void*, void*, int* passes) { ++*passes; }
  void* widget;
  unsigned long handler = 0;
};

// The tick runs four times a second; with nothing changed it must not make
// GTK lay the whole window out again each time.
TEST_F(MainWindowTest, TicksThatChangeNothingLeaveTheLayoutAlone) {
  OpenMainWindow();
  Tick();  // turns the local service's controls off
  LayoutCounter layouts(window);
  // The window's first showing and the first tick's changes are laid out
  // once, when GTK gets to it.
  for (int settling = 0; settling < 20; ++settling) {
    const int before = layouts.passes;
    PumpEvents(200);
    if (layouts.passes == before) break;
  }
  layouts.passes = 0;
  for (int i = 0; i < 4; ++i) {
    Tick();
    PumpEvents(150);
  }
  EXPECT_EQ(layouts.passes, 0);
}

TEST_F(MainWindowTest, TickGivesEachServiceARowAndScansOnTheMainPage) {
  OpenMainWindow();
  Tick();
  EXPECT_EQ(FindControl<krtStaticText>(window, KRTRCMainDialog::kFoundDaemonsId)->GetLabel(), "Found KRT Daemons (0):");
  EXPECT_EQ(FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0), "Scanning network");
  EXPECT_FALSE(FindControl<krtModernButton>(window, KRTRCMainDialog::kRunServiceId)->IsButtonEnabled());

  AddService({"10.0.0.7", false, kKRTStateOnline, 2, 3, 1, 40});
  AddService({"fd00::7", false, kKRTStateOnline});
  AddService({"10.0.0.9", false, kKRTStateError, 2, 1, 9});
  Tick();  // phase 1: the scanning text stays
  ASSERT_EQ(ListedRows(*window).size(), 3u);
  EXPECT_EQ(FindControl<krtStaticText>(window, KRTRCMainDialog::kFoundDaemonsId)->GetLabel(), "Found KRT Daemons (3):");
  EXPECT_EQ(FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0), "Scanning network");
  EXPECT_EQ(Row(0)->GetView().state, "Online");
  EXPECT_EQ(Row(0)->GetView().version, "2.3.1 ");
  EXPECT_EQ(Row(0)->GetView().cpu, "4 Cores, 10% used");
  EXPECT_EQ(Row(0)->GetView().units, "40");
  EXPECT_EQ(Row(0)->GetView().runtime, "0d, 01h, 00m, 00s");
  EXPECT_EQ(Row(2)->GetView().state, "Error");
  EXPECT_TRUE(Row(0)->GetView().menuEnabled);
  EXPECT_FALSE(Row(2)->GetView().menuEnabled);
  // IPv6 services are hidden while the box is clear, but counted.
  EXPECT_TRUE(Row(0)->IsShown());
  EXPECT_FALSE(Row(1)->IsShown());
  FindControl<krtCheckBox>(window, KRTRCMainDialog::kIncludeIPv6Id)->SetValue(true);
  Tick();
  EXPECT_TRUE(Row(1)->IsShown());
  EXPECT_EQ(FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0), "Scanning network.");
  // Rows stand in connection order in the list's sizer.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(
        FindControl<krtScrolledWindow>(window, KRTRCMainDialog::kDaemonListId)->GetSizer()->GetItem(i)->GetWindow(),
        Row(i));
}

TEST_F(MainWindowTest, ManualEntryAddsANewAddressAndIgnoresTextThatIsNoIpAddress) {
  OpenMainWindow();
  MessageBoxHook hook;  // cancels the connect dialogs
  for (const char* text : {"", "abc", "00:11:22:33:44:55", "00-11-22-33-44-55", "0.0.0.0", "::"}) {
    FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->ChangeValue(text);
    wxMouseEvent click(wxEVT_LEFT_UP);
    window->OnManualConnect(click);
    EXPECT_EQ(window->GetRemoteControl()->GetConnectionCount(), 0u) << text;
  }
  // The field takes a full IPv6 text.
  const wxString longest = "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255";
  FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->ChangeValue(longest);
  wxKeyEvent enter(wxEVT_KEY_UP);
  enter.m_keyCode = WXK_NUMPAD_ENTER;
  window->OnIpAddressKeyUp(enter);
  ASSERT_EQ(window->GetRemoteControl()->GetConnectionCount(), 1u);
  KRTRemoteConnection* added = window->GetRemoteControl()->GetConnection(0);
  EXPECT_EQ(added->GetNotDiscovered(), 1);
  EXPECT_EQ(added->GetDaemon()->GetTcpPort(), 63624);
  EXPECT_EQ(added->GetAddress()->GetType(), kKRTAddrIPv6);
  // Other keys do nothing.
  FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->ChangeValue("10.1.1.1");
  wxKeyEvent other(wxEVT_KEY_UP);
  other.m_keyCode = 'X';
  window->OnIpAddressKeyUp(other);
  EXPECT_EQ(window->GetRemoteControl()->GetConnectionCount(), 1u);

  // The next tick shows it "Unknown" and opens its connect dialog, once.
  Tick();
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Connect to: ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
  EXPECT_EQ(Row(0)->GetView().state, "Unknown");
  Tick();
  EXPECT_EQ(hook.Count(), 1u);

  // A known address: marked as entered by hand, its connect action runs
  // at once, and the list does not grow.
  KRTRemoteConnection* discovered = AddService({"10.2.2.2", false});
  Tick();
  FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->ChangeValue("10.2.2.2");
  wxMouseEvent click(wxEVT_LEFT_UP);
  window->OnManualConnect(click);
  EXPECT_EQ(window->GetRemoteControl()->GetConnectionCount(), 2u);
  EXPECT_EQ(discovered->GetNotDiscovered(), 1);
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Last().title, "Connect to: 10.2.2.2");
}

TEST_F(MainWindowTest, ConnectDialogOfATickRunsAfterTheLinkLockIsFree) {
  OpenMainWindow();
  AddService({"10.3.3.3", true, kKRTStateOnline});
  MessageBoxHook hook;
  bool lockWasFree = false;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    // A listener thread must be able to take the link's lock meanwhile.
    KRTRemoteControl* link = window->GetRemoteControl();
    auto listener = std::async(std::launch::async, [link] {
      link->Lock();
      link->Unlock();
    });
    lockWasFree = listener.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    EXPECT_NE(dynamic_cast<KRTRCDaemonConnectDialog*>(dialog), nullptr);
    return wxID_CANCEL;
  });
  Tick();
  EXPECT_EQ(hook.Count(), 1u);
  EXPECT_TRUE(lockWasFree);
}

TEST_F(MainWindowTest, OutdatedDiscoveredServiceGetsTheHintNotTheConnectDialog) {
  OpenMainWindow();
  AddService({"10.4.4.4", false, kKRTStateOnline, 2, 1, 2});
  AddService({"10.4.4.5", false, kKRTStateOnline, 3, 0, 0});
  Tick();
  MessageBoxHook hook;
  std::vector<std::string> opened;
  hook.OnOtherDialog([&](wxDialog* dialog) {
    opened.push_back(dynamic_cast<KRTRCVersionHintDialog*>(dialog) ? "hint" : "connect");
    return wxID_CANCEL;
  });
  wxCommandEvent none(wxEVT_NULL, 0);
  Row(0)->OnConnect(none);
  Row(1)->OnConnect(none);
  EXPECT_EQ(opened, (std::vector<std::string>{"hint", "connect"}));
}

TEST_F(MainWindowTest, DisconnectAsksOnlyWhileGroupsRun) {
  OpenMainWindow();
  KRTRemoteConnection* service = AddService({"127.0.0.1", false, kKRTStateConnected});
  Tick();
  MessageBoxHook hook;
  wxCommandEvent none(wxEVT_NULL, 0);
  Row(0)->OnDisconnect(none);
  EXPECT_EQ(hook.Count(), 0u);
  EXPECT_EQ(ConnectionTestAccess::Waiting(*service), 1u);
}

TEST_F(MainWindowTest, ServicePageFollowsTheLoginAndSitsInConnectionOrder) {
  OpenMainWindow();
  KRTRemoteConnection* w = AddService({"10.5.0.1", false, kKRTStateConnected});
  AddService({"10.5.0.2"});
  KRTRemoteConnection* y = AddService({"10.5.0.3"});
  KRTRemoteConnection* z = AddService({"127.0.0.1", false, kKRTStateConnected});
  Tick();
  krtNotebook* notebook = window->GetNotebook();
  ASSERT_EQ(notebook->GetPageCount(), 4u);
  EXPECT_EQ(notebook->GetPageText(1), "10.5.0.1");
  EXPECT_EQ(notebook->GetPageText(2), "localhost");
  EXPECT_EQ(notebook->GetPageText(3), "Overview");
  y->SetState(kKRTStateConnected);
  Tick();
  EXPECT_EQ(notebook->GetPageText(2), "10.5.0.3");
  wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
  Row(3)->OnDoubleClick(doubleClick);
  EXPECT_EQ(notebook->GetSelection(), 3);
  // The status bar of a service page: user or "Anonymous", address, texts.
  Tick();
  EXPECT_EQ(FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0),
            "Anonymous@localhost --- Runtime: 0d, 01h, 00m, 00s --- Simulated Units: 0");
  z->SetState(kKRTStateOnline);
  Tick();
  EXPECT_EQ(notebook->GetPageCount(), 4u);
  EXPECT_EQ(notebook->GetSelection(), 0);
  EXPECT_EQ(notebook->GetPageText(2), "10.5.0.3");
  // The Overview page counts logged-in services only.
  w->SetState(kKRTStateConnecting);
  Tick();
  notebook->SetSelection(notebook->GetPageCount() - 1);
  Tick();
  EXPECT_EQ(FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0),
            "Overview --- Connected Services: 1 --- Simulated Units: 0");
}

TEST_F(MainWindowTest, CloseWithNothingLoggedInEndsTheWindow) {
  OpenMainWindow();
  AddService({"10.6.0.1"});
  Tick();
  wxWeakRef<wxWindow> alive(window);
  EXPECT_TRUE(window->Close());
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(alive);
}

// For people to look at: the main window with two services listed. It reads
// the screen, so it runs on a display of its own; the grab is repeated until
// the rows are seen in it, since the window may not be drawn yet.
TEST_F(MainWindowTest, Screenshot) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  OpenMainWindow();
  AddService({"127.0.0.1", false, kKRTStateConnected, 2, 2, 4, 1200});
  AddService({"192.168.17.42", false, kKRTStateOnline, 2, 1, 2});
  Tick();
  window->GetNotebook()->SetSelection(0);
  Tick();
  wxImage image;
  for (int attempt = 0; attempt < 20; ++attempt) {
    window->Raise();
    PumpEvents(200);
    const wxRect area = window->GetScreenRect();
    image = ScreenImage(area);
    // A point inside the first row's light panel, left of its texts.
    const wxPoint probe = Row(0)->GetScreenPosition() - area.GetPosition() + wxPoint(6, 6);
    if (image.GetRed(probe.x, probe.y) == 0xF7 && image.GetGreen(probe.x, probe.y) == 0xF7) break;
  }
  EXPECT_TRUE(image.SaveFile("main_window_screenshot.png", wxBITMAP_TYPE_PNG));
}

}  // namespace
