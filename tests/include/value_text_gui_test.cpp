#include <gtest/gtest.h>

#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace value_text_gui_test {
namespace {

class ValueTextTest : public GuiTest {
 protected:
  void SetUp() override {
    panel = new krtPanel(NewFrame(wxSize(400, 200)), wxID_ANY);
    panel->SetForegroundColour(*wxBLUE);
    panel->SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    text = new krtValueText(panel, wxID_STATIC, "Simulated Units:");
  }
  krtPanel* panel = nullptr;
  krtValueText* text = nullptr;
};

// The text keeps no copy of its parent's look: it shows what the parent has
// now, until it is given a font or colour of its own, which it then keeps.
TEST_F(ValueTextTest, ShowsItsParentsLookUntilGivenItsOwn) {
  EXPECT_EQ(text->GetForegroundColour(), *wxBLUE);
  EXPECT_EQ(text->GetFont(), panel->GetFont());
  panel->SetForegroundColour(*wxGREEN);
  EXPECT_EQ(text->GetForegroundColour(), *wxGREEN);

  const wxFont own = wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold();
  text->SetFont(own);
  text->SetForegroundColour(*wxRED);
  panel->SetForegroundColour(*wxBLUE);
  panel->SetFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
  EXPECT_EQ(text->GetForegroundColour(), *wxRED);
  EXPECT_EQ(text->GetFont(), own);
}

// A new font is measured: the layout gives the text room for it.
TEST_F(ValueTextTest, ANewFontChangesItsBestSize) {
  text->SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
  const wxSize small = text->GetBestSize();
  text->SetFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS));
  const wxSize large = text->GetBestSize();
  EXPECT_GT(large.x, small.x);
  EXPECT_GT(large.y, small.y);
  EXPECT_EQ(large, text->GetTextExtent(text->GetLabel()));
}

}  // namespace
}  // namespace value_text_gui_test
