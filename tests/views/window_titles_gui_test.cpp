// A group's status and summary windows are as wide as their titles need in
// a title bar: a long group name is read whole, not "NTP group 0...atus
// Details".
#include <gtest/gtest.h>
#include <wx/settings.h>

#include <string>
#include <utility>
#include <vector>

#include "support/GroupPageFixture.h"
#include "views/KRTRCStatsSummaryDialog.h"
#include "views/KRTRCStatusDetailsDialog.h"

namespace window_titles_gui_test {
namespace {

// The title in the desktop's bold font, with room for the bar's icon and
// its three buttons.
int TitleBarWidth(wxTopLevelWindow& window) {
  const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  int width = 0;
  int height = 0;
  window.GetTextExtent(window.GetTitle(), &width, &height, nullptr, nullptr, &font);
  return width + 4 * 24;
}

using WindowTitlesTest = GroupPageTest;

TEST_F(WindowTitlesTest, StatusAndSummaryWindowsAreAsWideAsTheirTitles) {
  KRTRemoteConnection* connection = AddLoggedIn("10.0.0.1");
  KRTUnitGroup* group = AddGroup(connection, 1);
  group->SetName("NTP group 0 of the second floor's laboratory, rack 4, the ports of the grandmasters");
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  ASSERT_NE(page, nullptr);
  const std::vector<std::pair<KeptWindow*, wxTopLevelWindow*>> windows = [&] {
    auto* status = new KRTRCStatusDetailsDialog(page, group, connection);
    auto* summary = new KRTRCStatsSummaryDialog(page, connection, group);
    return std::vector<std::pair<KeptWindow*, wxTopLevelWindow*>>{{status, status}, {summary, summary}};
  }();
  for (const auto& [kept, window] : windows) {
    window->Show();
    ASSERT_TRUE(PumpUntil([window = window] { return window->IsShownOnScreen(); }));
    EXPECT_GE(window->GetSize().x, TitleBarWidth(*window)) << window->GetTitle();
    kept->CloseWindow();  // without an owner's list
  }
}

}  // namespace
}  // namespace window_titles_gui_test
