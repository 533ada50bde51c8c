// A refusal of the editor's OK shows the page that holds the refused field,
// with the field focused and its text selected, before its box: the user
// meets the field to change, whichever page was open, and types over what
// was refused.
#include <gtest/gtest.h>

#include <vector>

#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/UnitGroupDialogIds.h"
#include "support/EditorFixture.h"
#include "support/FieldsSelectNothingOnFocus.h"
#include "support/MessageBoxHook.h"
#include "support/OwnDisplay.h"
#include "support/PumpEvents.h"
#include "support/SelectedFields.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace refused_field_gui_test {
namespace {

// Whether the whole text of a text control is selected.
bool WholeTextSelected(wxWindow* window) {
  auto* entry = dynamic_cast<wxTextEntry*>(window);
  long from = 0, to = 0;
  if (entry) entry->GetSelection(&from, &to);
  return entry && from == 0 && to > 0 && to == entry->GetLastPosition();
}

// Notes, as each box comes, the page shown, the control focused and whether
// its text is selected, and the fields whose text shows a selection.
class WhereTheBoxCame : public wxModalDialogHook {
 public:
  explicit WhereTheBoxCame(KRTRCUnitGroupDialog*& dialog) : dialog(dialog) { Register(); }
  ~WhereTheBoxCame() override { Unregister(); }
  int Enter(wxDialog*) override {
    page = UnitGroupDialogTestAccess::Notebook(*dialog)->GetCurrentPage();
    focus = wxWindow::FindFocus();
    selected = WholeTextSelected(focus);
    selectedFields = SelectedFieldIds(dialog);
    return wxID_NONE;  // the test's hook answers it
  }
  void Exit(wxDialog*) override {}

  KRTRCUnitGroupDialog*& dialog;
  wxWindow* page = nullptr;
  wxWindow* focus = nullptr;
  bool selected = false;
  std::vector<int> selectedFields;
};

// The first text field under `window` that is shown and enabled and holds a
// text; null when there is none.
wxTextEntry* FirstFieldWithText(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    auto* entry = dynamic_cast<wxTextEntry*>(child);
    if (entry && child->IsShown() && child->IsEnabled() && !entry->IsEmpty()) return entry;
    if (wxTextEntry* found = FirstFieldWithText(child)) return found;
  }
  return nullptr;
}

class RefusedFieldTest : public EditorTest {
 protected:
  MessageBoxHook boxes;
};

TEST_F(RefusedFieldTest, TheFieldsPageIsShownAndTheFieldFocusedBeforeTheBox) {
  ASSERT_TRUE(OnADisplayOfItsOwn());
  const struct {
    const char* what;
    uint32_t group;
    int box;  // checked first, to show the field; 0: none
    int field;
    const char* text;
    UnitGroupDialogPage page;
  } cases[] = {
      {"NTP server, Main open", 1, kIdNtpClientSimulation, kIdNtpServerIPv4, "0.0.0.0", kPageNTP},
      {"units, NTP open", 2, 0, kIdSimulatedUnits, "0", kPageMain},
      {"units left empty, NTP open", 2, 0, kIdSimulatedUnits, "", kPageMain},
      {"VLAN ID, Main open", 3, kIdVlanTagging, kIdVlanId, "5000", kPageSpecial},
  };
  const FieldsSelectNothingOnFocus desktop;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(AddGroup(c.group));
    ShowEveryPage();
    if (c.box != 0) Click(c.box, true);
    Type(c.field, c.text);
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    notebook->ChangeSelection(c.page == kPageMain ? size_t(notebook->GetPageCount() - 1) : 0);
    // The user had selected a text on the page open: a field keeps its
    // selection when the focus leaves it.
    wxTextEntry* typing = FirstFieldWithText(notebook->GetCurrentPage());
    ASSERT_NE(typing, nullptr);
    dynamic_cast<wxWindow*>(typing)->SetFocus();
    typing->SelectAll();
    WhereTheBoxCame where(dialog);
    const size_t before = boxes.Count();
    Press(KRTRCUnitGroupDialog::kOkId);
    ASSERT_EQ(boxes.Count(), before + 1);
    EXPECT_EQ(where.page, UnitGroupDialogTestAccess::PagePanel(*dialog, c.page));
    EXPECT_EQ(where.focus, dialog->FindWindow(c.field));
    const bool empty = *c.text == '\0';
    EXPECT_EQ(where.selected, !empty);
    EXPECT_EQ(where.selectedFields, empty ? std::vector<int>{} : std::vector<int>{c.field});
    // Back from the box, the text is still selected for the user's typing.
    PumpEvents(50);
    EXPECT_EQ(WholeTextSelected(dialog->FindWindow(c.field)), !empty);
    EXPECT_EQ(SelectedFieldIds(dialog), empty ? std::vector<int>{} : std::vector<int>{c.field});
    EXPECT_TRUE(dialog->IsShown());  // refused: still open
    dialog->Destroy();
  }
}

}  // namespace
}  // namespace refused_field_gui_test
