// A service page the notebook does not show leaves its grid, buttons and
// statistics alone on the tick and catches up when it is brought to the
// front: the same rows and texts as if it had refreshed all along. A page
// never shown has no controls at all until it is.
#include <gtest/gtest.h>

#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "support/GroupPageFixture.h"

namespace {

class HiddenPageTest : public GroupPageTest {
 protected:
  static std::vector<std::string> Names(KRTRCDaemonConfigPanel* page) {
    std::vector<std::string> names;
    for (int row = 0; row < GridOf(page)->GetNumberRows(); ++row)
      names.push_back(GridOf(page)->GetCellValue(row, kColName).utf8_string());
    return names;
  }
};

TEST_F(HiddenPageTest, CatchesUpWhenShownAndAsksOnMeanwhile) {
  KRTRemoteConnection* hidden = AddLoggedIn("10.0.0.1", 2);
  AddLoggedIn("10.0.0.2", 1);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  Select(page, {1});
  Page(1);  // the other service's page in front
  TakeCommands(hidden);

  // The model changes behind the hidden page.
  KRTDaemon* daemon = hidden->GetDaemon();
  daemon->GetUnitGroup(0)->SetName("Renamed");
  daemon->GetUnitGroup(1)->GetNTPStats()->SetRequestsSent(4321);
  AddGroup(hidden, 3);
  daemon->SetRowsDirty(1);
  size_t statistics = 0;
  for (int tick = 0; tick < 4; ++tick) {
    Tick();
    for (const auto& command : TakeCommands(hidden)) statistics += command.first == kKRTMsgRequestStatistics;
  }
  EXPECT_EQ(statistics, 3u) << "its requests keep their cadence";
  EXPECT_EQ(daemon->GetRowsDirty(), 0) << "taken on the tick, as the grid's refresh takes it";
  EXPECT_EQ(Names(page), (std::vector<std::string>{"Group 1", "Group 2"})) << "the hidden grid is left alone";

  // In front again: what every tick would have shown, the selection kept
  // by its group included.
  Page(0);
  EXPECT_EQ(Names(page), (std::vector<std::string>{"Renamed", "Group 2", "Group 3"}));
  EXPECT_EQ(GridOf(page)->GetSelectedRows(), wxArrayInt(1, 1));
  EXPECT_EQ(StatisticsValueOf(page, 6).BeforeFirst(' '), "4321");
}

TEST_F(HiddenPageTest, NeverShownHoldsNoControlsUntilFirstShown) {
  AddLoggedIn("10.0.0.1", 2);
  KRTRemoteConnection* second = AddLoggedIn("10.0.0.2", 1);
  size_t statistics = 0;
  for (int tick = 0; tick < 4; ++tick) {
    Tick();
    for (const auto& command : TakeCommands(second)) statistics += command.first == kKRTMsgRequestStatistics;
  }
  KRTRCDaemonConfigPanel* never = Row(1)->GetConfigPanel();
  ASSERT_NE(never, nullptr);
  EXPECT_EQ(window->GetNotebook()->FindPage(never), 2) << "its tab is there";
  EXPECT_FALSE(never->IsBuilt());
  EXPECT_TRUE(never->GetChildren().empty()) << "no windows for the layout passes and the closing to walk";
  // Asked as the page is made and on the tick's first phase: one request,
  // since the group has one waiting.
  EXPECT_EQ(statistics, 1u) << "its requests keep their cadence";

  // The model changes before anyone looks.
  second->GetDaemon()->GetUnitGroup(0)->SetName("Renamed");
  second->GetDaemon()->GetUnitGroup(0)->GetNTPStats()->SetRequestsSent(4321);
  AddGroup(second, 2);
  Tick();
  EXPECT_FALSE(never->IsBuilt());

  // First shown, it shows at once what every tick would have shown.
  Page(1);
  EXPECT_TRUE(never->IsBuilt());
  EXPECT_EQ(Names(never), (std::vector<std::string>{"Renamed", "Group 2"}));
  EXPECT_EQ(StatisticsValueOf(never, 6).BeforeFirst(' '), "4321");
  EXPECT_EQ(UserTextOf(never)->GetLabel().rfind("User: ", 0), 0u);
  EXPECT_TRUE(Row(0)->GetConfigPanel()->GetChildren().empty()) << "the page before it was never shown either";
}

}  // namespace
