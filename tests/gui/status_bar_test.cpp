/*
 * Checks krtStatusBar's two text fields. Each field shows its text in a krtStaticText child,
 * rebuilt only when the text changes. The fields stand at fixed positions with white text, and
 * field indices other than 0 and 1 are ignored without creating a child.
 */
#include <gtest/gtest.h>

#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace {

class StatusBarTest : public GuiTest {
 protected:
  void SetUp() override { bar = new krtStatusBar(NewFrame(wxSize(700, 100)), 10050, wxBORDER_NONE); }
  krtStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, UnchangedTextKeepsItsChild) {
  bar->SetText("Scanning network", 0);
  krtStaticText* first = bar->GetTextWindow(0);
  ASSERT_NE(first, nullptr);
  bool destroyed = false;
  // The flag is set only if the destroyed window is the first child itself.
  first->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
    destroyed = event.GetEventObject() == first;
    event.Skip();
  });
  bar->SetText("Scanning network", 0);
  EXPECT_EQ(bar->GetTextWindow(0), first);
  EXPECT_FALSE(destroyed);

  bar->SetText("Scanning network.", 0);
  EXPECT_TRUE(destroyed);
  ASSERT_NE(bar->GetTextWindow(0), nullptr);
  EXPECT_EQ(bar->GetText(0), "Scanning network.");
  // After a change the old child is gone, so exactly one child remains.
  EXPECT_EQ(bar->GetChildren().size(), 1u);
}

TEST_F(StatusBarTest, FieldsStandAt10And310) {
  bar->SetText("left", 0);
  bar->SetText("right", 1);
  // Both fields sit 5 pixels down, at x 10 and x 310.
  EXPECT_EQ(bar->GetTextWindow(0)->GetPosition(), wxPoint(10, 5));
  EXPECT_EQ(bar->GetTextWindow(1)->GetPosition(), wxPoint(310, 5));
  EXPECT_EQ(bar->GetText(1), "right");
  EXPECT_EQ(bar->GetTextWindow(1)->GetForegroundColour(), *wxWHITE);
}

TEST_F(StatusBarTest, FieldsWithoutTextAndOtherFields) {
  EXPECT_EQ(bar->GetText(0), "");
  EXPECT_EQ(bar->GetText(1), "");
  // Index 2 and index -1 are ignored, so no child window is made.
  bar->SetText("ignored", 2);
  bar->SetText("ignored", -1);
  EXPECT_EQ(bar->GetText(2), "");
  EXPECT_TRUE(bar->GetChildren().empty());
}

TEST_F(StatusBarTest, AmpersandIsShownAsItIs) {
  bar->SetText("R&D@localhost", 0);
  krtStaticText* first = bar->GetTextWindow(0);
  EXPECT_EQ(bar->GetText(0), "R&D@localhost");
  // The stored text keeps the &, so resetting the same text matches it and keeps the same child.
  bar->SetText("R&D@localhost", 0);
  EXPECT_EQ(bar->GetTextWindow(0), first) << "an unchanged text with & is not rebuilt";
}

}  // namespace
