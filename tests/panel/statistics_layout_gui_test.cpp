// The summed statistics of a unit-group page stand where a user reads them:
// every value in its row, right of its label, wide enough for its text or
// cut to its room with the whole text in its tooltip. A value left where it
// was made (the top left of the statistics frame) or squeezed out by its
// neighbours shows nothing or shows in the wrong place.
#include <gtest/gtest.h>

#include "model/KRTDaemon.h"
#include "model/KRTStats.h"
#include "support/GroupPageFixture.h"
#include "support/PumpEvents.h"

namespace {

// The window at the size it opens with, and at a large one.
class StatisticsLayoutTest : public GroupPageTest, public ::testing::WithParamInterface<wxSize> {
 protected:
  void SetUp() override {
    OpenMainWindow();
    if (GetParam() != wxDefaultSize) window->SetClientSize(GetParam());
    SetPanelWindowProvider(&windows);
  }

  // Lets the page draw and lay itself out as it does once first drawn.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      PumpEvents(20);
      wxTheApp->ProcessIdle();
    }
  }

  // The rows whose value is not readable in place, by label.
  static std::vector<std::string> MisplacedValues(KRTRCDaemonConfigPanel* page) {
    std::vector<std::string> misplaced;
    auto* panel = PageControl<krtPanel>(page, KRTRCDaemonConfigPanel::kStatisticsPanelId);
    std::vector<krtValueText*> values;
    for (int row = 0; row < kSummaryValueCount; ++row)
      values.push_back(PageControl<krtValueText>(page, KRTRCDaemonConfigPanel::kStatisticsValueId + row));
    for (size_t i = 0; i < values.size(); ++i) {
      const wxRect value = values[i]->GetRect();
      const int middle = value.GetTop() + value.GetHeight() / 2;
      // The label of the row is the nearest text left of the value.
      bool labelled = false;
      for (wxWindow* child : panel->GetChildren()) {
        const wxRect label = child->GetRect();
        if (child == values[i] || dynamic_cast<krtValueText*>(child) != nullptr) continue;
        if (label.GetRight() < value.GetLeft() && label.GetTop() <= middle && middle <= label.GetBottom())
          labelled = true;
      }
      const int needed = values[i]->GetTextExtent(values[i]->GetLabelText()).x;
      const bool cutWithTip = values[i]->IsCut() && values[i]->GetToolTipText() == values[i]->GetLabelText();
      if (!labelled || (value.GetWidth() < needed && !cutWithTip))
        misplaced.push_back(std::string(kSummaryRows[i].label) + " " + values[i]->GetLabelText().utf8_string());
    }
    // A label or title narrower than its text wraps or is cut.
    for (wxWindow* child : panel->GetChildren()) {
      auto* text = dynamic_cast<krtStaticText*>(child);
      if (text != nullptr && text->GetSize().x < text->GetTextExtent(text->GetLabelText()).x)
        misplaced.push_back(text->GetLabelText().utf8_string());
    }
    return misplaced;
  }
};

TEST_P(StatisticsLayoutTest, EveryValueStandsInItsRowOnEveryPage) {
  KRTRemoteConnection* first = AddLoggedIn("10.0.0.1", 2);
  KRTRemoteConnection* second = AddLoggedIn("10.0.0.2", 2);
  for (KRTRemoteConnection* connection : {first, second}) {
    KRTDaemon* daemon = connection->GetDaemon();
    daemon->GetUnitGroup(0)->GetNTPStats()->SetRequestsSent(123456);
    daemon->GetUnitGroup(0)->GetStats()->SetElapsed(10000000);
  }
  Tick();
  // The first page in front from its start; the second built behind it and
  // brought to the front later, when it catches up; the Overview built when
  // first selected.
  KRTRCDaemonConfigPanel* shown = Page(0);
  Settle();
  Tick();
  Settle();
  EXPECT_EQ(MisplacedValues(shown), std::vector<std::string>()) << "the page shown first";
  for (int tick = 0; tick < 4; ++tick) Tick();
  KRTRCDaemonConfigPanel* later = Page(1);
  Settle();
  EXPECT_EQ(MisplacedValues(later), std::vector<std::string>()) << "a page shown later";
  window->GetNotebook()->SetSelection(window->GetNotebook()->GetPageCount() - 1);
  Tick();
  Settle();
  EXPECT_EQ(MisplacedValues(Overview()), std::vector<std::string>()) << "the Overview";
}

// The window made as small as it lets itself be, once a page has been shown.
TEST_P(StatisticsLayoutTest, EveryValueStandsInItsRowInTheSmallestWindow) {
  AddLoggedIn("10.0.0.1", 2);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  Settle();
  window->SetClientSize(200, 200);
  Settle();
  Tick();
  Settle();
  EXPECT_LT(window->GetClientSize().GetWidth(), 1200);
  EXPECT_EQ(MisplacedValues(page), std::vector<std::string>());
}

// Billions of packets at millions a second, as a long run counts them: a
// figure wider than the room kept for it is cut to it, whole in its tooltip,
// and the window keeps its size.
TEST_P(StatisticsLayoutTest, FiguresOfALongRunAreReadableInTheirRoom) {
  KRTUnitGroup* group = AddLoggedIn("10.0.0.1", 2)->GetDaemon()->GetUnitGroup(0);
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  Settle();
  const wxSize size = window->GetSize();
  const uint64_t billions = 12886142888ull;
  for (KRTStats* stats : {group->GetNTPStats(), group->GetPTPStats(), group->GetStats()}) {
    stats->SetRequestsSent(billions);
    stats->SetResponsesReceived(billions);
    stats->SetSyncsSent(billions);
    stats->SetAnnouncesReceived(billions);
  }
  group->GetStats()->SetElapsed(3128000000ull);  // 52 minutes: 4119611.51/sec
  Tick();
  Settle();
  EXPECT_EQ(MisplacedValues(page), std::vector<std::string>());
  EXPECT_EQ(window->GetSize(), size);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, StatisticsLayoutTest, ::testing::Values(wxDefaultSize, wxSize(1200, 800)),
                         [](const ::testing::TestParamInfo<wxSize>& info) {
                           return info.param == wxDefaultSize ? std::string("AsOpened") : std::string("Large");
                         });

}  // namespace
