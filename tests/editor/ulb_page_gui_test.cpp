// The editor's PTP ULB page under Xvfb: the loaded list, the inline editor
// through its controls, the guard that keeps the page while it is open, the
// protocol's own list, and Reset.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>

#include <functional>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxHook.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace {

using Rows = std::vector<std::string>;

// Fixture for the ULB page. It builds unicast Controller groups, finds the page's controls by type
// under the page panel, and drives them by sending the events a click or selection would send.
class UlbPageTest : public EditorTest {
 protected:
  // A unicast Controller on IPv4 with two controlled masters and a plain
  // address in its master list.
  KRTUnitGroup* ControllerGroup() {
    KRTUnitGroup* group = AddGroup(0);
    group->SetKind(kKRTKindPTP);
    group->GetPTPParams()->SetTransmissionType(0);
    group->GetPTPParams()->SetClockMode(2);
    KRTPTPUnicastParams* unicast = group->GetPTPUnicastParams();
    unicast->SetMaxRecommendedMasters(7);
    unicast->SetMaxUtilization(55);
    auto first = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1A0001));
    auto second = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x7F000001));
    unicast->AddMasterAddress(new KRTPTPUnicastControlledMaster(first.get(), 3));
    unicast->AddMasterAddress(new KRTPTPUnicastControlledMaster(second.get(), 4));
    // A plain address, not a controlled master, lists with group ID 0.
    unicast->AddMasterAddress(new KRTNetAddr(0xAC1A0009));
    return group;
  }

  // A unicast Controller of that protocol with `count` controlled masters
  // counting up from `first`.
  KRTUnitGroup* ControllerWith(int32_t protocol, const char* first, size_t count) {
    // next++ gives each group a distinct ID, so several can be added in one test.
    KRTUnitGroup* group = AddGroup(next++);
    group->SetKind(kKRTKindPTP);
    group->SetNetworkProtocol(protocol);
    group->GetPTPParams()->SetTransmissionType(0);
    group->GetPTPParams()->SetClockMode(2);
    // kKRTParseAny takes IPv4 or IPv6 text. Add(1) after each master steps the address, so `count`
    // masters get consecutive addresses, all with group ID 255.
    auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(first, kKRTParseAny));
    for (size_t i = 0; i < count; ++i, address->Add(1))
      group->GetPTPUnicastParams()->AddMasterAddress(new KRTPTPUnicastControlledMaster(address.get(), 255));
    return group;
  }

  // Opens the editor on the ULB page, shown as the user sees it.
  void OpenOnUlbPage(KRTUnitGroup* group) {
    Open(group);
    // The page is shown, brought to the front of the notebook by its position, and only then is
    // the dialog shown.
    dialog->ShowPage(kPagePTPULB);
    krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
    // ChangeSelection, unlike SetSelection, sends no page-change events, so the guard that keeps
    // the page has nothing to veto here.
    notebook->ChangeSelection(size_t(notebook->FindPage(UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPULB))));
    dialog->Show();
  }

  // Depth-first search from the ULB page panel. Only that page's controls are found, not windows
  // of the same type elsewhere in the dialog.
  template <typename T>
  T* Find(std::function<bool(T*)> match) const {
    std::vector<wxWindow*> open = {UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPULB)};
    while (!open.empty()) {
      wxWindow* window = open.back();
      open.pop_back();
      if (T* found = dynamic_cast<T*>(window); found && match(found)) return found;
      for (wxWindow* child : window->GetChildren()) open.push_back(child);
    }
    ADD_FAILURE() << "no such control";
    return nullptr;
  }
  // The first list box found under the page is taken as the master list.
  wxListBox& List() const {
    return *Find<wxListBox>([](wxListBox*) { return true; });
  }
  // Likewise the first spin control, the count of masters to add.
  wxSpinCtrl& Count() const {
    return *Find<wxSpinCtrl>([](wxSpinCtrl*) { return true; });
  }
  // The image buttons are told apart by their tooltip text.
  krtModernButton* Image(const char* tooltip) const {
    return Find<krtModernButton>([tooltip](krtModernButton* b) { return b->GetToolTipText() == tooltip; });
  }

  Rows ListRows() const {
    Rows rows;
    for (const wxString& row : List().GetStrings()) rows.push_back(row.ToStdString());
    return rows;
  }

  // A left button release is what the image button acts on, so one is sent straight to its
  // handler.
  void ClickImage(const char* tooltip) {
    krtModernButton* button = Image(tooltip);
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  void Press(int id) {
    wxButton& button = Control<wxButton>(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
  }
  // SetSelection sends no event, so a list event carrying the row is sent too. This is what loads
  // the row into the address and group ID fields.
  void SelectRow(int row) {
    wxListBox& list = List();
    list.SetSelection(row);
    wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(row);
    list.GetEventHandler()->ProcessEvent(event);
  }
  void SetText(int id, const char* text) { Text(id).ChangeValue(text); }
  // The editor's enabled controls: count, address, group ID, list, the six
  // images, the dialog's OK and Cancel.
  std::string EnabledStates() const {
    std::string states;
    for (wxWindow* window : std::initializer_list<wxWindow*>{&Count(), dialog->FindWindow(kIdControllerIPv4),
                                                             dialog->FindWindow(kIdControllerGroupId), &List()})
      states += window->IsEnabled() ? '1' : '0';
    for (const char* image : {"Add", "Move up", "Move down", "Edit", "Delete", "Delete all"})
      states += Image(image)->IsButtonEnabled() ? '1' : '0';
    for (int id : {KRTRCUnitGroupDialog::kOkId, KRTRCUnitGroupDialog::kCancelId}) states += Enabled(id) ? '1' : '0';
    return states;
  }

  MessageBoxHook hook;
  uint32_t next = 0;
};

TEST_F(UlbPageTest, LoadsTheGroupsMasters) {
  OpenOnUlbPage(ControllerGroup());
  EXPECT_EQ(ListRows(), (Rows{"172.26.0.1, 3", "localhost, 4", "172.26.0.9, 0"}));
  EXPECT_EQ(Value(kIdMaxRecommendations), "7");
  EXPECT_EQ(Value(kIdMaxUtilization), "55");
  EXPECT_EQ(Value(kIdControllerIPv4), "172.26.0.10");
  EXPECT_EQ(Value(kIdControllerGroupId), "0");
  EXPECT_TRUE(Shown(kIdControllerIPv4));
  EXPECT_FALSE(Shown(kIdControllerIPv6));
  EXPECT_FALSE(Shown(kIdControllerMac));
  EXPECT_EQ(EnabledStates(),
            "000"
            "1"
            "1"
            "00"
            "0"
            "0"
            "1"
            "11");
  // Selecting a row loads its address and group ID and enables Move up, Move down, Edit and
  // Delete. The editing fields stay off until Add or Edit.
  SelectRow(1);
  EXPECT_EQ(Value(kIdControllerIPv4), "127.0.0.1");  // the number, which reads back
  EXPECT_EQ(Value(kIdControllerGroupId), "4");
  EXPECT_EQ(EnabledStates(),
            "000"
            "1"
            "1"
            "11"
            "1"
            "1"
            "1"
            "11");
}

// Add opens the inline editor. Only its three fields are on, and the list, every image, OK and
// Cancel are off.
TEST_F(UlbPageTest, AddingARunThroughTheEditor) {
  OpenOnUlbPage(ControllerGroup());
  ClickImage("Add");
  EXPECT_TRUE(UnitGroupDialogTestAccess::IsControllerEditorOpen(*dialog));
  EXPECT_EQ(EnabledStates(),
            "111"
            "0"
            "0"
            "00"
            "0"
            "0"
            "0"
            "00");
  EXPECT_FALSE(Enabled(kIdMaxRecommendations));
  Count().SetValue(3);
  SetText(kIdControllerIPv4, "10.0.0.1");
  SetText(kIdControllerGroupId, "9");
  Press(kIdControllerEditOk);
  EXPECT_FALSE(UnitGroupDialogTestAccess::IsControllerEditorOpen(*dialog));
  EXPECT_EQ(ListRows(),
            (Rows{"172.26.0.1, 3", "localhost, 4", "172.26.0.9, 0", "10.0.0.1, 9", "10.0.0.2, 9", "10.0.0.3, 9"}));
  EXPECT_EQ(Count().GetValue(), 1);
  EXPECT_EQ(Value(kIdControllerIPv4), "10.0.0.4");
  EXPECT_EQ(Value(kIdControllerGroupId), "9");
  EXPECT_TRUE(Enabled(kIdMaxRecommendations));
  EXPECT_EQ(hook.Count(), 0u);
}

TEST_F(UlbPageTest, ARefusedEntryKeepsTheEditorOpen) {
  OpenOnUlbPage(ControllerGroup());
  ClickImage("Add");
  SetText(kIdControllerGroupId, "256");
  Press(kIdControllerEditOk);
  ASSERT_EQ(hook.Count(), 1u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message, "\"256\" is not a valid\n value for \"Group ID\"!");
  SetText(kIdControllerGroupId, "1");
  SetText(kIdControllerIPv4, "172.26.0.8");
  Count().SetValue(2);
  Press(kIdControllerEditOk);
  ASSERT_EQ(hook.Count(), 2u);
  EXPECT_EQ(hook.Last().title, "Error");
  EXPECT_EQ(hook.Last().message, "172.26.0.9 already exists!");
  EXPECT_TRUE(UnitGroupDialogTestAccess::IsControllerEditorOpen(*dialog));
  EXPECT_EQ(ListRows().size(), 3u);
  Press(kIdControllerEditCancel);
  EXPECT_FALSE(UnitGroupDialogTestAccess::IsControllerEditorOpen(*dialog));
  EXPECT_EQ(ListRows().size(), 3u);
}

// While the inline editor is open, choosing another tab leaves the ULB page in front, and OK and
// Cancel are off. Once the editor's OK is pressed, the Main tab can be chosen again.
TEST_F(UlbPageTest, WithTheEditorOpenTabsOkAndCancelStayPut) {
  OpenOnUlbPage(ControllerGroup());
  krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
  const int ulb = notebook->FindPage(UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPULB));
  SelectRow(0);
  ClickImage("Edit");
  notebook->SetSelection(0);  // the user clicks the Main tab
  // Pumping lets the page-change handling run before the selection is read.
  PumpEvents(10);
  EXPECT_EQ(notebook->GetSelection(), ulb);
  EXPECT_FALSE(Enabled(KRTRCUnitGroupDialog::kOkId));
  EXPECT_FALSE(Enabled(KRTRCUnitGroupDialog::kCancelId));
  SetText(kIdControllerIPv4, "172.26.0.2");
  Press(kIdControllerEditOk);
  EXPECT_EQ(ListRows()[0], "172.26.0.2, 3");
  EXPECT_TRUE(Enabled(KRTRCUnitGroupDialog::kOkId));
  notebook->SetSelection(0);
  PumpEvents(10);
  EXPECT_EQ(notebook->GetSelection(), 0);
}

