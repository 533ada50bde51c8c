// The unit-group editor's frame: the working group it is given or makes, its
// pages and tabs, its button images, and how it ends.
#include <gtest/gtest.h>

#include <wx/datectrl.h>

#include <functional>

#include "editor/MainPageRules.h"
#include "editor/PtpForm.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnit.h"
#include "support/EditorFixture.h"
#include "support/MessageBoxHook.h"
#include "support/UnitGroupDialogTestAccess.h"

namespace {

using TabList = std::vector<std::string>;

// Open, dialog, daemon, connection, Tabs and the control helpers used below (Pick, Type, Click,
// Press, ClickImage, Value, Control, Record, PumpUntil, PumpEvents) come from EditorTest.
class UnitGroupDialogTest : public EditorTest {
 protected:
  // Runs the dialog modally and answers it with `event` once it runs.
  int RunWith(KRTRCUnitGroupDialog& dialog, std::function<void()> answer) {
    // CallAfter queues the answer for the event loop that ShowModal starts, so it runs inside the
    // modal loop and can end it. Calling it directly before ShowModal would act on a dialog that
    // is not yet modal.
    dialog.CallAfter(std::move(answer));
    return dialog.ShowModal();
  }
};

// Adding with no template and no groups in the service gives a group built from the service
// defaults.
TEST_F(UnitGroupDialogTest, AddWithoutGroupsMakesTheServiceDefaultGroup) {
  Open(nullptr, false);
  EXPECT_EQ(dialog->GetTitle(), "Add Unit Group");
  EXPECT_EQ(dialog->GetId(), 22000);
  KRTUnitGroup* g = dialog->GetUnitGroup();
  ASSERT_NE(g, nullptr);
  // The first free id when the service has no groups is 0.
  EXPECT_EQ(g->GetId(), 0u);
  EXPECT_EQ(g->GetName(), "Unit Group 1");
  EXPECT_EQ(g->GetOwner(), "Anonymous");
  EXPECT_EQ(g->GetInterfaceIndex(), 10u);
  EXPECT_EQ(g->GetUnitCount(), 10u);
  // The first unit starts at the daemon's default MAC and IPv4 addresses.
  EXPECT_TRUE(g->GetUnit(0)->GetMacAddress()->Equals(daemon->GetDefaultMacAddress()));
  EXPECT_TRUE(g->GetUnit(0)->GetIPAddress()->Equals(daemon->GetDefaultIPv4Address()));
  EXPECT_EQ(g->GetRefCount(), 1);  // the dialog's alone
}

TEST_F(UnitGroupDialogTest, AddWithATemplateTakesTheNextFreeId) {
  // A remote user is set on the connection before the dialog opens.
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("alice", 1, 0, "pw", 0));
  connection->SetUser(user.get());
  // Groups with ids 1 and 0, so both 0 and 1 are taken and the next free id is 2.
  std::vector<KRTUnitGroup*> groups = AddGroups(*daemon, {1, 0});
  Open(groups[1], false);
  KRTUnitGroup* g = dialog->GetUnitGroup();
  // An add never edits the template; it works on a new group.
  EXPECT_NE(g, groups[1]);
  EXPECT_EQ(g->GetId(), 2u);  // the template's 0 + 1 is taken
  EXPECT_EQ(g->GetName(), "Unit Group 3");
  EXPECT_EQ(g->GetUnitCount(), 10u);
  // The template's last unit, unit 9 of ten. The new group's first IP is the address after it,
  // found by copying that IP and adding 1.
  KRTUnit* last = groups[1]->GetUnit(9);
  auto next = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(last->GetIPAddress()));
  next->Add(1);
  EXPECT_TRUE(g->GetUnit(0)->GetIPAddress()->Equals(next.get()));
  // The first dialog is destroyed before the second Open replaces it.
  dialog->Destroy();

  // The other template, id 1, also leads to id 2 and the same name, so the id comes from what is
  // free, not from the template alone.
  Open(groups[0], false);
  EXPECT_EQ(dialog->GetUnitGroup()->GetId(), 2u);
  EXPECT_EQ(dialog->GetUnitGroup()->GetName(), "Unit Group 3");
}

