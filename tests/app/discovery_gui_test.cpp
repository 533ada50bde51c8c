// Discovery as the window shows it: a burst of services gets its rows laid
// out at once and in order, a list at its limit says so while it ignores new
// senders, a service that gives its place loses its row, and a window with
// many rows closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/DiscoveryNotice.h"
#include "app/RowView.h"
#include "app/ServiceRowList.h"
#include "app/StatusBarText.h"
#include "common/OpenModalDialogs.h"
#include "support/ControllerHome.h"
#include "support/MainWindowFixture.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"

namespace discovery_gui_test {
namespace {

class DiscoveryWindowTest : public MainWindowTest {
 protected:
  void Announce(size_t index) {
    static const std::vector<uint8_t> announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4020).get());
    window->GetRemoteControl()->HandleDatagram(announcement.data(), announcement.size(), LabAddress(index).get(), 0);
  }
  wxString StatusText() const { return FindControl<krtStatusBar>(window, KRTRCMainDialog::kStatusBarId)->GetText(0); }
  // As many discovered services as the list takes, stamped an hour ahead so
  // that none falls silent while the test runs.
  void FillTheList() {
    for (size_t i = 0; i < KRTRemoteControl::kDiscoveredServiceLimit; ++i) Announce(i);
    for (const KRTRef<KRTRemoteConnection>& connection : window->GetRemoteControl()->GetConnections())
      StandingClockTestAccess::HeardAgo(*connection, -3600 * kMicrosPerSecond);
  }
  // The listed service of LabAddress(index), or null.
  KRTRef<KRTRemoteConnection> Listed(size_t index) const {
    return KRTRef<KRTRemoteConnection>::Adopt(window->GetRemoteControl()->FindConnection(LabAddress(index).get()));
  }
};

TEST_F(DiscoveryWindowTest, ABurstOfServicesGetsItsRowsLaidOutInOrder) {
  OpenMainWindow();
  Tick();
  // A few new services get their rows at once.
  for (size_t i = 0; i < ServiceRowList::kRowsMadeAtOnce; ++i) Announce(i);
  Tick();
  EXPECT_EQ(ListedRows(*window).size(), ServiceRowList::kRowsMadeAtOnce);
  // A burst gets them over passes between the ticks, the window answering
  // between them: no more ticks needed.
  const size_t burst = 400;
  for (size_t i = ServiceRowList::kRowsMadeAtOnce; i < burst; ++i) Announce(i);
  Tick();
  EXPECT_GT(ListedRows(*window).size(), ServiceRowList::kRowsMadeAtOnce);
  EXPECT_LT(ListedRows(*window).size(), burst) << "a pass makes rows for a bounded time";
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == burst; }, 20000));
  const std::vector<KRTRCDaemonOverviewPanel*> rows = ListedRows(*window);
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(rows[i]->GetPosition().x, rows[i - 1]->GetPosition().x + rows[i - 1]->GetSize().x);
    ASSERT_EQ(rows[i]->GetPosition().y, rows[0]->GetPosition().y);
    ASSERT_EQ(rows[i]->GetSize(), rows[0]->GetSize());
  }
  // The list scrolls over all of them.
  const auto* list = FindControl<krtScrolledWindow>(window, KRTRCMainDialog::kDaemonListId);
  EXPECT_GE(list->GetVirtualSize().x, rows.back()->GetPosition().x + rows.back()->GetSize().x);

  wxWeakRef<wxWindow> alive(window);
  EXPECT_TRUE(window->Close());
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(alive);
}

TEST_F(DiscoveryWindowTest, IgnoredSendersAreSaidForAsLongAsTheyAreIgnored) {
  OpenMainWindow();
  const size_t limit = KRTRemoteControl::kDiscoveredServiceLimit;
  FillTheList();
  Tick();
  const wxString notice = FormatDiscoveryLimitNotice(limit);
  EXPECT_EQ(StatusText(), "Scanning network");

  // New senders keep announcing, one a second (every fourth tick): said on
  // every tick while they do.
  const int hold = DiscoveryNotice::kIgnoringHoldTicks;
  size_t sender = limit;
  for (int tick = 0; tick < 5 * hold; ++tick) {
    if (tick % 4 == 0) Announce(sender++);
    Tick();
    ASSERT_EQ(StatusText(), notice) << tick;
  }
  // They stop: said until 3 s after the tick that saw the last one.
  int ticksShown = 0;
  for (int tick = 0; tick < 3 * hold; ++tick) {
    Tick();
    if (StatusText() == notice) ++ticksShown;
  }
  EXPECT_EQ(ticksShown, hold - 4);  // the last one was seen three ticks before
  EXPECT_TRUE(StatusText().StartsWith("Scanning network")) << StatusText();
  EXPECT_EQ(window->GetRemoteControl()->GetConnectionCount(), limit);
  EXPECT_EQ(window->GetRemoteControl()->GetIgnoredAnnouncementCount(), uint64_t(sender - limit));
}

