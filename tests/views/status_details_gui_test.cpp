// The status details window in the real main window: opened from the page,
// refreshed by its tick, closed by the user and by the page.
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <algorithm>

#include "app/ProgramWindows.h"
#include "link/FrameHeader.h"
#include "model/KRTNTPServer.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTUnit.h"
#include "support/ConnectionTestAccess.h"
#include "support/GroupPageFixture.h"
#include "support/MessageBoxHook.h"
#include "support/StatusDetailsTestAccess.h"
#include "views/KRTRCStatusDetailsDialog.h"

namespace status_details_gui_test {
namespace {

using Commands = std::vector<std::pair<int32_t, KRTDefClass*>>;

// Fixture for the status window inside the real main window. Each test starts with one logged-in
// connection and the program's windows set as the panel's window provider. The helpers open status
// windows the way a user does and drain the connection's queued commands, so each test can check
// exactly what a step requested.
class StatusDetailsTest : public GroupPageTest {
 protected:
  void SetUp() override {
    GroupPageTest::SetUp();
    SetPanelWindowProvider(&program);
    connection = AddLoggedIn("10.0.0.1");
  }

  // The page after its first tick, with the tick's requests taken.
  KRTRCDaemonConfigPanel* ShowPage() {
    // The first tick builds page 0 and queues that page's own first requests.
    Tick();
    KRTRCDaemonConfigPanel* page = Page(0);
    // Draining here means that later command checks see only what the status windows, or the
    // test's own steps, asked for.
    TakeAll();
    return page;
  }

  // Ten units unless stated otherwise. The transmission type and clock mode together pick the
  // window's parts. The clock mode is narrowed to uint8_t, so only values 0..255 pass through
  // unchanged.
  KRTUnitGroup* AddPtpGroup(uint32_t id, int32_t transmissionType, int32_t clockMode, uint32_t units = 10) {
    KRTUnitGroup* group = AddGroup(connection, id, units);
    group->SetKind(kKRTKindPTP);
    group->GetPTPParams()->SetTransmissionType(transmissionType);
    group->GetPTPParams()->SetClockMode(uint8_t(clockMode));
    return group;
  }

  // Opens the status window of a row through the page's tool button.
  KRTRCStatusDetailsDialog* Open(KRTRCDaemonConfigPanel* page, int row) {
    Select(page, {row});
    ClickTool(page, kBtnStatusDetails);
    // Takes the newest entry of the page's status window list, so it relies on the click having
    // appended one. The cast yields null if that entry holds some other kind of window, which is
    // why callers assert on the result.
    return dynamic_cast<KRTRCStatusDetailsDialog*>(page->GetStatusWindows().back()->GetWindow());
  }

  // Pops every pending command through the test access and keeps its type and payload pointer,
  // then releases the command. The kept pointers are only compared with groups and units by
  // identity, never dereferenced.
  Commands TakeAll() {
    Commands out;
    while (KRTRemoteControlPendingCmd* command = ConnectionTestAccess::TakeNext(*connection)) {
      out.push_back({command->GetType(), command->GetPayload()});
      command->Release();
    }
    return out;
  }

  static wxString Text(const wxStaticTextBase* value) { return value->GetLabelText(); }

  // Destroy queues a top-level window on wxPendingDelete until the next idle pass. Membership
  // therefore means the window was closed, while its pointer still stays usable until ProcessIdle
  // runs.
  static bool IsDestroyed(wxWindow* window) { return wxPendingDelete.Member(window); }

