// Texts made while the main window is already on screen (an overview row, a
// service's page) get the width of their labels in their own fonts.
#include <gtest/gtest.h>

#include <string>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "common/Look.h"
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

  // A service row's title has the room it takes, and its labels end before
  // their values begin, in the row's own fonts.
  static void ExpectRowTextsFit(KRTRCDaemonOverviewPanel* row) {
    const RowLayout& layout = row->GetLayout();
    const wxFont heading = LookHeadingFont(11), line = LookFont(9);
    EXPECT_GE(layout.title.width, Extent(*row, row->GetView().title, heading).x);
    const char* labels[RowLayout::kLines] = {"Status:", "Version:", "CPU:", "Simulated Units:", "Runtime:"};
    for (size_t i = 0; i < RowLayout::kLines; ++i)
      EXPECT_LT(layout.labels[i].x + Extent(*row, labels[i], line).x, layout.values[i].x) << labels[i];
  }
  static wxSize Extent(const wxWindow& window, const std::string& text, const wxFont& font) {
    wxSize extent;
    window.GetTextExtent(wxString::FromUTF8(text), &extent.x, &extent.y, nullptr, nullptr, &font);
    return extent;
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
  EXPECT_EQ(Row(0)->GetView().title, "localhost");
  ExpectRowTextsFit(Row(0));
}

TEST_F(TextFitTest, PageOfAServiceLoggedIn) {
  AddLoggedIn("10.0.0.1", 2);
  Tick();
  ASSERT_NE(Page(0), nullptr);
  window->GetNotebook()->SetSelection(1);
  PumpEvents(100);
  ExpectTextsFit(Page(0));
  ExpectRowTextsFit(Row(0));
}

}  // namespace
