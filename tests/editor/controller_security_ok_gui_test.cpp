// The editor's OK under Xvfb for a PTPv2.1 unicast Controller with security:
// an unchanged list keeps its entries, the edited controlled masters reach
// the group and every unit, and the ULB and Security steps refuse what they
// must.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnit.h"
#include "support/EditorFixture.h"
#include "support/EditorGroups.h"
#include "support/MessageBoxHook.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace {

using Entries = std::vector<KRTDefClass*>;

// Each test builds its group, opens the editor on it and presses OK; refused OKs are told apart by
// the latest message box text.
class ControllerOkTest : public EditorTest {
 protected:
  ControllerOkTest() {
    hook.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });
  }  // the editor itself runs

  // Group 0 becomes a secure PTP Controller with the given number of units, and an owner is set on
  // it.
  KRTUnitGroup* SecureController(uint32_t units) {
    KRTUnitGroup* group = AddGroup(0);
    MakeSecureController(*group, units);
    group->SetOwner("bob");
    return group;
  }

  // Copies the unit's peer entries as pointers in index order, so comparing them with MasterList
  // checks that they are the very same objects in the same order, not equal copies.
  static Entries Peers(const KRTUnit& unit) {
    Entries entries;
    for (size_t i = 0; i < unit.GetPeerAddressCount(); ++i) entries.push_back(unit.GetPeerAddress(i));
    return entries;
  }

  // Walks the recorded boxes newest first and joins the latest message box's title and message
  // with a space, e.g. "Error" and "Key #1 and Key #3 may not be equal!". Gives "" when no message
  // box was shown.
  std::string LastBox() const {
    for (auto box = hook.Boxes().rbegin(); box != hook.Boxes().rend(); ++box)
      if (box->isMessageBox) return (box->title + " " + box->message).ToStdString();
    return "";
  }

  // A row of the ULB page's list and one of its images, as the user picks them.
  void SelectController(int row) {
    // Depth-first search from the ULB page panel; each window is tested before its children are
    // queued, so the search stops at the first list box found.
    wxListBox* list = nullptr;
    std::vector<wxWindow*> open = {UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPULB)};
    while (!open.empty() && !list) {
      wxWindow* window = open.back();
      open.pop_back();
      list = dynamic_cast<wxListBox*>(window);
      for (wxWindow* child : window->GetChildren()) open.push_back(child);
    }
    ASSERT_NE(list, nullptr);
    // SetSelection raises no event by itself, so a wxEVT_LISTBOX event is built and processed to
    // act as the user's pick.
    list->SetSelection(row);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
  }
  MessageBoxHook hook;
};

// The mark is clear: the group keeps its own entries, and so do its units.
TEST_F(ControllerOkTest, AnUnchangedListKeepsItsOwnEntries) {
  KRTUnitGroup* group = SecureController(4);
  const Entries masters = MasterList(*group);
  Open(group);
  ASSERT_EQ(PressOk(), wxID_OK) << LastBox();
  EXPECT_EQ(MasterList(*group), masters);
  for (uint32_t u = 0; u < group->GetUnitCount(); ++u) EXPECT_EQ(Peers(*group->GetUnit(u)), masters) << u;
}