  // Its address goes to the panel's window provider in SetUp, so it lives exactly as long as the
  // fixture.
  ProgramWindows program;
  // Set by SetUp. Groups are added to it and its queue of pending commands is what TakeAll drains.
  KRTRemoteConnection* connection = nullptr;
};

// Groups of 1000, 1001 and 10 units, so the 1000-unit limit is checked on both sides of the
// boundary.
TEST_F(StatusDetailsTest, BothEntryPointsServeUpToAThousandUnits) {
  AddGroup(connection, 1, 1000);
  AddGroup(connection, 2, 1001);
  AddGroup(connection, 3, 10);
  KRTRCDaemonConfigPanel* page = ShowPage();
  // Records every message box instead of showing it, so the count below tells how many groups were
  // refused.
  MessageBoxHook hook;
  Select(page, {0, 1, 2});
  ClickTool(page, kBtnStatusDetails);
  ASSERT_EQ(hook.Count(), 1u);  // once for the refused group; the others open
  EXPECT_EQ(hook.Last().title, "Stop");
  EXPECT_EQ(hook.Last().message, "Status Details are not available\nfor groups bigger than 1000 units.\n");
  EXPECT_TRUE(hook.Last().style & wxICON_ERROR);
  ASSERT_TRUE(PumpUntil([&] { return page->GetStatusWindows().size() >= 2; }));  // made in passes
  // Exactly two: the 1000-unit and 10-unit groups. The 1001-unit group got only the error box.
  ASSERT_EQ(page->GetStatusWindows().size(), 2u);
  // Entry 0 belongs to the first selected row that was served, the 1000-unit group.
  auto* thousand = dynamic_cast<KRTRCStatusDetailsDialog*>(page->GetStatusWindows()[0]->GetWindow());
  ASSERT_NE(thousand, nullptr);
  EXPECT_EQ(thousand->GetGroup()->GetUnitCount(), 1000u);
  EXPECT_TRUE(thousand->IsShown());

  // The context menu item id is kStatusDetailsMenuId plus the row. Row 1 (1001 units) is refused
  // again, making the second box. Row 0 opens a third window.
  for (int row : {1, 0}) {
    wxCommandEvent menu(wxEVT_MENU, KRTRCDaemonConfigPanel::kStatusDetailsMenuId + row);
    page->GetEventHandler()->ProcessEvent(menu);
  }
  EXPECT_EQ(hook.Count(), 2u);
  EXPECT_EQ(page->GetStatusWindows().size(), 3u);
  // The overview page has its own list of status windows, kept apart from the group page's list.
  KRTRCDaemonConfigPanel* overview = Overview();
  // The same two menu ids on the overview: row 1 gives the third refusal and row 0 opens the
  // overview's only window.
  for (int row : {1, 0}) {
    wxCommandEvent menu(wxEVT_MENU, KRTRCDaemonConfigPanel::kStatusDetailsMenuId + row);
    overview->GetEventHandler()->ProcessEvent(menu);
  }
  EXPECT_EQ(hook.Count(), 3u);
  EXPECT_EQ(overview->GetStatusWindows().size(), 1u);

  // The largest group served lists all its units.
  page->UpdateView(1);
  // All 1000 units are listed, so the limit is inclusive.
  EXPECT_EQ(StatusDetailsTestAccess::NtpChoice(*thousand)->GetCount(), 1000u);
  EXPECT_EQ(StatusDetailsTestAccess::NtpChoice(*thousand)->GetSelection(), 0);
}

TEST_F(StatusDetailsTest, NtpWindowFollowsItsUnit) {
  KRTUnitGroup* group = AddGroup(connection, 1);
  KRTRCDaemonConfigPanel* page = ShowPage();
  // A group added without a kind gets the NTP parts below.
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  ASSERT_NE(status, nullptr);
  // The title is built from the group's id.
  EXPECT_EQ(status->GetTitle(), "Group 1 Status Details");
  EXPECT_EQ(status->GetId(), KRTRCStatusDetailsDialog::kDialogId);
  EXPECT_TRUE(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kNtpPanelId)->IsShown());
  EXPECT_FALSE(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kPtpPanelId)->IsShown());
  // The units are listed before the window shows; the values wait for the tick.
  VirtualChoice* choice = StatusDetailsTestAccess::NtpChoice(*status);
  // The choice is filled at construction, one item per unit of the ten.
  ASSERT_EQ(choice->GetCount(), 10u);
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpPollingType)), "");
  // Opening a window queues no request on its own; requests wait for the tick's phases.
  EXPECT_TRUE(TakeAll().empty());

  page->UpdateView(1);  // a phase without requests
  EXPECT_TRUE(TakeAll().empty());
  EXPECT_EQ(choice->GetString(0), "172.26.16.1");
  EXPECT_EQ(choice->GetSelection(), 0);
  // Selection 0 of 10: the left arrow has nowhere to go, the right arrow can step.
  EXPECT_FALSE(StatusDetailsTestAccess::NtpLeftArrow(*status)->IsButtonEnabled());
  EXPECT_TRUE(StatusDetailsTestAccess::NtpRightArrow(*status)->IsButtonEnabled());
  // Polling type and interval come from the group's NTP parameters. Address and reference id show
  // "-" because the server has no reply yet.
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpPollingType)), "Default");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpPollingInterval)), "16s");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpAddress)), "-");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpReferenceId)), "-");

  // A reply lands in the model; the next tick shows it.
  KRTNTPServer* server = group->GetUnit(0)->GetNTPServer();
  KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseIPv4));
  server->GetAddress()->Assign(address.get());
  server->SetStratum(1);
  server->SetRefId(0x52264400);  // "R&D"
  server->SetLeapIndicator(3);
  // Phase 3 asks for nothing, yet the values are still redrawn from the model, so every tick
  // refreshes the view whatever its phase.
  page->UpdateView(3);
  // A loopback server address is shown as "localhost", the same rule the unit items use.
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpAddress)), "localhost");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpReferenceId)), "R&D");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpLeap)), "!");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpVersion)), "NTPv4");

  // An arrow moves on and asks for the new unit at once.
  wxMouseEvent up(wxEVT_LEFT_UP);
  // The arrow reacts to the button release, so a bare left-up event on its own handler is enough
  // to step.
  StatusDetailsTestAccess::NtpRightArrow(*status)->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(choice->GetSelection(), 1);
  // The step asks for the new unit at once, outside the tick's phases, and names exactly that unit
  // as payload.
  EXPECT_EQ(TakeAll(), (Commands{{kKRTMsgRequestNTPUnitDetails, group->GetUnit(1)}}));
  // Unit 1 has no reply yet, so its address shows "-" rather than unit 0's value.
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpAddress)), "-");
  EXPECT_TRUE(StatusDetailsTestAccess::NtpLeftArrow(*status)->IsButtonEnabled());
  StatusDetailsTestAccess::NtpLeftArrow(*status)->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(choice->GetSelection(), 0);
  // Stepping back also asks for the unit at once.
  EXPECT_EQ(TakeAll().size(), 1u);
}

