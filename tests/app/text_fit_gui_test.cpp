// Texts made while the main window is already on screen (an overview row, a
// service's page) get the width of their labels in their own fonts.
#include <gtest/gtest.h>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/PumpEvents.h"

namespace {

class TextFitTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    // The fault shows only once the window has been drawn.
    ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
    PumpEvents(200);
  }

  // Every text under `root` that sizes itself to its label is as wide as it.
  static void ExpectTextsFit(wxWindow* root) {
    for (wxWindow* child : root->GetChildren()) {
      ExpectTextsFit(child);
      auto* text = dynamic_cast<krtStaticText*>(child);
      if (!text || text->HasFlag(wxST_NO_AUTORESIZE) || text->GetLabelText().empty()) continue;
      EXPECT_GE(text->GetSize().x, text->GetTextExtent(text->GetLabelText()).x) << text->GetLabelText();
      EXPECT_GE(text->GetSize().y, text->GetTextExtent(text->GetLabelText()).y) << text->GetLabelText();
    }
  }
};

TEST_F(TextFitTest, RowOfAnAddressEnteredByHand) {
  MessageBoxHook hook;  // cancels the connect dialog the new row opens
  FindControl<krtTextCtrl>(window, KRTRCMainDialog::kAddressId)->ChangeValue("127.0.0.1");
  window->ConnectEnteredAddress();
  Tick();
  PumpEvents(100);
  ASSERT_EQ(ListedRows(*window).size(), 1u);
  EXPECT_EQ(Row(0)->GetTitle()->GetLabel(), "localhost");
  ExpectTextsFit(Row(0));
}

TEST_F(TextFitTest, PageOfAServiceLoggedIn) {
  AddLoggedIn("10.0.0.1", 2);
  Tick();
  ASSERT_NE(Page(0), nullptr);
  window->GetNotebook()->SetSelection(1);
  PumpEvents(100);
  ExpectTextsFit(Page(0));
  ExpectTextsFit(Row(0));
}

}  // namespace
