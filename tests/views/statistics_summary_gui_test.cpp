// The statistics summary window in the real main window: its title and
// heading, its figures on the page's tick, and its closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProgramWindows.h"
#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"
#include "support/GroupPageFixture.h"
#include "support/StatisticsClockTestAccess.h"
#include "support/StatsSummaryTestAccess.h"
#include "views/KRTRCStatsSummaryDialog.h"

namespace {

class StatisticsSummaryTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    SetPanelWindowProvider(&program);
    connection = AddLoggedIn("10.0.0.1");
  }

  KRTRCStatsSummaryDialog* Open(KRTRCDaemonConfigPanel* page, std::initializer_list<int> rows) {
    Select(page, rows);
    ClickTool(page, kBtnStatisticsSummary);
    return dynamic_cast<KRTRCStatsSummaryDialog*>(page->GetSummaryWindows().back()->GetWindow());
  }

  static wxString Figure(KRTRCStatsSummaryDialog* summary, SummaryFigure figure) {
    return StatsSummaryTestAccess::Figure(*summary, figure)->GetLabelText();
  }

  // The service's answer for the group as the dispatcher takes it in: its
  // counting time, and its packets at fixed rates over it.
  static void Answer(KRTUnitGroup* group, uint64_t elapsedUs, uint64_t sentPerSecond, uint64_t receivedPerSecond) {
    KRTLock hold(group);
    group->GetStats()->SetElapsed(elapsedUs);
    group->GetNTPStats()->SetRequestsSent(sentPerSecond * elapsedUs / 1000000);
    group->GetNTPStats()->SetResponsesReceived(receivedPerSecond * elapsedUs / 1000000);
    group->NoteStatisticsReceived();
  }

  // Groups 1 to `count`, running, each answered at 11 and 12 s of counting,
  // a second apart on the clock.
  void AddAnsweredGroups(uint32_t count) {
    std::vector<KRTUnitGroup*> groups;
    for (uint32_t id = 1; id <= count; ++id) {
      groups.push_back(AddGroup(connection, id));
      groups.back()->SetRunning(true);
    }
    for (uint64_t elapsed : {11000000, 12000000}) {
      clock.Advance(elapsed == 11000000 ? 0 : 1000000);
      for (KRTUnitGroup* group : groups) Answer(group, elapsed, 255, 650);
    }
  }

  // Ticks the page until the summary has drawn figures of a runtime other
  // than `runtime`.
  bool DrawnPast(KRTRCDaemonConfigPanel* page, KRTRCStatsSummaryDialog* summary, const char* runtime) {
    return PumpUntil([&] {
      page->UpdateView(1);
      return Figure(summary, kSummaryRuntime) != runtime;
    });
  }

  ProgramWindows program;
  KRTRemoteConnection* connection = nullptr;
  // The answers' moments and the window's sums, as the test moves them.
  HeldStatisticsClock clock;
};

TEST_F(StatisticsSummaryTest, OverallSummaryOfTheService) {
  KRTUnitGroup* running = AddGroup(connection, 1, 100);
  KRTUnitGroup* stopped = AddGroup(connection, 2, 50);
  running->SetRunning(true);
  running->GetStats()->SetElapsed(3725000000);
  running->GetNTPStats()->SetRequestsSent(3000);
  stopped->GetPTPStats()->SetSyncsReceived(725);
  running->NoteStatisticsReceived();  // as the dispatcher does with an answer
  stopped->NoteStatisticsReceived();
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  KRTRCStatsSummaryDialog* summary = Open(page, {});
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->GetTitle(), "Summary (10.0.0.1)");  // no host name known yet
  EXPECT_EQ(summary->GetId(), KRTRCStatsSummaryDialog::kDialogId);
  EXPECT_EQ(StatsSummaryTestAccess::Heading(*summary)->GetLabelText(), "Overall Summary");
  EXPECT_TRUE(summary->IsShown());
  // The window draws its first figures as it opens; a group counts from its
  // first answer, its totals over its counting time.
  EXPECT_EQ(Figure(summary, kSummaryUnits), "100");
  EXPECT_EQ(Figure(summary, kSummarySentLastSecond), "1");
  EXPECT_EQ(Figure(summary, kSummarySentAverage), "1");  // 3000 in 3725 s
  EXPECT_EQ(Figure(summary, kSummaryReceivedAverage), "0");
  EXPECT_EQ(Figure(summary, kSummaryRuntime), "01:02:05");

  // Within the same runtime second nothing is drawn, not even the units of
  // a group started meanwhile.
  clock.Advance(500000);
  stopped->SetRunning(true);
  page->UpdateView(1);
  EXPECT_EQ(Figure(summary, kSummaryUnits), "100");
  // New statistics with a longer runtime are drawn at the next tick, the
  // last second's figure from the group's own two answers.
  clock.Advance(500000);
  {
    KRTLock hold(running);
    running->GetStats()->SetElapsed(3726000000);
    running->GetNTPStats()->SetRequestsSent(3500);
    running->NoteStatisticsReceived();
  }
  page->UpdateView(1);
  EXPECT_EQ(Figure(summary, kSummaryUnits), "150");
  EXPECT_EQ(Figure(summary, kSummarySentLastSecond), "500");
  EXPECT_EQ(Figure(summary, kSummaryReceivedLastSecond), "0");
  EXPECT_EQ(Figure(summary, kSummaryRuntime), "01:02:06");
}