TEST_F(DiscoveryWindowTest, AServiceThatGivesItsPlaceLosesItsRow) {
  OpenMainWindow();
  const size_t limit = KRTRemoteControl::kDiscoveredServiceLimit;
  FillTheList();
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == limit; }, 60000));
  KRTRemoteControl* link = window->GetRemoteControl();

  // The first listed falls silent; a new sender takes its place.
  const wxPoint nextPlace = Row(1)->GetPosition();
  KRTRef<KRTRemoteConnection> silent = Listed(0);
  StandingClockTestAccess::HeardAgo(*silent, 4 * kMicrosPerSecond);
  Announce(limit);
  EXPECT_FALSE(Listed(0));
  KRTRef<KRTRemoteConnection> newcomer = Listed(limit);
  ASSERT_TRUE(newcomer);
  EXPECT_EQ(link->GetConnectionCount(), limit);

  // While a dialog is open a handler of the row may wait in it: the row
  // leaves the list at once and is deleted once no dialog is open.
  wxWeakRef<KRTRCDaemonOverviewPanel> gone(Row(0));
  auto wait = std::make_unique<KRTOpenModalDialogs::JobWait>();
  Tick();
  std::vector<KRTRCDaemonOverviewPanel*> rows = ListedRows(*window);
  EXPECT_EQ(rows.size(), limit);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), gone.get()), 0);
  // Its successor's row takes its place; no other row moves.
  EXPECT_EQ(rows[0]->GetConnection(), newcomer.get());
  EXPECT_EQ(rows[1]->GetPosition(), nextPlace);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(gone->IsShown());
  // A menu left open on it acts on nothing; its successor's row acts.
  {
    MessageBoxHook hook;
    wxCommandEvent connect(wxEVT_MENU, KRTRCDaemonOverviewPanel::kConnectMenuId);
    gone->ProcessWindowEvent(connect);
    EXPECT_EQ(hook.Count(), 0u) << "no dialog for a service that went";
    rows[0]->ProcessWindowEvent(connect);
    EXPECT_EQ(hook.Count(), 1u);
  }
  wait.reset();
  Tick();
  EXPECT_FALSE(gone);
  // Its reference went with it: the test's is the last.
  EXPECT_EQ(silent->GetRefCount(), 1);
  EXPECT_EQ(link->GetIgnoredAnnouncementCount(), 0u);
  EXPECT_TRUE(StatusText().StartsWith("Scanning network")) << StatusText();
}

// With nothing open that may wait for it, the row of a service that gave
// its place shows its successor in place: no window made, none deleted.
TEST_F(DiscoveryWindowTest, WithNothingOpenTheRowShowsItsSuccessor) {
  OpenMainWindow();
  const size_t limit = KRTRemoteControl::kDiscoveredServiceLimit;
  FillTheList();
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return ListedRows(*window).size() == limit; }, 60000));
  const std::vector<KRTRCDaemonOverviewPanel*> before = ListedRows(*window);
  for (size_t i = 0; i < 3; ++i) StandingClockTestAccess::HeardAgo(*Listed(i), 4 * kMicrosPerSecond);
  for (size_t i = 0; i < 3; ++i) Announce(limit + i);
  KRTRef<KRTRemoteConnection> newcomer = Listed(limit);
  ASSERT_TRUE(newcomer);
  const std::string title = before[0]->GetView().title;
  Tick();
  EXPECT_EQ(ListedRows(*window), before) << "the same row windows, in the same places";
  const std::vector<KRTRemoteConnection*> successors = {newcomer.get(), Listed(limit + 1).get(),
                                                        Listed(limit + 2).get()};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(before[i]->GetConnection(), successors[i]) << i;
  EXPECT_NE(before[0]->GetView().title, title) << "it shows its successor";
  EXPECT_EQ(before[0]->GetView().title, MakeRowView(ReadRowSnapshot(newcomer.get())).title);
}

TEST_F(DiscoveryWindowTest, APortThatCannotBeHeardIsSaidWhileItLasts) {
  // Another program holds the port and shares it with nobody.
  ListenOnAFreePort();
  KRTRemoteControlSettings settings;
  ASSERT_TRUE(LoadSettingsFile(ControllerFile("rc_config.krtc"), &settings));
  const int held = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_port = htons(settings.udpListeningPort);
  ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  OpenMainWindow();
  for (int tick = 0; tick < 6; ++tick) {
    Tick();
    EXPECT_TRUE(
        StatusText().StartsWith("Cannot listen for services on UDP port " + std::to_string(settings.udpListeningPort)))
        << StatusText();
  }
  EXPECT_TRUE(StatusText().EndsWith(std::strerror(EADDRINUSE))) << StatusText();
  close(held);
}

}  // namespace
}  // namespace discovery_gui_test