TEST_F(ControllerOkTest, ADeleteAloneReachesTheGroupAndEveryUnit) {
  KRTUnitGroup* group = SecureController(4);
  // A reference to each old entry keeps it alive after OK, so its count can be read once the
  // editor has let go.
  std::vector<KRTRef<KRTDefClass>> old;
  for (KRTDefClass* entry : MasterList(*group)) old.push_back(KRTRef<KRTDefClass>::Share(entry));
  Open(group);
  dialog->ShowPage(kPagePTPULB);
  // The list holds three entries; deleting row 1 leaves two, and the former row 2 moves to index
  // 1.
  SelectController(1);
  ClickImage(kPagePTPULB, "Delete");
  ASSERT_EQ(PressOk(), wxID_OK) << LastBox();
  const Entries saved = MasterList(*group);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(saved[1])->ToString(), "172.27.0.3");
  for (uint32_t u = 0; u < group->GetUnitCount(); ++u) EXPECT_EQ(Peers(*group->GetUnit(u)), saved) << u;
  // Destroying the dialog and running idle processing completes its deletion, so its references
  // are gone before the counts are read.
  dialog->Destroy();
  wxTheApp->ProcessIdle();
  // The group's list and its four units hold the new entries; the old ones
  // are left to this test.
  for (KRTDefClass* entry : saved) EXPECT_EQ(entry->GetRefCount(), 5);
  // A count of 1 is the test's own reference alone.
  for (const auto& entry : old) EXPECT_EQ(entry->GetRefCount(), 1);
}

TEST_F(ControllerOkTest, UnitsAddedWithTheListUnchangedGetTheStoredList) {
  KRTUnitGroup* group = SecureController(4);
  const Entries masters = MasterList(*group);
  Open(group);
  // Growing from 4 to 10 units gives six new units, which must get the stored list too.
  Text(kIdSimulatedUnits).ChangeValue("10");
  ASSERT_EQ(PressOk(), wxID_OK) << LastBox();
  ASSERT_EQ(group->GetUnitCount(), 10u);
  EXPECT_EQ(MasterList(*group), masters);
  for (uint32_t u = 0; u < 10; ++u) EXPECT_EQ(Peers(*group->GetUnit(u)), masters) << u;
}

TEST_F(ControllerOkTest, TheUlbAndSecurityStepsRefuse) {
  KRTUnitGroup* group = SecureController(4);
  // Snapshot taken before the refused OKs, compared with the group afterwards to show that none of
  // them changed it.
  const std::vector<uint8_t> before = Record(group);
  Open(group);
  // Key 3 becomes key 1 in upper case and is still refused as equal, so the comparison ignores
  // case.
  Text(KeyTextField(3)).ChangeValue(Text(KeyTextField(1)).GetValue().Upper());
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_EQ(LastBox(), "Error Key #1 and Key #3 may not be equal!");
  Text(KeyTextField(3)).ChangeValue(std::string(63, 'a'));
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_EQ(LastBox(), "Error \"" + std::string(63, 'a') + "\" is not a valid\n value for \"Key #3\"!");
  // 63 characters are refused and 64 are accepted. The final OK shows that the 64 'a's become a
  // key whose byte 31 is 0xAA.
  Text(KeyTextField(3)).ChangeValue(std::string(64, 'a'));
  Text(kIdMaxUtilization).ChangeValue("101");
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_EQ(LastBox(), "Error \"101\" is not a valid\n value for \"Max. Utilization\"!");
  Text(kIdMaxUtilization).ChangeValue("100");
  dialog->ShowPage(kPagePTPULB);
  ClickImage(kPagePTPULB, "Delete all");
  EXPECT_EQ(PressOk(), wxID_CANCEL);
  EXPECT_EQ(LastBox(), "ERROR Please configure at least one\nControlled Master Address!");
  EXPECT_EQ(Record(group), before);

  // Add opens the controller entry editor, and its OK stores one entry, 172.26.0.1.
  ClickImage(kPagePTPULB, "Add");
  Press(kIdControllerEditOk);
  ASSERT_EQ(PressOk(), wxID_OK) << LastBox();
  ASSERT_EQ(MasterList(*group).size(), 1u);
  EXPECT_EQ(KRTPTPUnicastParams::GetEntryAddress(MasterList(*group)[0])->ToString(), "172.26.0.1");
  EXPECT_EQ(group->GetPTPUnicastParams()->GetMaxUtilization(), 100);
  // Index 2 is Key #3.
  EXPECT_EQ(group->GetPTPParams()->GetSecurityKeys()[2].key[31], 0xAA);
}

}  // namespace
