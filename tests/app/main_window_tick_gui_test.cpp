// The main window's tick holds the link's lock only while it reads the
// connections: rows and pages are refreshed after it has let go.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "support/GroupPageFixture.h"

namespace {

// Asks, from a status window's refresh, whether a listener thread could
// take the link's lock at that moment.
class LockProbingWindows : public RecordingWindows {
 public:
  void UpdateStatusDetails(int) override {
    auto listener = std::async(std::launch::async, [this] {
      link->Lock();
      link->Unlock();
    });
    ++refreshes;
    if (listener.wait_for(std::chrono::seconds(2)) != std::future_status::ready) ++lockHeld;
  }

  KRTRemoteControl* link = nullptr;
  int refreshes = 0;
  int lockHeld = 0;
};

class MainWindowTickTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    probe.link = window->GetRemoteControl();
    SetPanelWindowProvider(&probe);
  }

  LockProbingWindows probe;
};

TEST_F(MainWindowTickTest, PagesAreRefreshedWithTheLinksLockFree) {
  KRTRemoteConnection* service = AddLoggedIn("10.0.0.1", 2);
  Tick();
  ASSERT_NE(Page(0), nullptr);
  Select(Page(0), {1});
  ClickTool(Page(0), kBtnStatusDetails);
  ASSERT_EQ(Page(0)->GetStatusWindows().size(), 1u);

  service->GetDaemon()->SetRunningUnits(20);
  Tick();
  EXPECT_EQ(probe.refreshes, 1);
  EXPECT_EQ(probe.lockHeld, 0);
  // The same tick refreshed the row with what it read under the lock.
  EXPECT_EQ(Row(0)->GetView().units, "20");
}

}  // namespace
