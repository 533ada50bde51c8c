#pragma once
// A service's page of groups in front, for tests of its grid.
#include <gtest/gtest.h>
#include <wx/grid.h>

#include "support/GroupPageFixture.h"

class GroupGridTest : public GroupPageTest {
 protected:
  // A service of `groups` groups, its page in front on a window as low as a
  // laptop's, where the grid shows a few rows; the grid laid out.
  void OpenGrid(int groups) {
    window->SetClientSize(1300, 650);
    connection = AddLoggedIn("10.0.0.1", groups);
    Tick();
    page = Page(0);
    ASSERT_NE(page, nullptr);
    grid = GridOf(page);
    ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->GetClientSize().y > 0; }));
  }

  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  krtGrid* grid = nullptr;
};