TEST_F(StatusDetailsTest, AWindowOfAHiddenPageKeepsItsCadenceAndItsValues) {
  KRTUnitGroup* group = AddGroup(connection, 1);
  KRTRCDaemonConfigPanel* page = ShowPage();
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  // `window` is the main window provided by the base fixture.
  window->GetNotebook()->SetSelection(0);  // the Main page: the service page is hidden
  TakeAll();
  // Four ticks of the main window: the statistics once, the unit twice.
  size_t statistics = 0, unitDetails = 0;
  for (int tick = 0; tick < 4; ++tick) {
    Tick();
    for (const auto& [type, payload] : TakeAll()) {
      // Each match adds 1 from a bool. Only requests naming this group, or its unit 0, are
      // counted; the page's own requests for other things pass by.
      statistics += type == kKRTMsgRequestStatistics && payload == group;
      unitDetails += type == kKRTMsgRequestNTPUnitDetails && payload == group->GetUnit(0);
    }
  }
  EXPECT_EQ(statistics, 1u);
  EXPECT_EQ(unitDetails, 2u);
  // A reply shows on the next tick, as on a page in front.
  group->GetUnit(0)->GetNTPServer()->GetAddress()->SetIPv4(0x0A000063);
  group->GetUnit(0)->GetNTPServer()->SetStratum(3);
  Tick();
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpAddress)), "10.0.0.99");
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpStratum)), "3");
}

