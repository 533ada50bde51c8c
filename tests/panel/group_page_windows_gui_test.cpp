// The status and summary windows of a selection of many rows: a question
// first, a ceiling, and windows made in passes between the ticks.
#include <gtest/gtest.h>

#include "panel/WindowCountRule.h"
#include "panel/WindowsInPasses.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"

namespace group_page_windows {
namespace {

class GroupPageWindowsTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    connection = AddLoggedIn("10.0.0.1", 60);
    Tick();
    page = Page(0);
    TakeCommands(connection);
  }

  // Rows 0 .. count-1 selected, as Shift+Ctrl+End selects them.
  void SelectFirst(int count) {
    page->UpdateView(1);
    krtGrid* grid = GridOf(page);
    grid->ClearSelection();
    grid->SelectBlock(0, 0, count - 1, 0);
    page->UpdateView(1);
  }

  size_t Opened(const char* kind) const {
    size_t count = 0;
    for (const RecordingWindows::Opened& opened : windows.opened) count += opened.kind == kind;
    return count;
  }

  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  MessageBoxHook hook;
};

TEST_F(GroupPageWindowsTest, ManyRowsAskFirstAndNoOpensNone) {
  const struct {
    ToolButton button;
    int rows;
    int answer;  // none: the box's Escape and close box
  } cases[] = {{kBtnStatusDetails, 11, wxID_NO}, {kBtnStatisticsSummary, 60, wxID_NO}, {kBtnStatusDetails, 60, 0}};
  for (const auto& c : cases) {
    SelectFirst(c.rows);
    if (c.answer) hook.Answer(c.answer);
    const size_t boxes = hook.Count();
    ClickTool(page, c.button);
    ASSERT_EQ(hook.Count(), boxes + 1) << c.rows;
    EXPECT_EQ(hook.Last().title, c.button == kBtnStatusDetails ? "Status Details" : "Statistics Summary");
    const WindowKind kind = c.button == kBtnStatusDetails ? WindowKind::kStatusDetails : WindowKind::kStatisticsSummary;
    EXPECT_EQ(hook.Last().message, DecideWindowCount(size_t(c.rows), 0, kind).text);
    PumpEvents(100);
    EXPECT_TRUE(windows.opened.empty()) << c.rows;
  }
}

// Yes opens the selection's windows up to what the page may keep open, the
// first rows in order: a few with the click, the rest in passes. A page
// that keeps as many as it may opens no more.
TEST_F(GroupPageWindowsTest, YesOpensTheBoundedCountInPasses) {
  SelectFirst(11);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnStatisticsSummary);
  EXPECT_GE(windows.opened.size(), 1u);
  EXPECT_LE(windows.opened.size(), WindowsInPasses::kWindowsPerPass);
  ASSERT_TRUE(PumpUntil([&] { return Opened("summary") >= 11; }, 30000));
  EXPECT_EQ(page->GetSummaryWindows().size(), 11u);

  SelectFirst(60);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnStatusDetails);
  EXPECT_EQ(hook.Last().message, DecideWindowCount(60, 11, WindowKind::kStatusDetails).text);
  const size_t room = kWindowsOpenedAtMost - 11;
  ASSERT_TRUE(PumpUntil([&] { return Opened("status") >= room; }, 30000));
  PumpEvents(100);
  ASSERT_EQ(Opened("status"), room);
  KRTDaemon* daemon = connection->GetDaemon();
  for (size_t i = 0; i < room; ++i) {
    const RecordingWindows::Opened& opened = windows.opened[11 + i];
    EXPECT_EQ(opened.kind, "status");
    EXPECT_EQ(opened.group, daemon->GetUnitGroup(i)) << i;
    EXPECT_TRUE(opened.window->IsShown()) << i;
  }
  EXPECT_EQ(page->GetStatusWindows().size(), room);

  SelectFirst(1);
  ClickTool(page, kBtnStatusDetails);
  EXPECT_EQ(hook.Count(), 3u);
  EXPECT_EQ(hook.Last().message, DecideWindowCount(1, kWindowsOpenedAtMost, WindowKind::kStatusDetails).text);
  PumpEvents(100);
  EXPECT_EQ(windows.opened.size(), kWindowsOpenedAtMost);
}

TEST_F(GroupPageWindowsTest, AFewOpenWithoutAQuestion) {
  SelectFirst(int(kWindowsOpenedUnasked));
  ClickTool(page, kBtnStatusDetails);
  ASSERT_TRUE(PumpUntil([&] { return windows.opened.size() >= kWindowsOpenedUnasked; }));
  EXPECT_EQ(hook.Count(), 0u);
  // A group too big for status details is said once, the others open.
  AddGroup(connection, 901, 1001);
  AddGroup(connection, 902, 1001);
  Tick();
  page->UpdateView(1);
  krtGrid* grid = GridOf(page);
  grid->ClearSelection();
  for (int row : {0, 60, 61}) grid->SelectRow(row, true);
  page->UpdateView(1);
  windows.opened.clear();
  ClickTool(page, kBtnStatusDetails);
  EXPECT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Stop");
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened[0].group, connection->GetDaemon()->GetUnitGroup(0));
}

// A page whose service drops while its windows are still being made opens
// no more of them, and its windows go with it.
TEST_F(GroupPageWindowsTest, ADroppedServiceStopsTheOpening) {
  SelectFirst(60);
  hook.Answer(wxID_YES);
  ClickTool(page, kBtnStatusDetails);
  const size_t before = windows.opened.size();
  ASSERT_LT(before, kWindowsOpenedAtMost);
  wxWeakRef<KRTRCDaemonConfigPanel> gone(page);
  connection->SetState(kKRTStateOffline);
  Tick();
  EXPECT_TRUE(PumpUntil([&] { return !gone; }));
  PumpEvents(200);
  EXPECT_EQ(windows.opened.size(), before);
}

}  // namespace
}  // namespace group_page_windows
