/*
 * Builds the Special page's three blocks, each headed by a check box whose handler enables or
 * disables the windows collected in that block's vector. It also moves the working group's VLAN,
 * failure and date simulation parameters into the controls and back out. Load shares all three
 * parameter objects under the group's lock and fills the controls from them. Read fills a
 * SpecialForm with the controls' texts and states, taking the stored values again so that the
 * choices and the date can be weighed against them.
 */
#include "editor/pages/SpecialPage.h"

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
#include "editor/FieldLabels.h"
#include "editor/FormReading.h"
#include "editor/PageRowBuilder.h"
#include "editor/SpecialPageRules.h"
#include "editor/StoredChoice.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/UnitGroupForm.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"

namespace {

// The parameter objects of a group, each with a reference of its own: the
// link may replace them while the page reads them.
struct SimParams {
  KRTRef<KRTVLANSimParams> vlan;
  KRTRef<KRTFailSimParams> failure;
  KRTRef<KRTDateSimParams> date;
};
// The lock is held only while the three references are taken; callers read the values after it has
// been released.
SimParams ShareSimParams(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  return {KRTRef<KRTVLANSimParams>::Share(group.GetVLANSimParams()),
          KRTRef<KRTFailSimParams>::Share(group.GetFailSimParams()),
          KRTRef<KRTDateSimParams>::Share(group.GetDateSimParams())};
}

}  // namespace

