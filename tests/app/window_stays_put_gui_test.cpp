// The main window keeps the size and place the user sees while a service's
// page runs: figures that outgrow their room are cut to it (whole in their
// tooltips), and neither widen nor move the window, nor the tool buttons
// under the pointer. Runs under a window manager on a laptop's 1366 x 768
// and a 1920 x 1080 screen by tests/CMakeLists.txt, where the window had
// grown to the screen's width and jumped to its left edge.
#include <gtest/gtest.h>

#include <string>

#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "panel/SummarizedStatistics.h"
#include "panel/ToolButtonStates.h"
#include "support/GroupPageFixture.h"
#include "support/ScreenFitCheck.h"

namespace window_stays_put_gui_test {
namespace {

class WindowStaysPut : public GroupPageTest {
 protected:
  // The main window at the size the program gives it.
  void SetUp() override {
    OpenMainWindow();
    SetPanelWindowProvider(&windows);
  }

  // Every counter of every group at `figure`, a second into the run: each
  // rate as long as its count.
  static void SetFigures(KRTDaemon& daemon, uint64_t figure) {
    for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i) {
      KRTUnitGroup* group = daemon.GetUnitGroup(i);
      for (KRTStats* stats : {group->GetStats(), group->GetNTPStats(), group->GetPTPStats()}) {
        for (int counter = 0; counter < kKRTStatCount; ++counter) stats->SetCounter(KRTStatsCounter(counter), figure);
        stats->SetElapsed(1000000);
      }
    }
  }
};

TEST_F(WindowStaysPut, FiguresGrowingToTwentyDigitsNeitherResizeNorMoveTheMainWindow) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1", 4);
  SetRole(connection, kKRTRoleAdministrator);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  ASSERT_NE(page, nullptr);
  // The page shown for the first time has widened the window as it needs.
  ExpectFramedInWorkArea(window, {KRTRCMainDialog::kStatusBarId});
  krtModernButton* startAll = ToolButtonOf(page, kBtnStartAllGroups);
  ASSERT_TRUE(startAll->IsEnabled());
  ClickButton(startAll);
  KRTDaemon* daemon = connection->GetDaemon();
  for (size_t i = 0; i < daemon->GetUnitGroupCount(); ++i) daemon->GetUnitGroup(i)->SetRunning(true);
  Tick();
  PumpUntilSettled(window);
  const wxRect frame = OuterFrame(window);
  const wxSize client = window->GetClientSize();
  const wxRect button = startAll->GetScreenRect();

  const std::string digits = "12345678901234567890";
  for (size_t length = 1; length <= digits.size(); ++length) {
    SCOPED_TRACE(std::to_string(length) + " digits");
    SetFigures(*daemon, std::stoull(digits.substr(0, length)));
    Tick();
    PumpUntilSettled(window);
    EXPECT_EQ(RectText(OuterFrame(window)), RectText(frame));
    EXPECT_EQ(window->GetClientSize(), client);
    EXPECT_EQ(RectText(startAll->GetScreenRect()), RectText(button));
  }

  // What no longer fits is cut, and whole in its tooltip.
  int cut = 0;
  for (int row = 0; row < kSummaryValueCount; ++row) {
    auto* value = PageControl<krtValueText>(page, KRTRCDaemonConfigPanel::kStatisticsValueId + row);
    if (!value->IsCut()) continue;
    ++cut;
    EXPECT_EQ(value->GetToolTipText(), value->GetLabelText()) << kSummaryRows[row].label;
  }
  EXPECT_GT(cut, 0);
}

}  // namespace
}  // namespace window_stays_put_gui_test