// Each protocol keeps its own master list. Going back to IPv4 brings back its three rows and its
// address field.
TEST_F(UlbPageTest, EachProtocolShowsItsOwnList) {
  OpenOnUlbPage(ControllerGroup());
  Pick(kIdNetworkProtocol, 1);
  EXPECT_EQ(ListRows(), Rows{});
  EXPECT_TRUE(Shown(kIdControllerIPv6));
  EXPECT_FALSE(Shown(kIdControllerIPv4));
  EXPECT_EQ(Value(kIdControllerIPv6), "2000::1");
  Pick(kIdNetworkProtocol, 2);
  EXPECT_EQ(Value(kIdControllerMac), "02:4B:52:FF:01:00");
  Pick(kIdNetworkProtocol, 0);
  EXPECT_EQ(ListRows(), (Rows{"172.26.0.1, 3", "localhost, 4", "172.26.0.9, 0"}));
  EXPECT_TRUE(Shown(kIdControllerIPv4));
}

// Move up keeps the moved row selected at its new place. After Delete, the selection stays at
// index 1 on the row now there. Reset restores both the list and the utilization from the stored
// group.
TEST_F(UlbPageTest, ListButtonsAndReset) {
  OpenOnUlbPage(ControllerGroup());
  SelectRow(2);
  ClickImage("Move up");
  EXPECT_EQ(ListRows(), (Rows{"172.26.0.1, 3", "172.26.0.9, 0", "localhost, 4"}));
  EXPECT_EQ(List().GetSelection(), 1);
  ClickImage("Delete");
  EXPECT_EQ(ListRows(), (Rows{"172.26.0.1, 3", "localhost, 4"}));
  EXPECT_EQ(List().GetSelection(), 1);
  ClickImage("Delete all");
  EXPECT_EQ(ListRows(), Rows{});
  EXPECT_FALSE(Image("Delete all")->IsButtonEnabled());
  SetText(kIdMaxUtilization, "99");
  Reset(kPagePTPULB);
  EXPECT_EQ(ListRows(), (Rows{"172.26.0.1, 3", "localhost, 4", "172.26.0.9, 0"}));
  EXPECT_EQ(Value(kIdMaxUtilization), "55");
}