void SpecialPage::Build(PageRowBuilder& rows) {
  wxBoxSizer* row = rows.Row();
  vlanTagging = rows.CheckBox(row, kIdVlanTagging, "VLAN Tagging");
  vlanTagging->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyVlanTagging();
    event.Skip();
  });
  BindReset(*rows.ResetButton(row));
  row = rows.Row();
  vlanBlock.push_back(rows.Label(row, kPriorityLabel));
  // Eight items, each led by its priority value from 0 to 7.
  priority = rows.Choice(row, kIdVlanPriority,
                         {"0: Background", "1: Best Effort", "2: Excellent Effort", "3: Critical Applications",
                          "4: Video", "5: Voice", "6: Internetwork Control", "7: Network Control"});
  vlanBlock.push_back(priority);
  row = rows.Row();
  vlanBlock.push_back(rows.Label(row, kDropEligibleLabel));
  // Item 0 stands for false and item 1 for true, as Load selects them.
  dropEligible = rows.Choice(row, kIdVlanDropEligible, {"0", "1"});
  vlanBlock.push_back(dropEligible);
  row = rows.Row();
  vlanBlock.push_back(rows.Label(row, kVlanIdLabel));
  vlanId = rows.Text(row, kIdVlanId);
  vlanBlock.push_back(vlanId);
  row = rows.Row();
  // Shows the stored GetCheckVlanIdsStrictly value, as Load sets it.
  ignoreUntagged = rows.CheckBox(row, kIdVlanIgnoreUntagged, "Ignore Untagged Packets");
  vlanBlock.push_back(ignoreUntagged);
  rows.Separator();

  row = rows.Row();
  failureSimulation = rows.CheckBox(row, kIdFailureSimulation, "Failure Simulation");
  failureSimulation->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyFailureSimulation();
    event.Skip();
  });
  // "<label> [from] to [to] sec", every window of it in the failure block.
  const wxSize narrow(92, 27);
  // Takes the builder and the block by reference and assigns both field pointers through their
  // references. Each call adds five windows to the failure block: the label, the from field, "to",
  // the to field and "sec".
  auto rangeRow = [&](const char* label, int fromId, wxTextCtrl*& from, int toId, wxTextCtrl*& to) {
    wxBoxSizer* range = rows.Row();
    failureBlock.push_back(rows.Label(range, label));
    from = rows.Text(range, fromId, narrow);
    failureBlock.push_back(from);
    failureBlock.push_back(rows.Unit(range, "to", 10));
    to = rows.Text(range, toId, narrow);
    failureBlock.push_back(to);
    failureBlock.push_back(rows.Unit(range, "sec"));
  };
  rangeRow(kTbfLabel, kIdTbfFrom, tbfFrom, kIdTbfTo, tbfTo);
  rangeRow(kTtrLabel, kIdTtrFrom, ttrFrom, kIdTtrTo, ttrTo);
  rows.Separator();

  row = rows.Row();
  dateSimulation = rows.CheckBox(row, kIdDateSimulation, "Date/Time Simulation");
  dateSimulation->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
    ApplyDateSimulation();
    event.Skip();
  });
  row = rows.Row();
  dateBlock.push_back(rows.Label(row, kSimulatedDateLabel));
  // Made by hand rather than by the row builder, so its colour and row placement are set here.
  // wxDP_ALLOWNONE lets the picker hold no date, which Load uses when the start has no picker day.
  simulatedDate = new wxDatePickerCtrl(rows.Panel(), kIdSimulatedDate, wxDefaultDateTime, wxDefaultPosition,
                                       wxSize(200, 27), wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
  simulatedDate->SetForegroundColour(LookFrameBlue());
  // Dates before 1 Jan 1970 or after 31 Dec 2105 cannot be picked.
  simulatedDate->SetRange(wxDateTime(1, wxDateTime::Jan, 1970), wxDateTime(31, wxDateTime::Dec, 2105));
  row->Add(simulatedDate, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  dateBlock.push_back(simulatedDate);
  row = rows.Row();
  dateBlock.push_back(rows.Label(row, kSimulatedTimeLabel));
  hours = rows.Text(row, kIdSimulatedHours, narrow);
  dateBlock.push_back(hours);
  dateBlock.push_back(rows.Unit(row, " :", 10));
  minutes = rows.Text(row, kIdSimulatedMinutes, narrow);
  dateBlock.push_back(minutes);
  row = rows.Row();
  dateBlock.push_back(rows.Label(row, kLeapSecondLabel));
  leapSecond = rows.Choice(row, kIdLeapSecond, {"None", "+1", "-1"});
  dateBlock.push_back(leapSecond);

  // All three simulations start off.
  ApplyVlanTagging();
  ApplyFailureSimulation();
  ApplyDateSimulation();
}

void SpecialPage::Load() {
  LoadScope load(host);
  const SimParams params = ShareSimParams(host.WorkingGroup());

  vlanTagging->SetValue(params.vlan->GetActive());
  // SetValue sends no check-box event, so each block's enables are applied by hand after its box
  // is set.
  ApplyVlanTagging();
  SelectItem(*priority, PcpItem(params.vlan->GetPriority()));
  // A true drop-eligible flag selects item 1, "1".
  SelectItem(*dropEligible, params.vlan->GetDropEligible() ? 1 : 0);
  SetStoredText(*vlanId, DecimalText(params.vlan->GetVlanId()));
  ignoreUntagged->SetValue(params.vlan->GetCheckVlanIdsStrictly());

  failureSimulation->SetValue(params.failure->GetActive());
  ApplyFailureSimulation();
  SetStoredText(*tbfFrom, DecimalText(uint32_t(params.failure->GetTbfFrom())));
  SetStoredText(*tbfTo, DecimalText(uint32_t(params.failure->GetTbfTo())));
  SetStoredText(*ttrFrom, DecimalText(uint32_t(params.failure->GetTtrFrom())));
  SetStoredText(*ttrTo, DecimalText(uint32_t(params.failure->GetTtrTo())));

  dateSimulation->SetValue(params.date->GetActive());
  ApplyDateSimulation();
  // The picker shows a calendar date of its own: the UTC date goes in as it
  // reads, whatever the machine's time zone.
  const UtcStart start = SplitUtcStart(params.date->GetSimulatedDateTime());
  // wxDateTime months count from zero: a stored March (3) becomes Month 2, and Read adds the 1
  // back.
  simulatedDate->SetValue(start.dayInPicker ? wxDateTime(wxDateTime::wxDateTime_t(start.day),
                                                         wxDateTime::Month(start.month - 1), start.year)
                                            : wxInvalidDateTime);
  SetStoredText(*hours, DecimalText(uint32_t(start.hour)));
  SetStoredText(*minutes, DecimalText(uint32_t(start.minute)));
  SelectItem(*leapSecond, StoredChoiceItem(params.date->GetLeapSecondIndicator(), kLeapSecondItems));
}

void SpecialPage::ApplyVlanTagging() { EnableBlock(vlanBlock, vlanTagging->GetValue()); }

void SpecialPage::ApplyFailureSimulation() { EnableBlock(failureBlock, failureSimulation->GetValue()); }

void SpecialPage::ApplyDateSimulation() { EnableBlock(dateBlock, dateSimulation->GetValue()); }

void SpecialPage::Read(SpecialForm& form) const {
  // The stored values are read again here, so the form carries both the user's entries and what
  // the group held when Read ran.
  const SimParams stored = ShareSimParams(host.WorkingGroup());
  form.vlan = vlanTagging->GetValue();
  // The stored priority, as decimal text, goes to ReadChoice along with the choice.
  form.priority = ReadChoice(*priority, std::to_string(stored.vlan->GetPriority()));
  form.dropEligible = ReadChoice(*dropEligible, stored.vlan->GetDropEligible() ? "1" : "0");
  form.vlanId = FieldText(*vlanId);
  form.ignoreUntagged = ignoreUntagged->GetValue();
  form.failure = failureSimulation->GetValue();
  form.tbfFrom = FieldText(*tbfFrom);
  form.tbfTo = FieldText(*tbfTo);
  form.ttrFrom = FieldText(*ttrFrom);
  form.ttrTo = FieldText(*ttrTo);
  form.date = dateSimulation->GetValue();
  // The picked calendar day, taken as a UTC day whatever the time zone.
  const wxDateTime day = simulatedDate->GetValue();
  // Cleared first so that an empty picker leaves no date; a valid day becomes UtcDaySeconds of its
  // year, its month plus one, and its day.
  form.simulatedDate = std::nullopt;
  if (day.IsValid()) form.simulatedDate = UtcDaySeconds(day.GetYear(), int(day.GetMonth()) + 1, day.GetDay());
  form.storedDate = UtcDateText(stored.date->GetSimulatedDateTime());
  form.hours = FieldText(*hours);
  form.minutes = FieldText(*minutes);
  form.leapSecond = ReadChoice(*leapSecond, std::to_string(stored.date->GetLeapSecondIndicator()));
}
