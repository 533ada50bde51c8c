// The Special page: VLAN tagging, failure simulation and date/time
// simulation, each block enabled by its own check box.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/PageRowBuilder.h"
#include "editor/SpecialPageRules.h"
#include "editor/StoredChoice.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"

namespace {

// Builds and loads the Special page, which has three blocks: VLAN tagging, failure simulation and
// date/time simulation. Each block's labels and controls are gathered in a vector, and one Apply
// method enables or disables that vector from its check box. The check boxes themselves stay out
// of the vectors, so they can always be toggled. LoadSpecialPage shares the group's three
// parameter objects and then fills each block, calling its Apply method right after setting the
// check box. Decimal formats the unsigned values put into the text fields.
wxString Decimal(uint32_t value) { return wxString::Format("%u", value); }

// The parameter objects of a group, each with a reference of its own: the
// link may replace them while the page reads them.
struct SimParams {
  KRTRef<KRTVLANSimParams> vlan;
  KRTRef<KRTFailSimParams> failure;
  KRTRef<KRTDateSimParams> date;
};
// All three references are taken under one hold of the group's lock. They keep the objects alive
// after the lock is released.
SimParams ShareSimParams(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  return {KRTRef<KRTVLANSimParams>::Share(group.GetVLANSimParams()),
          KRTRef<KRTFailSimParams>::Share(group.GetFailSimParams()),
          KRTRef<KRTDateSimParams>::Share(group.GetDateSimParams())};
}

}  // namespace