TEST_F(UnitGroupDialogTest, EditWorksOnTheModelsOwnGroup) {
  KRTUnitGroup* group = AddGroup(4);
  Open(group);
  EXPECT_EQ(dialog->GetUnitGroup(), group);
  // Editing holds one reference to the model's group and one to the connection, besides the
  // model's own. Deleting the dialog gives both back.
  EXPECT_EQ(group->GetRefCount(), 2);
  EXPECT_EQ(connection->GetRefCount(), 2);
  delete dialog;
  EXPECT_EQ(group->GetRefCount(), 1);
  EXPECT_EQ(connection->GetRefCount(), 1);
}

TEST_F(UnitGroupDialogTest, ConstructorTitlesGroupsAndTabs) {
  KRTUnitGroup* ntp = AddGroup(0);
  KRTUnitGroup* ptp = AddGroup(1);
  ptp->SetKind(kKRTKindPTP);
  // An add always works on a new group and an edit on the given one. The third tab follows the
  // group's kind: NTP for a plain group, PTP for one set to kKRTKindPTP.
  const struct {
    KRTUnitGroup* group;
    bool edit;
    const char* title;
    TabList tabs;
  } cases[] = {
      {nullptr, false, "Add Unit Group", {"Main", "Special", "NTP"}},
      {ntp, false, "Add Unit Group", {"Main", "Special", "NTP"}},
      {ptp, false, "Add Unit Group", {"Main", "Special", "PTP"}},
      {ntp, true, "Edit Unit Group", {"Main", "Special", "NTP"}},
      {ptp, true, "Edit Unit Group", {"Main", "Special", "PTP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.title << " from " << (c.group ? c.group->GetName() : "nothing"));
    Open(c.group, c.edit);
    EXPECT_EQ(dialog->GetTitle(), c.title);
    // The pointer equals the template only when editing.
    EXPECT_EQ(dialog->GetUnitGroup() == c.group, c.edit);
    EXPECT_EQ(Tabs(), c.tabs);
    // Every case opens on the first tab.
    EXPECT_EQ(UnitGroupDialogTestAccess::Notebook(*dialog)->GetSelection(), 0);
    dialog->Destroy();
  }
}

// Each case shows pages in a given order. Pages append after the three existing ones, except that
// Security takes its own position 4 once ULB sits there. A repeat, an already-built page, and
// unknown ids (-1, 9, 99) add no tab.
TEST_F(UnitGroupDialogTest, PagesEnterAtTheirPositionsOnce) {
  const struct {
    const char* name;
    std::vector<int> shown;
    TabList tabs;
  } cases[] = {
      // Security before ULB: both appended to the three pages there are.
      {"security, then ULB", {kPagePTPSecurity, kPagePTPULB}, {"Main", "Special", "PTP", "PTP Security", "PTP ULB"}},
      // ULB appended, then Security at its own position 4.
      {"ULB, then security", {kPagePTPULB, kPagePTPSecurity}, {"Main", "Special", "PTP", "PTP ULB", "PTP Security"}},
      {"quality and SMPTE, then security",
       {kPagePTPQuality, kPagePTPSMPTE, kPagePTPSecurity},
       {"Main", "Special", "PTP", "PTP Quality", "PTP Security", "PTP SMPTE"}},
      {"a page twice", {kPagePTPSecurity, kPagePTPSecurity, kPagePTP}, {"Main", "Special", "PTP", "PTP Security"}},
      {"no such page", {-1, 9, 99}, {"Main", "Special", "PTP"}},
  };
  KRTUnitGroup* ptp = AddGroup(0);
  ptp->SetKind(kKRTKindPTP);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(ptp);
    // Taken before any page is shown, to prove that showing pages leaves the size alone.
    const wxSize opened = dialog->GetClientSize();
    for (int page : c.shown) dialog->ShowPage(page);
    EXPECT_EQ(Tabs(), c.tabs);
    EXPECT_EQ(UnitGroupDialogTestAccess::Notebook(*dialog)->GetSelection(), 0);  // shown, never selected
    EXPECT_EQ(dialog->GetClientSize(), opened);           // sized for every page at once
    dialog->Destroy();
  }
}

// The size fits every page with every row; it stays when the dialog shows a
// group whose pages hide rows.
TEST_F(UnitGroupDialogTest, ShowingKeepsTheSizeOfEveryPage) {
  // The client size with an NTP group, measured once and kept as the reference.
  Open(AddGroup(0));
  const wxSize full = dialog->GetClientSize();
  dialog->Destroy();
  KRTUnitGroup* layer2 = AddGroup(1);
  layer2->SetKind(kKRTKindPTP);
  // A layer-2 PTP group, on IEEE 802.3, whose pages hide rows; the dialog must still open at the
  // full size.
  layer2->SetNetworkProtocol(kKRTProtoIEEE8023);
  Open(layer2);
  EXPECT_EQ(dialog->GetClientSize(), full);
  dialog->Show();
  // The ASSERT ends the test if the dialog never appears on screen.
  ASSERT_TRUE(PumpUntil([this] { return dialog->IsShownOnScreen(); }));
  // Lets pending layout events run, so the second comparison sees the size after the dialog is
  // really shown.
  PumpEvents(50);
  EXPECT_EQ(dialog->GetClientSize(), full);
}

// A page is built when it is first shown: an NTP group never builds the PTP
// pages, a PTP group neither the NTP page nor the pages its settings do not
// show. A page built later is loaded from the group as it was.
TEST_F(UnitGroupDialogTest, APageIsBuiltWhenFirstShown) {
  // An NTP group builds the NTP page at once, and none of the listed controls of the PTP pages
  // exist.
  KRTUnitGroup* ntp = AddGroup(0);
  Open(ntp);
  const wxSize opened = dialog->GetClientSize();
  EXPECT_NE(dialog->FindWindow(kIdNtpStratum), nullptr);
  for (int id : {int(kIdPtpVersion), int(kIdGmPriority1), int(kIdFrameRate), int(kIdGrandmasterId),
                 int(kIdMaxRecommendations), int(kIdSecurityParameterPointer)})
    EXPECT_EQ(dialog->FindWindow(id), nullptr) << id;
  ntp->GetPTPParams()->SetDomainNumber(42);  // what a later build loads
  // Switching the mode to PTP builds the PTP page then, and it shows the domain set after the
  // dialog opened.
  Pick(kIdSimulationMode, int(SimulationMode::PTP));
  EXPECT_EQ(Tabs(), (TabList{"Main", "Special", "PTP"}));
  EXPECT_EQ(Value(kIdPtpDomain), "42");
  // The Security page's control is still not built, since switching the mode does not show that
  // page.
  EXPECT_EQ(dialog->FindWindow(kIdSecurityParameterPointer), nullptr);
  EXPECT_EQ(dialog->GetClientSize(), opened);  // fixed once
  dialog->Destroy();

  KRTUnitGroup* ptp = AddGroup(1);
  ptp->SetKind(kKRTKindPTP);
  // A unicast PTP group; its ULB control only comes when the clock type makes it a Controller.
  ptp->GetPTPParams()->SetTransmissionType(kPtpUnicast);
  Open(ptp);
  EXPECT_EQ(dialog->GetClientSize(), opened);
  EXPECT_EQ(dialog->FindWindow(kIdNtpStratum), nullptr);
  EXPECT_EQ(dialog->FindWindow(kIdMaxRecommendations), nullptr);
  // Picking the Controller-or-auto clock type shows the ULB page and so builds it.
  Pick(kIdPtpClockType, kPtpControllerOrAuto);
  EXPECT_NE(dialog->FindWindow(kIdMaxRecommendations), nullptr);
}

TEST_F(UnitGroupDialogTest, TheOpenControllerEditorKeepsTheUlbPage) {
  KRTUnitGroup* ptp = AddGroup(0);
  ptp->SetKind(kKRTKindPTP);
  Open(ptp);
  dialog->Show();
  dialog->ShowPage(kPagePTPULB);
  dialog->ShowPage(kPagePTPSecurity);
  ASSERT_EQ(Tabs(), (TabList{"Main", "Special", "PTP", "PTP ULB", "PTP Security"}));
  krtNotebook* notebook = UnitGroupDialogTestAccess::Notebook(*dialog);
  // Tab 3 is PTP ULB in the tab list just checked.
  notebook->SetSelection(3);
  // The ULB page's Add image opens the controller editor.
  ClickImage(kPagePTPULB, "Add");
  ASSERT_TRUE(UnitGroupDialogTestAccess::IsControllerEditorOpen(*dialog));
  // Back to the ULB page, which is not the last tab.
  notebook->SetSelection(0);
  // While the editor is open, a move to an earlier tab (0) and to a later one (4) both leave the
  // selection on the ULB page.
  EXPECT_EQ(notebook->GetSelection(), 3);
  notebook->SetSelection(4);
  EXPECT_EQ(notebook->GetSelection(), 3);
  // Cancelling closes the editor, and the tabs can be changed again.
  Press(kIdControllerEditCancel);
  ASSERT_FALSE(UnitGroupDialogTestAccess::IsControllerEditorOpen(*dialog));
  notebook->SetSelection(0);
  EXPECT_EQ(notebook->GetSelection(), 0);
}

TEST_F(UnitGroupDialogTest, ButtonImagesByTheirExactNames) {
  // Each stem must load from its exact lower-case path as a 32 by 32 image.
  for (const char* stem : {"reset", "plus", "up", "down", "edit", "delete", "delete_all", "save", "refresh", "copy"}) {
    const wxBitmap image =
        KRTRCUnitGroupDialog::GetBitmapResource(wxString("krtlib/graphics/buttons/button_") + stem + ".xpm");
    ASSERT_TRUE(image.IsOk()) << stem;
    EXPECT_EQ(image.GetSize(), wxSize(32, 32)) << stem;
  }
  // A different case of the file name or of the whole path, an unknown stem, another folder, and
  // an empty path all give a bitmap that is not OK.
  for (const char* other : {"krtlib/graphics/buttons/Button_reset.xpm", "KRTLIB/GRAPHICS/BUTTONS/BUTTON_RESET.XPM",
                            "krtlib/graphics/buttons/button_clear.xpm", "krtlib/graphics/krt.xpm", ""})
    EXPECT_FALSE(KRTRCUnitGroupDialog::GetBitmapResource(other).IsOk()) << other;
}

// The same dialog is run four times: OK ends with wxID_OK, while Cancel, Escape and closing the
// window all end with wxID_CANCEL.
TEST_F(UnitGroupDialogTest, OkCancelEscapeAndTheCloseBox) {
  Open(nullptr, false);
  auto click = [this](int id) {
    return [this, id] {
      wxCommandEvent event(wxEVT_BUTTON, id);
      // The button is set as the event's source, as a real click would set it, before its own
      // handler processes the event.
      event.SetEventObject(dialog->FindWindow(id));
      dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    };
  };
  auto escape = [this] {
    // Escape is sent as a char-hook key event to the dialog's handler.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(key);
  };
  EXPECT_EQ(RunWith(*dialog, click(KRTRCUnitGroupDialog::kOkId)), wxID_OK);
  EXPECT_EQ(RunWith(*dialog, click(KRTRCUnitGroupDialog::kCancelId)), wxID_CANCEL);
  EXPECT_EQ(RunWith(*dialog, escape), wxID_CANCEL);
  EXPECT_EQ(RunWith(*dialog, [this] { dialog->Close(); }), wxID_CANCEL);
}

// The service went while the editor was open, before its page noticed: OK
// then changes nothing, ends as Cancel and says what happened (no question
// was open).
TEST_F(UnitGroupDialogTest, OkAfterTheServiceWentChangesNothingAndSaysSo) {
  KRTUnitGroup* group = AddGroup(0);
  // The group's bytes before the dialog opens, compared at the end to prove nothing was written.
  const std::vector<uint8_t> before = Record(group);
  Open(group);
  // An edit is made, so OK would otherwise have something to save.
  Type(kIdGroupName, "renamed");
  MessageBoxHook boxes;
  boxes.OnOtherDialog([](wxDialog*) { return int(wxID_NONE); });  // the editor itself runs
  // The connection's state changes after the dialog opened. The test expects OK to treat this as
  // the service having gone.
  connection->SetState(kKRTStateOnline);
  const int ended = RunWith(*dialog, [this] {
    wxCommandEvent event(wxEVT_BUTTON, KRTRCUnitGroupDialog::kOkId);
    event.SetEventObject(dialog->FindWindow(KRTRCUnitGroupDialog::kOkId));
    dialog->FindWindow(KRTRCUnitGroupDialog::kOkId)->GetEventHandler()->ProcessEvent(event);
  });
  // OK ends as Cancel in this case.
  EXPECT_EQ(ended, wxID_CANCEL);
  // The last dialog seen is a message box, with the text below.
  ASSERT_TRUE(boxes.Last().isMessageBox);
  EXPECT_EQ(boxes.Last().message,
            "The connection to the service was lost\nwhile the group was being edited:\nnothing was changed.");
  EXPECT_EQ(boxes.Count(), 2u);  // the editor and the message
  // The rename never reached the model's group.
  EXPECT_EQ(Record(group), before);
}

// Every control of the Main and the Special page changed, then the dialog
// left without OK: the model's own group is what it was, byte for byte.
TEST_F(UnitGroupDialogTest, LeavingWithoutOkKeepsTheEditedGroup) {
  KRTUnitGroup* group = AddGroup(0);
  const std::vector<uint8_t> before = Record(group);
  // Three ways of leaving without OK: the Cancel button, Escape, and closing the window.
  const std::vector<std::function<void()>> ways = {
      [this] {
        wxCommandEvent event(wxEVT_BUTTON, KRTRCUnitGroupDialog::kCancelId);
        event.SetEventObject(dialog->FindWindow(KRTRCUnitGroupDialog::kCancelId));
        dialog->FindWindow(KRTRCUnitGroupDialog::kCancelId)->GetEventHandler()->ProcessEvent(event);
      },
      [this] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        dialog->GetEventHandler()->ProcessEvent(key);
      },
      [this] { dialog->Close(); },
  };
  for (const auto& leave : ways) {
    // Each way starts from a fresh dialog on the unchanged group, then changes every control in
    // turn.
    Open(group);
    Pick(kIdSimulationMode, 1);
    Pick(kIdNetworkProtocol, 1);
    Type(kIdGroupName, "renamed");
    Type(kIdSimulatedUnits, "77");
    Pick(kIdNetworkInterface, 1);
    Pick(kIdMacCache, 1);
    Type(kIdMacCacheTimeout, "9");
    Type(kIdFirstMac, "02:00:00:00:00:99");
    Type(kIdFirstIPv4, "10.9.9.9");
    Type(kIdFirstIPv6, "2000::99");
    Type(kIdSubnetMask, "8");
    Type(kIdNetworkPrefix, "48");
    Click(kIdGateway, true);
    Type(kIdGatewayIPv4, "10.9.9.1");
    Type(kIdGatewayIPv6, "2000::1");
    Pick(kIdDscp, 3);
    Pick(kIdDscpAf, 4);
    Pick(kIdDscpCs, 2);
    Type(kIdDscpCustom, "3F");
    Type(kIdTtl, "9");
    Type(kIdRequestTimeout, "99");
    Click(kIdVlanTagging, true);
    Pick(kIdVlanPriority, 5);
    Pick(kIdVlanDropEligible, 1);
    Type(kIdVlanId, "99");
    Click(kIdVlanIgnoreUntagged, true);
    Click(kIdFailureSimulation, true);
    // The same value goes to both ends of TBF and of TTR.
    for (int id : {kIdTbfFrom, kIdTbfTo, kIdTtrFrom, kIdTtrTo}) Type(id, "7");
    Click(kIdDateSimulation, true);
    // The date picker has no Type or Pick helper, so its value is set on the control itself.
    Control<wxDatePickerCtrl>(kIdSimulatedDate).SetValue(wxDateTime(1, wxDateTime::Mar, 2030));
    Type(kIdSimulatedHours, "3");
    Type(kIdSimulatedMinutes, "4");
    Pick(kIdLeapSecond, 2);
    // Each way must end as Cancel and leave the record byte for byte as before.
    EXPECT_EQ(RunWith(*dialog, leave), wxID_CANCEL);
    EXPECT_EQ(Record(group), before);
    // Destroyed so the next Open starts again from the model's group.
    dialog->Destroy();
  }
}

}  // namespace