// A service of more groups than a tick passes over is summed on a thread of
// its own: its figures come a tick or a second later.
TEST_F(StatisticsSummaryTest, OverallSummaryOfAServiceOfManyGroups) {
  for (uint32_t id = 1; id <= 1500; ++id) AddGroup(connection, id, 10)->SetRunning(id % 2 == 0);
  connection->GetDaemon()->GetUnitGroup(0)->GetStats()->SetElapsed(3725000000);
  for (uint32_t i = 0; i < 1500; ++i) connection->GetDaemon()->GetUnitGroup(i)->NoteStatisticsReceived();
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  KRTRCStatsSummaryDialog* summary = Open(page, {});
  ASSERT_NE(summary, nullptr);
  EXPECT_TRUE(PumpUntil([&] {
    page->UpdateView(1);
    return Figure(summary, kSummaryRuntime) == "01:02:05";
  }));
  EXPECT_EQ(Figure(summary, kSummaryUnits), "7500");
}

// The groups keep their rates from answer to answer: a summary opened on a
// service whose groups have answered twice shows the last second true at its
// first redraw, whether the tick sums the service or a pass of its own does.
TEST_F(StatisticsSummaryTest, OpenedOnARunningServiceShowsTheLastSecondAtOnce) {
  for (uint32_t groups : {16u, 1500u}) {
    SCOPED_TRACE(groups);
    connection = AddLoggedIn(groups == 16 ? "10.0.0.2" : "10.0.0.3");
    AddAnsweredGroups(groups);
    Tick();
    KRTRCDaemonConfigPanel* page = Page(groups == 16 ? 1 : 2);
    ASSERT_NE(page, nullptr);
    KRTRCStatsSummaryDialog* summary = Open(page, {});
    ASSERT_NE(summary, nullptr);
    // Nothing is drawn before the first sums: no zeros in between.
    ASSERT_TRUE(DrawnPast(page, summary, "00:00:00"));
    EXPECT_EQ(Figure(summary, kSummaryRuntime), "00:00:12");
    EXPECT_EQ(Figure(summary, kSummarySentLastSecond), std::to_string(255 * groups));
    EXPECT_EQ(Figure(summary, kSummaryReceivedLastSecond), std::to_string(650 * groups));
    EXPECT_EQ(Figure(summary, kSummarySentAverage), std::to_string(255 * groups));
    EXPECT_EQ(Figure(summary, kSummaryReceivedAverage), std::to_string(650 * groups));
  }
}

// A summary holds no group: groups deleted while it is open leave memory,
// and a service that falls below the many groups a pass sums goes on with
// its figures where they were.
TEST_F(StatisticsSummaryTest, DeletedGroupsGoWhileTheSummaryIsOpen) {
  AddAnsweredGroups(1500);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  KRTRCStatsSummaryDialog* summary = Open(page, {});
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(DrawnPast(page, summary, "00:00:00"));
  ASSERT_EQ(Figure(summary, kSummarySentLastSecond), "382500");
  KRTDaemon* daemon = connection->GetDaemon();
  KRTRef<KRTUnitGroup> gone;
  {
    KRTLock hold(daemon);
    gone = KRTRef<KRTUnitGroup>::Share(daemon->GetUnitGroup(daemon->GetUnitGroupCount() - 1));
    while (daemon->GetUnitGroupCount() > 10) daemon->RemoveUnitGroupAt(daemon->GetUnitGroupCount() - 1);
    daemon->SetRowsDirty(1);
  }
  // The statistics requests the tick queued hold their groups until they
  // are sent; nothing sends them here.
  connection->ClearPendingCommands();
  clock.Advance(1000000);
  for (size_t i = 0; i < 10; ++i) Answer(daemon->GetUnitGroup(i), 13000000, 255, 650);
  ASSERT_TRUE(DrawnPast(page, summary, "00:00:12"));
  EXPECT_EQ(Figure(summary, kSummarySentLastSecond), "2550");
  EXPECT_EQ(Figure(summary, kSummaryReceivedLastSecond), "6500");
  EXPECT_TRUE(PumpUntil([&] {
    page->UpdateView(1);
    return gone->GetRefCount() == 1;  // this test's alone
  }));
}

TEST_F(StatisticsSummaryTest, HeadingNamesTheGroupAsItStands) {
  KRTUnitGroup* group = AddGroup(connection, 1);
  group->SetName("R&D");
  Tick();
  KRTRCStatsSummaryDialog* summary = Open(Page(0), {0});
  EXPECT_EQ(StatsSummaryTestAccess::Heading(*summary)->GetLabelText(), "R&D Summary");
  EXPECT_EQ(summary->GetGroup(), group);
  EXPECT_EQ(Figure(summary, kSummaryUnits), "0");  // stopped
}

TEST_F(StatisticsSummaryTest, EveryWayOfClosingLeavesThePagesList) {
  KRTUnitGroup* group = AddGroup(connection, 1);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  const int32_t groupRefs = group->GetRefCount();
  KRTRCStatsSummaryDialog* one = Open(page, {0});
  KRTRCStatsSummaryDialog* two = Open(page, {0});
  EXPECT_EQ(group->GetRefCount(), groupRefs + 2);  // each window's
  one->Close();
  EXPECT_EQ(page->GetSummaryWindows(), std::vector<KeptWindow*>{two});
  wxCommandEvent button(wxEVT_BUTTON, KRTRCStatsSummaryDialog::kCloseId);
  two->GetEventHandler()->ProcessEvent(button);
  EXPECT_TRUE(page->GetSummaryWindows().empty());
  wxTheApp->ProcessIdle();
  EXPECT_EQ(group->GetRefCount(), groupRefs);

  Open(page, {});
  Open(page, {0});
  connection->SetState(kKRTStateOnline);
  Tick();
  EXPECT_EQ(Page(0), nullptr);
  wxTheApp->ProcessIdle();
  for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<KRTRCStatsSummaryDialog*>(window), nullptr);
}

}  // namespace