void KRTRCUnitGroupDialog::CreateSpecialPage(PageRowBuilder& rows) {
  SpecialPage& page = specialPage;
  wxBoxSizer* row = rows.Row();
  page.vlanTagging = rows.CheckBox(row, kIdVlanTagging, "VLAN Tagging");
  page.reset = rows.ResetButton(row);
  page.reset->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadSpecialPage, this);
  row = rows.Row();
  // Each label and control pushed here is enabled or disabled together by ApplyVlanTagging.
  page.vlanBlock.push_back(rows.Label(row, "Priority (PCP):"));
  page.priority = rows.Choice(row, kIdVlanPriority,
                              {"0: Background", "1: Best Effort", "2: Excellent Effort", "3: Critical Applications",
                               "4: Video", "5: Voice", "6: Internetwork Control", "7: Network Control"});
  page.vlanBlock.push_back(page.priority);
  row = rows.Row();
  page.vlanBlock.push_back(rows.Label(row, "Drop Eligible:"));
  // Item 0 or 1 matches the value LoadSpecialPage selects from GetDropEligible.
  page.dropEligible = rows.Choice(row, kIdVlanDropEligible, {"0", "1"});
  page.vlanBlock.push_back(page.dropEligible);
  row = rows.Row();
  page.vlanBlock.push_back(rows.Label(row, "ID:"));
  page.vlanId = rows.Text(row, kIdVlanId);
  page.vlanBlock.push_back(page.vlanId);
  row = rows.Row();
  // This box shows GetCheckVlanIdsStrictly from the VLAN parameters.
  page.ignoreUntagged = rows.CheckBox(row, kIdVlanIgnoreUntagged, "Ignore Untagged Packets");
  page.vlanBlock.push_back(page.ignoreUntagged);
  rows.Separator();

  row = rows.Row();
  page.failureSimulation = rows.CheckBox(row, kIdFailureSimulation, "Failure Simulation");
  // "<label> [from] to [to] sec", every window of it in the failure block.
  const wxSize narrow(92, 27);
  // The field pointers are taken by reference, so each call stores the new text controls straight
  // into the page's tbf and ttr members.
  auto rangeRow = [&](const char* label, int fromId, wxTextCtrl*& from, int toId, wxTextCtrl*& to) {
    wxBoxSizer* range = rows.Row();
    page.failureBlock.push_back(rows.Label(range, label));
    from = rows.Text(range, fromId, narrow);
    page.failureBlock.push_back(from);
    page.failureBlock.push_back(rows.Unit(range, "to", 10));
    to = rows.Text(range, toId, narrow);
    page.failureBlock.push_back(to);
    page.failureBlock.push_back(rows.Unit(range, "sec"));
  };
  rangeRow("Time Between Failures (TBF):", kIdTbfFrom, page.tbfFrom, kIdTbfTo, page.tbfTo);
  rangeRow("Time To Recover (TTR):", kIdTtrFrom, page.ttrFrom, kIdTtrTo, page.ttrTo);
  rows.Separator();

  row = rows.Row();
  page.dateSimulation = rows.CheckBox(row, kIdDateSimulation, "Date/Time Simulation");
  row = rows.Row();
  page.dateBlock.push_back(rows.Label(row, "Simulated Date:"));
  // The picker is made by hand, not through rows. wxDP_ALLOWNONE lets it hold no date, which
  // LoadSpecialPage uses when the start has no day to show.
  page.simulatedDate = new wxDatePickerCtrl(rows.Panel(), kIdSimulatedDate, wxDefaultDateTime, wxDefaultPosition,
                                            wxSize(200, 27), wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
  page.simulatedDate->SetForegroundColour(LookFrameBlue());
  // Only dates in this range can be picked.
  page.simulatedDate->SetRange(wxDateTime(1, wxDateTime::Jan, 1970), wxDateTime(31, wxDateTime::Dec, 2105));
  // Added to the row by hand because the builder did not create it.
  row->Add(page.simulatedDate, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  page.dateBlock.push_back(page.simulatedDate);
  row = rows.Row();
  page.dateBlock.push_back(rows.Label(row, "Simulated Time:"));
  page.hours = rows.Text(row, kIdSimulatedHours, narrow);
  page.dateBlock.push_back(page.hours);
  page.dateBlock.push_back(rows.Unit(row, " :", 10));
  page.minutes = rows.Text(row, kIdSimulatedMinutes, narrow);
  page.dateBlock.push_back(page.minutes);
  row = rows.Row();
  page.dateBlock.push_back(rows.Label(row, "Leap Second:"));
  page.leapSecond = rows.Choice(row, kIdLeapSecond, {"None", "+1", "-1"});
  page.dateBlock.push_back(page.leapSecond);

  // All three simulations start off.
  ApplyVlanTagging();
  ApplyFailureSimulation();
  ApplyDateSimulation();
}

void KRTRCUnitGroupDialog::LoadSpecialPage(wxMouseEvent& event) {
  LoadScope load(*this);
  SpecialPage& page = specialPage;
  const SimParams params = ShareSimParams(*workingGroup);

  page.vlanTagging->SetValue(params.vlan->GetActive());
  // wxCheckBox::SetValue sends no check event, so the block's enable state is applied here by hand
  // after each box is set.
  ApplyVlanTagging();
  SelectItem(*page.priority, PcpItem(params.vlan->GetPriority()));
  SelectItem(*page.dropEligible, params.vlan->GetDropEligible() ? 1 : 0);
  SetStoredText(*page.vlanId, Decimal(params.vlan->GetVlanId()));
  page.ignoreUntagged->SetValue(params.vlan->GetCheckVlanIdsStrictly());

  page.failureSimulation->SetValue(params.failure->GetActive());
  ApplyFailureSimulation();
  // Each value is converted to uint32_t to match Decimal's %u.
  SetStoredText(*page.tbfFrom, Decimal(uint32_t(params.failure->GetTbfFrom())));
  SetStoredText(*page.tbfTo, Decimal(uint32_t(params.failure->GetTbfTo())));
  SetStoredText(*page.ttrFrom, Decimal(uint32_t(params.failure->GetTtrFrom())));
  SetStoredText(*page.ttrTo, Decimal(uint32_t(params.failure->GetTtrTo())));

  page.dateSimulation->SetValue(params.date->GetActive());
  ApplyDateSimulation();
  // The picker shows a calendar date of its own: the UTC date goes in as it
  // reads, whatever the machine's time zone.
  const UtcStart start = SplitUtcStart(params.date->GetSimulatedDateTime());
  // wxDateTime::Month counts from 0, so the 1-based month is lowered by one; month 3 becomes
  // wxDateTime::Mar. With no day to show, the picker is set to no date.
  page.simulatedDate->SetValue(start.dayInPicker ? wxDateTime(wxDateTime::wxDateTime_t(start.day),
                                                              wxDateTime::Month(start.month - 1), start.year)
                                                 : wxInvalidDateTime);
  // Hours and minutes are filled even when the picker shows no date.
  SetStoredText(*page.hours, Decimal(uint32_t(start.hour)));
  SetStoredText(*page.minutes, Decimal(uint32_t(start.minute)));
  // The stored indicator is looked up in kLeapSecondItems instead of being used directly as an
  // item index.
  SelectItem(*page.leapSecond, StoredChoiceItem(params.date->GetLeapSecondIndicator(), kLeapSecondItems));
  event.Skip();
}

void KRTRCUnitGroupDialog::ApplyVlanTagging() {
  EnableBlock(specialPage.vlanBlock, specialPage.vlanTagging->GetValue());
}

void KRTRCUnitGroupDialog::ApplyFailureSimulation() {
  EnableBlock(specialPage.failureBlock, specialPage.failureSimulation->GetValue());
}

void KRTRCUnitGroupDialog::ApplyDateSimulation() {
  EnableBlock(specialPage.dateBlock, specialPage.dateSimulation->GetValue());
}

// Runs when the VLAN check box is toggled. The check-box handlers only re-apply their block's
// enable state and pass the event on.
void KRTRCUnitGroupDialog::OnVlanTaggingCheck(wxCommandEvent& event) {
  ApplyVlanTagging();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnFailureSimulationCheck(wxCommandEvent& event) {
  ApplyFailureSimulation();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnDateSimulationCheck(wxCommandEvent& event) {
  ApplyDateSimulation();
  event.Skip();
}
