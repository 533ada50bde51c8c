// What the dialog shell builds the same way for every window.
#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <wx/krtWx.h>

#include "common/DialogShell.h"
#include "common/Look.h"
#include "support/GuiTest.h"

namespace {

class DialogShellTest : public GuiTest {};

// An inline pair is OK then Cancel with the page's own ids, as the service
// preferences (a user, an alias) and the unicast controller's list build
// it; what a page may change is the border, the centring and the text blue.
TEST_F(DialogShellTest, InlinePairIsOkThenCancelInThePagesShape) {
  struct Case {
    InlineOkCancelRow shape;
    int flags;
  };
  InlineOkCancelRow listShape;
  listShape.border = 3;
  listShape.centred = true;
  listShape.frameBlueText = true;
  for (const Case& c : {Case{InlineOkCancelRow(), wxALL}, Case{listShape, wxALL | wxALIGN_CENTER_VERTICAL}}) {
    wxFrame* page = NewFrame();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);
    const CancelOkButtons buttons = AddInlineOkCancel(page, row, 5101, 5102, c.shape);
    ASSERT_EQ(row->GetItemCount(), 2u);
    EXPECT_EQ(row->GetItem(size_t(0))->GetWindow(), buttons.ok);
    EXPECT_EQ(row->GetItem(size_t(1))->GetWindow(), buttons.cancel);
    EXPECT_EQ(buttons.ok->GetId(), 5101);
    EXPECT_EQ(buttons.ok->GetLabel(), "OK");
    EXPECT_EQ(buttons.cancel->GetId(), 5102);
    EXPECT_EQ(buttons.cancel->GetLabel(), "Cancel");
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(row->GetItem(i)->GetBorder(), c.shape.border);
      EXPECT_EQ(row->GetItem(i)->GetFlag(), c.flags);
      EXPECT_EQ(row->GetItem(i)->GetWindow()->UseForegroundColour(), c.shape.frameBlueText);
    }
    if (c.shape.frameBlueText) {
      EXPECT_EQ(buttons.ok->GetForegroundColour(), LookFrameBlue());
    }
  }
}

}  // namespace