TEST_F(StatusDetailsTest, AUnitPickedFromTheListIsShownAtOnce) {
  AddGroup(connection, 1);
  KRTRCDaemonConfigPanel* page = ShowPage();
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  page->UpdateView(1);
  int chosen = -2;
  // The choice event propagates from the choice up to the dialog, where this handler records the
  // picked index. Skip lets the dialog's own handler still run and move the arrows.
  status->Bind(wxEVT_CHOICE, [&](wxCommandEvent& event) {
    chosen = event.GetInt();
    event.Skip();
  });
  VirtualChoice* choice = StatusDetailsTestAccess::NtpChoice(*status);
  choice->SetSelection(8);  // from code: no event
  EXPECT_EQ(chosen, -2);
  // Pick acts as a pick from the list and emits the event that SetSelection does not.
  choice->Pick(9);  // from the list
  EXPECT_EQ(chosen, 9);
  EXPECT_EQ(choice->GetSelection(), 9);
  // Index 9 is the tenth unit, hence the ".10" ending.
  EXPECT_EQ(choice->GetValue(), "172.26.16.10");
  // The last of ten units: right disabled, left enabled.
  EXPECT_FALSE(StatusDetailsTestAccess::NtpRightArrow(*status)->IsButtonEnabled());
  EXPECT_TRUE(StatusDetailsTestAccess::NtpLeftArrow(*status)->IsButtonEnabled());
}

TEST_F(StatusDetailsTest, RefillKeepsTheSelectionWhileItsUnitExists) {
  KRTUnitGroup* group = AddGroup(connection, 1);
  KRTRCDaemonConfigPanel* page = ShowPage();
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  VirtualChoice* choice = StatusDetailsTestAccess::NtpChoice(*status);
  // The first fill; the units must be listed before a selection is set.
  page->UpdateView(1);
  choice->SetSelection(5);
  // Count unchanged and rows clean, so no refill happens and selection 5 stays.
  page->UpdateView(1);
  EXPECT_EQ(choice->GetSelection(), 5);

  // An address changes: the items keep their texts until the rows are dirty.
  group->GetUnit(5)->GetIPAddress()->SetIPv4(0x0A0A0A0A);
  // Same count and clean rows again: the item keeps its old text even though the model changed.
  status->UpdateStatus(1);
  EXPECT_EQ(choice->GetString(5), "172.26.16.6");
  // Marking the rows dirty forces the next tick to rewrite every item while keeping the selection.
  connection->GetDaemon()->SetRowsDirty(1);
  page->UpdateView(1);
  EXPECT_EQ(choice->GetString(5), "10.10.10.10");
  EXPECT_EQ(choice->GetSelection(), 5);
  EXPECT_EQ(connection->GetDaemon()->GetRowsDirty(), 0);  // the page's grid cleared it, the window did not

  while (group->GetUnitCount() > 3) group->RemoveUnitAt(group->GetUnitCount() - 1);
  page->UpdateView(1);
  EXPECT_EQ(choice->GetCount(), 3u);
  EXPECT_EQ(choice->GetSelection(), 0);
  while (group->GetUnitCount() > 0) group->RemoveUnitAt(0);
  page->UpdateView(0);
  EXPECT_EQ(choice->GetCount(), 0u);
  EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Text(StatusDetailsTestAccess::NtpValue(*status, kNtpPollingType)), "-");
}

