// The group grid of a page: its columns keep the width of their texts, and
// a grid narrower than its columns scrolls sideways to the last of them.
#include <gtest/gtest.h>
#include <wx/grid.h>

#include <string>

#include "support/GroupPageFixture.h"
#include "support/PumpEvents.h"

namespace grid_scroll_gui_test {
namespace {

class GridScrollTest : public GroupPageTest {
 protected:
  // Until the page has been drawn and laid out with its true sizes.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      PumpEvents(40);
      wxTheApp->ProcessIdle();
    }
  }
};

TEST_F(GridScrollTest, AGridNarrowerThanItsColumnsScrollsSideways) {
  KRTRemoteConnection* service = AddLoggedIn("10.0.0.1", 2);
  // A text so long that its column alone is wider than the grid.
  service->GetDaemon()->GetUnitGroup(0)->SetOwner(std::string(200, 'W'));
  Tick();
  KRTRCDaemonConfigPanel* page = Page(0);
  Settle();
  Tick();
  Settle();
  krtGrid* grid = GridOf(page);
  int columns = 0;
  for (int column = 0; column < grid->GetNumberCols(); ++column) columns += grid->GetColSize(column);
  const int view = grid->GetGridWindow()->GetClientSize().x;
  ASSERT_GT(columns, view) << "the texts fit: nothing to scroll";
  // The scrolled area holds every column, and the scroll bar has a way to go.
  EXPECT_GE(grid->GetGridWindow()->GetVirtualSize().x, columns);
  EXPECT_GT(grid->GetScrollRange(wxHORIZONTAL), grid->GetScrollThumb(wxHORIZONTAL))
      << "columns " << columns << " wide in a view of " << view;
  // Scrolled to its end, the grid shows its last column.
  grid->Scroll(grid->GetScrollRange(wxHORIZONTAL), 0);
  Settle();
  const int last = grid->GetNumberCols() - 1;
  const wxRect cell = grid->CellToRect(0, last);
  const wxPoint shown = grid->CalcScrolledPosition(cell.GetTopRight());
  EXPECT_LE(shown.x, view);
}

}  // namespace
}  // namespace grid_scroll_gui_test
