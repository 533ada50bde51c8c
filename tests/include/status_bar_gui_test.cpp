/*
 * Tests krtStatusBar on a 700x100 frame. SetText makes one krtValueText label per field the first
 * time that field gets text, and only fields 0 and 1 are accepted. The label keeps its window and
 * size for any later text. Field 0 sits at (10, 5) and reaches as far as field 1, which sits at
 * (310, 5). The labels take the bar's foreground colour and show ampersands literally.
 */
#include <gtest/gtest.h>

#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace {

class StatusBarTest : public GuiTest {
 protected:
  void SetUp() override {
    // 10050 is the window id given to the bar, and the tests do not read it back.
    bar = new krtStatusBar(NewFrame(wxSize(700, 100)), 10050, wxBORDER_NONE);
    bar->SetForegroundColour(*wxWHITE);  // the kit's texts take the colour their maker gives
  }
  krtStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, AFieldKeepsOneLabelOfAFixedSize) {
  bar->SetText("Scanning network", 0);
  krtValueText* first = bar->GetTextWindow(0);
  ASSERT_NE(first, nullptr);
  bool destroyed = false;
  first->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    // Only the destruction of this very label counts, not that of another child.
    destroyed = event.GetEventObject() == first;
    event.Skip();
  });
  const wxSize size = first->GetSize();
  // wxST_NO_AUTORESIZE keeps the label from resizing itself to each new text.
  EXPECT_TRUE(first->HasFlag(wxST_NO_AUTORESIZE));
  // At least the 290 pixels between the two field starts at 10 and 310.
  EXPECT_GE(size.x, 290);

  // A changed text, longer or shorter, takes neither a new window nor a new size.
  for (const char* text : {"Scanning network", "Scanning network.........................", ""}) {
    bar->SetText(text, 0);
    EXPECT_EQ(bar->GetTextWindow(0), first);
    EXPECT_EQ(bar->GetText(0), text);
    EXPECT_EQ(first->GetSize(), size);
  }
  EXPECT_FALSE(destroyed);
  // The loop's three texts still leave exactly one child window.
  EXPECT_EQ(bar->GetChildren().size(), 1u);
}

TEST_F(StatusBarTest, FieldZeroStopsWhereFieldOneBegins) {
  bar->SetText("left", 0);
  // With no field 1 yet, field 0 runs past the 310 where field 1 would begin.
  EXPECT_GT(bar->GetTextWindow(0)->GetRect().GetRight(), 310) << "alone, field 0 takes the bar's width";
  bar->SetText("right", 1);
  // Once field 1 exists, field 0's right edge moves back to 300 or less.
  EXPECT_LE(bar->GetTextWindow(0)->GetRect().GetRight(), 300);
}

TEST_F(StatusBarTest, FieldsStandAt10And310) {
  bar->SetText("left", 0);
  bar->SetText("right", 1);
  EXPECT_EQ(bar->GetTextWindow(0)->GetPosition(), wxPoint(10, 5));
  EXPECT_EQ(bar->GetTextWindow(1)->GetPosition(), wxPoint(310, 5));
  EXPECT_EQ(bar->GetText(1), "right");
  // The label takes the white the fixture gave the bar.
  EXPECT_EQ(bar->GetTextWindow(1)->GetForegroundColour(), *wxWHITE);
}

TEST_F(StatusBarTest, FieldsWithoutTextAndOtherFields) {
  EXPECT_EQ(bar->GetText(0), "");
  EXPECT_EQ(bar->GetText(1), "");
  // Field 2 and field -1 are outside the two fields, so both calls are ignored.
  bar->SetText("ignored", 2);
  bar->SetText("ignored", -1);
  EXPECT_EQ(bar->GetText(2), "");
  // Reading empty fields and the ignored calls create no label at all.
  EXPECT_TRUE(bar->GetChildren().empty());
}

TEST_F(StatusBarTest, AmpersandIsShownAsItIs) {
  // The & is shown as it is and is not taken as a mnemonic marker.
  bar->SetText("R&D@localhost", 0);
  krtValueText* first = bar->GetTextWindow(0);
  EXPECT_EQ(bar->GetText(0), "R&D@localhost");
  bar->SetText("R&D@localhost", 0);
  // Setting the same text again keeps the same label window.
  EXPECT_EQ(bar->GetTextWindow(0), first) << "an unchanged text with & is not rebuilt";
  bar->SetText("R&&D", 0);
  EXPECT_EQ(bar->GetText(0), "R&&D");
}

}  // namespace