TEST_F(StatusDetailsTest, PtpRequestsFollowThePhasesWhileLoggedIn) {
  // A multicast PTP group, so phases 0 and 2 request counts and the selected unit.
  KRTUnitGroup* group = AddPtpGroup(1, 1, 1);
  KRTRCDaemonConfigPanel* page = ShowPage();
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  // Phase 0: the group's port state counts first, then the details of the selected unit 0.
  // Commands compares order too.
  status->UpdateStatus(0);
  EXPECT_EQ(TakeAll(),
            (Commands{{kKRTMsgRequestPortStateCounts, group}, {kKRTMsgRequestPTPUnitDetails, group->GetUnit(0)}}));
  status->UpdateStatus(1);
  status->UpdateStatus(3);
  EXPECT_TRUE(TakeAll().empty());
  // Phase 2 uses the selection of the moment, so now unit 4 is asked for.
  StatusDetailsTestAccess::PtpChoice(*status)->SetSelection(4);
  status->UpdateStatus(2);
  EXPECT_EQ(TakeAll(),
            (Commands{{kKRTMsgRequestPortStateCounts, group}, {kKRTMsgRequestPTPUnitDetails, group->GetUnit(4)}}));

  // A window outlives its service's login: it asks nothing meanwhile.
  connection->SetState(kKRTStateOnline);
  status->UpdateStatus(0);
  EXPECT_TRUE(TakeAll().empty());
  // Back to a logged-in state so the values below can be read.
  connection->SetState(kKRTStateConnected);

  // The last count is above INT32_MAX and must still print in full, so it is read and shown as
  // unsigned.
  const uint32_t counts[kKRTPortStateCount] = {0, 1, 2, 3, 4, 5, 6, 7, 4000000000u};
  group->SetPortStateCounts(counts);
  // The port state value shows the state of the selected unit 4, not unit 0.
  group->GetUnit(4)->SetPortState(5);
  status->UpdateStatus(3);
  EXPECT_EQ(Text(StatusDetailsTestAccess::PortStateCountValue(*status, 8)), "4000000000");
  EXPECT_EQ(Text(StatusDetailsTestAccess::PortStateCountValue(*status, 1)), "1");
  EXPECT_EQ(Text(StatusDetailsTestAccess::PortStateValue(*status)), "Master");
  // Multicast, a master itself and no master known: its own intervals.
  EXPECT_EQ(Text(StatusDetailsTestAccess::MasterValue(*status, kMasterAddress)), "-");
  EXPECT_EQ(Text(StatusDetailsTestAccess::MasterValue(*status, kMasterSyncInterval)), "1s");
}

TEST_F(StatusDetailsTest, PartsChosenOnceByTheGroupsParameters) {
  struct Case {
    int32_t kind, transmissionType, clockMode;
    bool ptp, master, slave, controlledMaster;
  };
  // The kind-1 rows follow the rule table checked without a display. Kind 7 matches no kind, so no
  // part is shown.
  const Case cases[] = {
      {1, 1, 0, true, true, false, false}, {1, 0, 0, true, false, true, false},  {1, 0, 1, true, true, false, false},
      {1, 0, 2, true, false, false, true}, {1, 0, 5, true, false, false, false}, {7, 0, 0, false, false, false, false},
  };
  KRTRCDaemonConfigPanel* page = ShowPage();
  uint32_t id = 1;
  for (const Case& c : cases) {
    KRTUnitGroup* group = AddPtpGroup(id++, c.transmissionType, c.clockMode);
    group->SetKind(c.kind);
    // Built directly rather than through the page, so it is on no list, and the CloseWindow below
    // has no list entry to remove.
    auto* status = new KRTRCStatusDetailsDialog(page, group, connection);
    EXPECT_FALSE(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kNtpPanelId)->IsShown());
    EXPECT_EQ(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kPtpPanelId)->IsShown(), c.ptp) << id;
    EXPECT_EQ(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kMasterPanelId)->IsShown(), c.master)
        << id;
    EXPECT_EQ(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kSlavePanelId)->IsShown(), c.slave)
        << id;
    EXPECT_EQ(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kControlledMasterPanelId)->IsShown(),
              c.controlledMaster)
        << id;
    // Only a controller's list gets its six columns; for the other cases the list exists but has
    // no columns.
    EXPECT_EQ(StatusDetailsTestAccess::MasterList(*status)->GetColumnCount(), c.controlledMaster ? 6 : 0) << id;
    // A later change of the parameters leaves the parts as they are.
    group->GetPTPParams()->SetTransmissionType(1);
    status->UpdateStatus(1);
    EXPECT_EQ(StatusDetailsTestAccess::Part(*status, KRTRCStatusDetailsDialog::kSlavePanelId)->IsShown(), c.slave)
        << id;
    EXPECT_TRUE(status->FindWindow(KRTRCStatusDetailsDialog::kCloseId)->IsShown());
    status->CloseWindow();  // without an owner's list
  }
  wxListItem heading;
  // One more controller group, with the next free id, used to read the column headings.
  KRTUnitGroup* controller = AddPtpGroup(id, 0, 2);
  auto* status = new KRTRCStatusDetailsDialog(page, controller, connection);
  // Without the text mask, GetColumn does not fill the heading text.
  heading.SetMask(wxLIST_MASK_TEXT);
  const char* const headings[] = {"#", "Address", "Ann. Intv.", "Quality", "Utilization", "Recomm."};
  for (int column = 0; column < 6; ++column) {
    StatusDetailsTestAccess::MasterList(*status)->GetColumn(column, heading);
    EXPECT_EQ(heading.GetText(), headings[column]);
  }
  status->CloseWindow();
}

