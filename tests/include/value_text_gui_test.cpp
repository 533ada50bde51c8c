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

// A text asked to cut itself shows an ellipsis where it is wider than its
// room and is then whole in its tooltip, after a new text or a new room;
// one whole again drops the tooltip. A text not asked keeps the tooltip its
// owner gave it.
TEST_F(ValueTextTest, ATextCutToItsRoomIsWholeInItsTooltip) {
  auto* cutting = new krtValueText(panel, wxID_STATIC, "", wxDefaultPosition, wxSize(60, 20), wxST_ELLIPSIZE_END);
  const wxString wide = "12345678901234567890 (12345678901234567890.00/sec)";
  cutting->SetLabelText(wide);
  EXPECT_TRUE(cutting->IsCut());
  EXPECT_EQ(cutting->GetToolTipText(), wide);
  EXPECT_EQ(cutting->GetLabelText(), wide);

  cutting->SetLabelText("12");
  EXPECT_FALSE(cutting->IsCut());
  EXPECT_EQ(cutting->GetToolTipText(), "");

  cutting->SetLabelText(wide);
  cutting->SetSize(wxSize(cutting->GetTextExtent(wide).x + 10, 20));
  EXPECT_FALSE(cutting->IsCut()) << "a room that holds it";
  EXPECT_EQ(cutting->GetToolTipText(), "");
  cutting->SetSize(wxSize(60, 20));
  EXPECT_TRUE(cutting->IsCut()) << "a room that no longer does";
  EXPECT_EQ(cutting->GetToolTipText(), wide);

  text->SetSize(wxSize(20, 20));
  text->SetToolTip("Simulated units of the group");
  text->SetLabelText(wide);
  EXPECT_FALSE(text->IsCut());
  EXPECT_EQ(text->GetToolTipText(), "Simulated units of the group");
}

}  // namespace
}  // namespace value_text_gui_test