// The list asks for the height the toolkit gives a list box of its rows
// (three to ten rows), without the toolkit's measuring each row; never
// wider than the toolkit would ask, since it stretches over the page.
TEST_F(UlbPageTest, TheListAsksForTheRoomOfItsRows) {
  // The counts cover fewer than three rows, three to ten rows, and more than ten.
  for (size_t count : {0, 2, 3, 5, 10, 11, 200}) {
    SCOPED_TRACE(count);
    Open(ControllerWith(kKRTProtoIPv4, "172.27.0.1", count));
    wxListBox& list = List();
    ASSERT_EQ(list.GetCount(), count);
    // Clearing the cached size makes GetBestSize measure every row again, giving the toolkit's own
    // figure to compare with the list's minimum size.
    list.InvalidateBestSize();
    const wxSize toolkit = list.GetBestSize();  // every row measured
    EXPECT_EQ(list.GetMinSize().y, toolkit.y);
    EXPECT_LE(list.GetMinSize().x, toolkit.x);
    dialog->Destroy();
  }
}

// Shown, the list and the page have the same size whatever the rows: one
// short row or two hundred of the widest.
TEST_F(UlbPageTest, TheListsSizeDoesNotFollowItsRows) {
  // Holds the list's rectangle and the page's virtual size for each of the two groups.
  std::vector<std::pair<wxRect, wxSize>> shown;
  for (KRTUnitGroup* group : {ControllerWith(kKRTProtoIPv6, "2000::1", 1),
                              ControllerWith(kKRTProtoIPv6, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ff00", 200)}) {
    OpenOnUlbPage(group);
    wxListBox& list = List();
    // Waits until the list is on screen with a real height, then pumps more so later layout
    // settles before the sizes are read.
    ASSERT_TRUE(PumpUntil([&list] { return list.IsShownOnScreen() && list.GetSize().y > 1; }));
    PumpEvents(10);
    shown.emplace_back(list.GetRect(), UnitGroupDialogTestAccess::PagePanel(*dialog, kPagePTPULB)->GetVirtualSize());
    dialog->Destroy();
  }
  EXPECT_EQ(shown[0].first, shown[1].first);
  EXPECT_EQ(shown[0].second, shown[1].second);
}

}  // namespace