TEST_F(StatusDetailsTest, ControlledMasterListChangesInPlace) {
  KRTUnitGroup* group = AddPtpGroup(1, 0, 2);
  KRTRCDaemonConfigPanel* page = ShowPage();
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  KRTUnit* unit = group->GetUnit(0);
  // Each master gets a valid utilization so that the percentage column is filled.
  auto addMaster = [&](const char* text, uint8_t utilization) {
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseIPv4));
    auto* master = new KRTPTPUnicastControlledMaster(address.get(), 1);
    master->SetUtilizationValid(true);
    master->SetUtilization(utilization);
    unit->AddControlledMaster(master);
  };
  for (const char* address : {"10.0.9.1", "10.0.9.2", "10.0.9.3"}) addMaster(address, 10);
  // Phase 1 asks for nothing but still fills the list from the unit's masters.
  status->UpdateStatus(1);
  wxListCtrl* list = StatusDetailsTestAccess::MasterList(*status);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(Text(StatusDetailsTestAccess::MasterCountValue(*status)), "3");
  // Column 0 numbers rows from one, so row 2 shows "3".
  EXPECT_EQ(list->GetItemText(2, 0), "3");
  EXPECT_EQ(list->GetItemText(2, 1), "10.0.9.3");
  EXPECT_EQ(list->GetItemText(1, 4), "10%, 0/0 msg/sec");
  // Column 3 (Quality) shows "-" because no quality was set.
  EXPECT_EQ(list->GetItemText(1, 3), "-");

  // The reply replaces the list; a row the user selected stays selected.
  list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  unit->ClearControlledMasters();
  addMaster("10.0.9.1", 10);
  addMaster("10.0.9.2", 55);
  // Three rows become two. The rows are rewritten in place, so row 1 keeps its selection and shows
  // the new 55%.
  status->UpdateStatus(1);
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(1, 4), "55%, 0/0 msg/sec");
  EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
  EXPECT_EQ(Text(StatusDetailsTestAccess::MasterCountValue(*status)), "2");
  // Appending a master adds a row at the end; the recommended column shows "0".
  addMaster("10.0.9.4", 0);
  status->UpdateStatus(1);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(2, 1), "10.0.9.4");
  EXPECT_EQ(list->GetItemText(2, 5), "0");
}

TEST_F(StatusDetailsTest, SlaveListFollowsTheNumberOfSlaves) {
  // Unicast with clock mode 0, which shows the unit's slaves.
  KRTUnitGroup* group = AddPtpGroup(1, 0, 0);
  KRTRCDaemonConfigPanel* page = ShowPage();
  KRTRCStatusDetailsDialog* status = Open(page, 0);
  KRTUnit* unit = group->GetUnit(0);
  // Each slave gets sync interval -1 and a sync span in microseconds.
  auto addSlave = [&](const char* text, uint64_t syncSpanUs) {
    KRTRef<KRTNetAddr> address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseIPv4));
    auto* slave = new KRTPTPUnicastSlave(address.get());
    slave->SetSyncInfo(KRTPTPIntervalInfo{-1, syncSpanUs, {}});
    unit->AddUnicastSlave(slave);
  };
  addSlave("10.0.8.1", 2500000);
  addSlave("10.0.8.2", 0);
  addSlave("10.0.8.3", 999999);
  status->UpdateStatus(1);
  krtListBox* list = StatusDetailsTestAccess::SlaveList(*status);
  ASSERT_EQ(list->GetCount(), 3u);
  // A filled list selects its first slave, and the details show that slave.
  EXPECT_EQ(list->GetSelection(), 0);
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveCountValue(*status)), "3");
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveDetailValue(*status, 0)), "10.0.8.1");
  // Interval -1 is shown as 2/s, and a span of 2500000 us is shown as 2.5 sec.
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveDetailValue(*status, 2)), "2/s (2.5 sec)");

  // SetSelection emits no event, so a listbox event with the list's id is sent to the dialog to
  // update the details.
  list->SetSelection(2);
  wxCommandEvent selected(wxEVT_LISTBOX, KRTRCStatusDetailsDialog::kSlaveListId);
  status->GetEventHandler()->ProcessEvent(selected);
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveDetailValue(*status, 0)), "10.0.8.3");
  // 999999 us is shown as 0.9 sec: the seconds are cut to one decimal, not rounded up to 1.0.
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveDetailValue(*status, 2)), "2/s (0.9 sec)");
  list->SetSelection(1);
  status->GetEventHandler()->ProcessEvent(selected);
  // A zero span shows "-".
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveDetailValue(*status, 2)), "-");

  // One slave goes away: the list is filled again and keeps index 1.
  unit->ClearUnicastSlaves();
  addSlave("10.0.8.1", 0);
  addSlave("10.0.8.3", 0);
  // The count fell from three to two, so the list is filled again. Index 1 is still inside the new
  // count, so it is kept, and it now names 10.0.8.3.
  status->UpdateStatus(1);
  ASSERT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(list->GetString(1), "10.0.8.3");
  EXPECT_EQ(list->GetSelection(), 1);
  EXPECT_EQ(Text(StatusDetailsTestAccess::SlaveDetailValue(*status, 0)), "10.0.8.3");
}

