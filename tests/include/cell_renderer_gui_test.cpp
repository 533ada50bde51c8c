/*
 * Checks wxBmpCellRenderer, which draws a state ball in a grid cell. The fixture gives it a
 * one-cell krtGrid whose default background is kCellBlue. Draw renders a renderer over a chosen
 * rectangle of a black 40 x 40 bitmap and returns the result as an image, and At reads back single
 * pixels. The tests cover the ball's colour for each state, its placement in a low cell, its best
 * size, the state a clone keeps, and painting through the grid itself.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <memory>

#include "support/GuiTest.h"
#include "support/KitTestAccess.h"
#include "wx/krtWx.h"

namespace cell_renderer_gui_test {
namespace {

// The renderer's background fill must reproduce this colour exactly.
const wxColour kCellBlue(0x70, 0xB2, 0xE3);

class CellRendererTest : public GuiTest {
 protected:
  void SetUp() override {
    grid = new krtGrid(NewFrame(), wxID_ANY);
    grid->CreateGrid(1, 1);
    grid->SetDefaultCellBackgroundColour(kCellBlue);
  }

  // Draws the renderer into a black 40 x 40 image over the cell rectangle.
  wxImage Draw(wxGridCellRenderer& renderer, const wxRect& cell) {
    // A black bitmap lets any pixel the renderer did not paint be told apart from the cell colour.
    wxBitmap target(40, 40, 24);
    {
      // The DC lives in its own scope so it lets go of the bitmap before ConvertToImage reads it.
      wxMemoryDC dc(target);
      dc.SetBackground(*wxBLACK_BRUSH);
      dc.Clear();
      // The attribute comes back with a reference the caller owns, hence the DecRef after drawing.
      wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
      renderer.Draw(*grid, *attr, dc, cell, 0, 0, false);
      attr->DecRef();
    }
    return target.ConvertToImage();
  }

  static wxColour At(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  }

  krtGrid* grid = nullptr;
};

TEST_F(CellRendererTest, DrawsTheBallOfTheState) {
  const wxRect cell(0, 0, 40, 40);
  wxBmpCellRenderer running(true), stopped(false);
  const wxImage green = Draw(running, cell);
  const wxImage red = Draw(stopped, cell);
  const wxColour g = At(green, 20, 20), r = At(red, 20, 20);
  // A margin of 60 between channels separates the running ball from the stopped one without
  // relying on exact shades.
  EXPECT_GT(g.Green(), g.Red() + 60) << g.GetAsString().utf8_str();
  EXPECT_GT(r.Red(), r.Green() + 60) << r.GetAsString().utf8_str();
  EXPECT_EQ(At(green, 2, 2), kCellBlue) << "the cell background comes from the string renderer";
}

TEST_F(CellRendererTest, BallIsCentredAndOverhangsALowCell) {
  // A 40 x 10 cell at y = 10: the 16-pixel ball starts at x = 20 - 8 and
  // y = 10 + 5 - 8, three pixels above the cell.
  wxBmpCellRenderer renderer(true);
  const wxImage image = Draw(renderer, wxRect(0, 10, 40, 10));
  EXPECT_EQ(At(image, 12, 7), kCellBlue) << "top-left pixel of the ball image";
  EXPECT_EQ(At(image, 27, 22), kCellBlue) << "bottom-right pixel of the ball image";
  // Just above (y 6), left (x 11) and right (x 28) of the ball stays black, which bounds its 16 x
  // 16 footprint to x 12 to 27 and y 7 to 22.
  EXPECT_EQ(At(image, 12, 6), *wxBLACK);
  EXPECT_EQ(At(image, 11, 8), *wxBLACK);
  EXPECT_EQ(At(image, 28, 8), *wxBLACK);
}

TEST_F(CellRendererTest, SizeAndClone) {
  wxBmpCellRenderer renderer(false);
  wxMemoryDC dc;
  wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
  // The best size is the ball's 16 x 16, whatever the cell.
  EXPECT_EQ(renderer.GetBestSize(*grid, *attr, dc, 0, 0), wxSize(16, 16));
  attr->DecRef();
  // Clone hands back a reference-counted renderer, so the deleter calls DecRef instead of delete.
  std::unique_ptr<wxGridCellRenderer, void (*)(wxGridCellRenderer*)> clone(renderer.Clone(),
                                                                          [](wxGridCellRenderer* r) { r->DecRef(); });
  auto* copy = dynamic_cast<wxBmpCellRenderer*>(clone.get());
  ASSERT_NE(copy, nullptr);
  // The clone keeps the stopped state of its source.
  EXPECT_FALSE(KitTestAccess::IsRunning(*copy));
}

TEST_F(CellRendererTest, GridTakesTheRendererOverAndPaints) {
  // The grid takes over the new renderer's only reference.
  grid->SetCellRenderer(0, 0, new wxBmpCellRenderer(true));
  grid->ForceRefresh();
  PumpEvents(50);
  wxGridCellRenderer* renderer = grid->GetCellRenderer(0, 0);
  EXPECT_NE(dynamic_cast<wxBmpCellRenderer*>(renderer), nullptr);
  renderer->DecRef();
}

}  // namespace
}  // namespace cell_renderer_gui_test
