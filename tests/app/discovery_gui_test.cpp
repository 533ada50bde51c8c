// Discovery as the window shows it: a burst of services gets its rows laid
// out at once and in order, a list at its limit says so once, and a window
// with many rows closes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/DiscoveryNotice.h"
#include "app/ServiceRowList.h"
#include "app/StatusBarText.h"
#include "support/ControllerHome.h"
#include "support/MainWindowFixture.h"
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

TEST_F(DiscoveryWindowTest, TheLimitOfDiscoveredServicesIsSaidOnce) {
  OpenMainWindow();
  const size_t limit = KRTRemoteControl::kDiscoveredServiceLimit;
  for (size_t i = 0; i < limit; ++i) Announce(i);
  Tick();
  const wxString notice = FormatDiscoveryLimitNotice(limit);
  EXPECT_EQ(StatusText(), "Scanning network");

  // New services keep announcing; the notice comes on the next tick and
  // stands for a while, once. (Rows keep coming meanwhile.)
  int ticksShown = 0;
  for (int tick = 0; tick < 3 * DiscoveryNotice::kLimitNoticeTicks; ++tick) {
    Announce(limit + size_t(tick));
    Tick();
    if (tick == 0) {
      EXPECT_EQ(StatusText(), notice);
    }
    if (StatusText() == notice) ++ticksShown;
  }
  EXPECT_EQ(ticksShown, DiscoveryNotice::kLimitNoticeTicks);
  EXPECT_TRUE(StatusText().StartsWith("Scanning network")) << StatusText();
  EXPECT_EQ(window->GetRemoteControl()->GetConnectionCount(), limit);
  EXPECT_EQ(window->GetRemoteControl()->GetIgnoredAnnouncementCount(),
            uint64_t(3 * DiscoveryNotice::kLimitNoticeTicks));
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