TEST_F(StatusDetailsTest, EveryWayOfClosingLeavesThePagesList) {
  KRTUnitGroup* first = AddGroup(connection, 1);
  AddGroup(connection, 2);
  KRTRCDaemonConfigPanel* page = ShowPage();
  // The baseline count of references on the group, before any window holds one.
  const int32_t groupRefs = first->GetRefCount();

  // Two windows on one group: the close box closes one, the other refreshes on.
  KRTRCStatusDetailsDialog* one = Open(page, 0);
  KRTRCStatusDetailsDialog* two = Open(page, 0);
  // Each open window holds one reference to its group.
  EXPECT_EQ(first->GetRefCount(), groupRefs + 2);
  // The close box: the window hides, is queued for destruction and leaves the page's list.
  one->Close();
  EXPECT_FALSE(one->IsShown());
  EXPECT_TRUE(IsDestroyed(one));
  EXPECT_EQ(page->GetStatusWindows(), std::vector<KeptWindow*>{two});
  // The remaining window is still refreshed by the page's tick.
  page->UpdateView(1);
  EXPECT_EQ(StatusDetailsTestAccess::NtpChoice(*two)->GetCount(), 10u);

  // The window's own close button takes the same path as the close box.
  wxCommandEvent button(wxEVT_BUTTON, KRTRCStatusDetailsDialog::kCloseId);
  two->GetEventHandler()->ProcessEvent(button);
  EXPECT_TRUE(page->GetStatusWindows().empty());
  EXPECT_TRUE(IsDestroyed(two));
  // The idle pass deletes the queued windows, and deleting them gives the group references back.
  wxTheApp->ProcessIdle();
  EXPECT_EQ(first->GetRefCount(), groupRefs);  // the windows gave their references back

  // Deleting the group closes its windows only.
  MessageBoxHook hook;
  // Confirms the delete question that the tool button asks.
  hook.Answer(wxID_YES);
  KRTRCStatusDetailsDialog* deleted = Open(page, 0);
  KRTRCStatusDetailsDialog* kept = Open(page, 1);
  Select(page, {0});
  ClickTool(page, kBtnDeleteGroups);
  // Only the window of the deleted row's group goes; the window on the other group stays on the
  // list.
  EXPECT_TRUE(IsDestroyed(deleted));
  EXPECT_EQ(page->GetStatusWindows(), std::vector<KeptWindow*>{kept});

  // The page goes when its service logs out, and its windows with it.
  Open(page, 0);
  connection->SetState(kKRTStateOnline);
  // The tick after logout removes the page.
  Tick();
  EXPECT_EQ(Page(0), nullptr);
  wxTheApp->ProcessIdle();
  // After the idle pass, no status dialog is left among the top-level windows.
  for (wxWindow* window : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<KRTRCStatusDetailsDialog*>(window), nullptr);
}

}  // namespace
}  // namespace status_details_gui_test
