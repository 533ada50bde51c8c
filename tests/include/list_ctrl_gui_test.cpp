/*
 * Tests krtListCtrl in report mode. Each column is appended with a base width and a fourth value,
 * and krtComputeColumnWidths takes the same two lists. A size event that brings a new outer width
 * gives the columns their computed widths, and each test uses that function's result as the
 * expected one. The fixture builds the list at 400x200 on a panel without a sizer. It also reads
 * the vertical scroll bar width the computation needs. SendSize delivers a size event at once, and
 * Widths reads every column width in order.
 */
#include <gtest/gtest.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include "support/GuiTest.h"
#include "wx/krtWx.h"

namespace {

class ListCtrlTest : public GuiTest {
 protected:
  void SetUp() override {
    // A panel without sizer leaves the list at the size it is given.
    auto* panel = new wxPanel(NewFrame(wxSize(600, 400)));
    list = new krtListCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 200), wxLC_REPORT);
    list->AppendColumn("A", wxLIST_FORMAT_LEFT, 40, 0);
    list->AppendColumn("B", wxLIST_FORMAT_LEFT, 60, 1);
    list->AppendColumn("C", wxLIST_FORMAT_RIGHT, 80, 1);
    // GetMetric gives -1 for a metric the platform does not know; clamping to 0 keeps the width
    // passed to krtComputeColumnWidths from going negative.
    scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list));
  }

  void SendSize() {
    // The event carries the list's current size, so a SetSize done before SendSize is the width
    // the handler sees.
    wxSizeEvent event(list->GetSize(), list->GetId());
    event.SetEventObject(list);
    // ProcessEvent runs the handler at once, so the widths can be read on the next line without
    // pumping events.
    list->GetEventHandler()->ProcessEvent(event);
  }

  std::vector<int> Widths() {
    std::vector<int> widths;
    for (int i = 0; i < list->GetColumnCount(); ++i) widths.push_back(list->GetColumnWidth(i));
    return widths;
  }

  krtListCtrl* list = nullptr;
  int scrollBar = 0;
};

TEST_F(ListCtrlTest, ColumnsStartAtTheirBaseWidths) {
  EXPECT_EQ(Widths(), (std::vector<int>{40, 60, 80}));
  EXPECT_EQ(list->GetColumnCount(), 3);
}

TEST_F(ListCtrlTest, SizeEventSharesTheFreeWidthOnlyWhenTheWidthChanges) {
  SendSize();
  const int w = list->GetSize().x;
  // The expected widths come from the same function the control uses, so this checks that the size
  // event applies it, not the arithmetic itself.
  EXPECT_EQ(Widths(), krtComputeColumnWidths(w, scrollBar, {40, 60, 80}, {0, 1, 1}));
  list->SetColumnWidth(1, 5);
  SendSize();
  // A width set by hand survives a second size event at the same outer width, which shows the
  // handler recomputes only on a width change.
  EXPECT_EQ(list->GetColumnWidth(1), 5) << "same outer width: nothing recomputed";

  // AppendColumn returns the new column's index; a new column makes the next size event recompute,
  // even at the unchanged outer width.
  EXPECT_EQ(list->AppendColumn("D", wxLIST_FORMAT_LEFT, 20, 2), 3);
  SendSize();
  EXPECT_EQ(Widths(), krtComputeColumnWidths(w, scrollBar, {40, 60, 80, 20}, {0, 1, 1, 2}));
}

TEST_F(ListCtrlTest, ResizeRecomputes) {
  list->SetSize(500, 200);
  SendSize();
  EXPECT_EQ(Widths(), krtComputeColumnWidths(list->GetSize().x, scrollBar, {40, 60, 80}, {0, 1, 1}));
}

TEST_F(ListCtrlTest, ColumnsAppendedAfterClearingStartAgain) {
  // ClearAll removes the three fixture columns, so the single column appended next is the only one
  // the computation sees.
  list->ClearAll();
  list->AppendColumn("X", wxLIST_FORMAT_LEFT, 100, 0);
  list->SetSize(450, 200);
  SendSize();
  EXPECT_EQ(Widths(), krtComputeColumnWidths(list->GetSize().x, scrollBar, {100}, {0}));
}

TEST_F(ListCtrlTest, ItemsAreDrawnWithoutAsserts) {
  for (int i = 0; i < 30; ++i) {
    const long row = list->InsertItem(i, wxString::Format("row %d", i));
    list->SetItem(row, 1, "value");
  }
  list->Refresh();
  // Drawing only happens while events are pumped, so the 30 rows are painted here, where any
  // assert would fire.
  PumpEvents(50);
  EXPECT_EQ(list->GetItemCount(), 30);
}

}  // namespace
