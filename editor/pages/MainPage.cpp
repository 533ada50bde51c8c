/*
 * Builds the Main page of the unit-group editor, fills it from the working group and reads it back
 * into a MainForm. The simulation-mode choice decides which other pages show and which protocols
 * are offered. The protocol choice then decides which address rows, IP fields and DSCP parts show,
 * and tells the built NTP and unicast pages. Key-up handlers filter each field and recompute the
 * last MAC, the IP ranges and the gateway proposals. Interface items map to the service's
 * interface indices through interfaceIndices, which is filled once at build time. Read passes each
 * choice's stored value, so a value the choice cannot show can be named.
 */
#include "editor/pages/MainPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/FieldFilter.h"
#include "common/ModelText.h"
#include "editor/AddressRanges.h"
#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/MainPageRules.h"
#include "editor/PageRowBuilder.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/UnitGroupFieldTable.h"
#include "editor/UnitGroupForm.h"
#include "editor/pages/NtpPage.h"
#include "editor/pages/PtpPage.h"
#include "editor/pages/PtpUlbPage.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

using Fit = PageRowBuilder::Fit;

// Proposals for a group that has no address of that family.
constexpr const char* kGatewayIPv4Default = "172.26.255.254";
constexpr const char* kGatewayIPv6Default = "2000::ffff:ffff:ffff:fffe";

// Unit 0's addresses, read under the group's lock: the link may change the
// model's own group while the editor is open. Addresses that are read back on
// OK take their numeric text.
struct FirstUnitTexts {
  std::string mac;
  std::string ip;
};
FirstUnitTexts ReadFirstUnit(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  const KRTUnit* unit = group.GetUnit(0);
  // A group without units gives two empty texts.
  if (!unit) return {};
  return {unit->GetMacAddress()->ToString(), unit->GetIPAddress()->ToString(true)};
}

}  // namespace

void MainPage::Build(PageRowBuilder& rows) {
  wxBoxSizer* row = rows.Row();
  rows.Label(row, kSimulationModeLabel);
  simulationMode = rows.Choice(row, kIdSimulationMode, {"NTP", "PTP"});
  // Only the mode and protocol choices, the Gateway box and the DSCP class get change handlers;
  // the text fields update through key-up handlers.
  simulationMode->Bind(wxEVT_CHOICE, &MainPage::OnSimulationModeChoice, this);
  // The Reset image reloads the whole page from the working group.
  BindReset(*rows.ResetButton(row));

  row = rows.Row();
  rows.Label(row, "Group Name:");
  groupName = rows.Text(row, kIdGroupName);
  row = rows.Row();
  rows.Label(row, kSimulatedUnitsLabel);
  simulatedUnits = rows.Text(row, kIdSimulatedUnits);
  row = rows.Row();
  rows.Label(row, kNetworkInterfaceLabel);
  networkInterface = rows.Choice(row, kIdNetworkInterface, {});
  row = rows.Row();
  rows.Label(row, kMacCacheLabel);
  macCache = rows.Choice(row, kIdMacCache, {"Per Unit", "Per Group"});
  row = rows.Row();
  rows.Label(row, kMacCacheTimeoutLabel);
  macCacheTimeout = rows.Text(row, kIdMacCacheTimeout);
  rows.Unit(row, "sec");
  row = rows.Row();
  rows.Label(row, kNetworkProtocolLabel);
  networkProtocol = rows.Choice(row, kIdNetworkProtocol, {"IPv4", "IPv6"});
  networkProtocol->Bind(wxEVT_CHOICE, &MainPage::OnNetworkProtocolChoice, this);
  row = rows.Row();
  rows.Label(row, kFirstMacLabel);
  firstMac = rows.Text(row, kIdFirstMac);
  row = rows.Row();
  rows.Label(row, "Last MAC Address:");
  rows.Strut(row, 3);
  // The last MAC, like the other display fields, is derived: the range helpers write it, and Read
  // never reads it.
  lastMac = rows.Display(row, kIdLastMac, 17);

  // The rows kept as members are the ones ApplyNetworkProtocol shows or hides by protocol.
  firstIpRow = rows.Row();
  rows.Label(firstIpRow, kFirstIpLabel);
  wxBoxSizer* column = rows.Column(firstIpRow);
  // Each IP row holds an IPv4 and an IPv6 control in one column; only one of the pair shows at a
  // time.
  firstIPv4 = rows.ColumnText(column, kIdFirstIPv4, Fit::Stretch);
  firstIPv6 = rows.ColumnText(column, kIdFirstIPv6, Fit::Stretch);
  lastIpRow = rows.Row();
  rows.Label(lastIpRow, kLastIpLabel);
  rows.Strut(lastIpRow, 3);
  column = rows.Column(lastIpRow);
  lastIPv4 = rows.ColumnDisplay(column, kIdLastIPv4, 15);
  lastIPv6 = rows.ColumnDisplay(column, kIdLastIPv6, 37);
  subnetMaskRow = rows.Row();
  rows.Label(subnetMaskRow, kSubnetMaskLabel);
  subnetMask = rows.Text(subnetMaskRow, kIdSubnetMask);
  rows.Unit(subnetMaskRow, "bits");
  networkPrefixRow = rows.Row();
  rows.Label(networkPrefixRow, kNetworkPrefixLabel);
  networkPrefix = rows.Text(networkPrefixRow, kIdNetworkPrefix);
  rows.Unit(networkPrefixRow, "bits");
  networkIpRow = rows.Row();
  rows.Label(networkIpRow, kNetworkIpLabel);
  rows.Strut(networkIpRow, 3);
  column = rows.Column(networkIpRow);
  networkIPv4 = rows.ColumnDisplay(column, kIdNetworkIPv4, 15);
  networkIPv6 = rows.ColumnDisplay(column, kIdNetworkIPv6, 37);
  broadcastRow = rows.Row();
  rows.Label(broadcastRow, kBroadcastLabel);
  rows.Strut(broadcastRow, 3);
  broadcast = rows.Display(broadcastRow, kIdBroadcast, 15);

  gatewayRow = rows.Row();
  gateway = rows.CheckBox(gatewayRow, kIdGateway, "Gateway");
  gateway->Bind(wxEVT_CHECKBOX, &MainPage::OnGatewayCheck, this);
  gatewayIpRow = rows.Row();
  gatewayLabel = rows.Label(gatewayIpRow, kGatewayLabel);
  column = rows.Column(gatewayIpRow);
  gatewayIPv4 = rows.ColumnText(column, kIdGatewayIPv4, Fit::Centre);
  gatewayIPv6 = rows.ColumnText(column, kIdGatewayIPv6, Fit::Centre);

  dscpRow = rows.Row();
  rows.Label(dscpRow, kDscpLabel);
  column = rows.Column(dscpRow);
  // The item order matters: the selection index is compared with kDscpAssured, kDscpClassSelector
  // and kDscpCustom in LoadDscp and DscpOfForm.
  dscp = rows.ColumnChoice(column, kIdDscp,
                           {"Default PHB (0x00)", "Expedited Forw. PHB (0x2E)", "Voice Admit PHB (0x2C)",
                            "Assured Forw. PHB", "Class Selector PHB", "Custom PHB"});
  dscp->Bind(wxEVT_CHOICE, &MainPage::OnDscpChoice, this);
  dscpAf =
      rows.ColumnChoice(column, kIdDscpAf,
                        {"AF11 (0x0A)", "AF12 (0x0C)", "AF13 (0x0E)", "AF21 (0x12)", "AF22 (0x14)", "AF23 (0x16)",
                         "AF31 (0x1A)", "AF32 (0x1C)", "AF33 (0x1E)", "AF41 (0x22)", "AF42 (0x24)", "AF43 (0x26)"});
  dscpCs = rows.ColumnChoice(
      column, kIdDscpCs,
      {"CS0 (0x00)", "CS1 (0x08)", "CS2 (0x10)", "CS3 (0x18)", "CS4 (0x20)", "CS5 (0x28)", "CS6 (0x30)", "CS7 (0x38)"});
  dscpCustom = rows.ColumnText(column, kIdDscpCustom, Fit::Stretch);
  ttlRow = rows.Row();
  rows.Label(ttlRow, kTtlLabel);
  ttl = rows.Text(ttlRow, kIdTtl);
  row = rows.Row();
  rows.Label(row, kRequestTimeoutLabel);
  requestTimeout = rows.Text(row, kIdRequestTimeout);
  rows.Unit(row, "ms");

  // The IPv4 fields and the DSCP class stand first; the rules show the rest.
  for (wxWindow* hidden :
       std::initializer_list<wxWindow*>{firstIPv6, lastIPv6, networkIPv6, gatewayIPv6, dscpAf, dscpCs, dscpCustom})
    hidden->Hide();
  // Filled last, once the choice exists; interfaceIndices grows in step with its items.
  FillInterfaceChoice();
}

// The service's interfaces as they are when the dialog opens, in the
// service's order.
void MainPage::FillInterfaceChoice() {
  KRTRef<KRTDaemon> daemon = host.Service();
  // Without a service, the choice stays empty and no interface can be selected.
  if (!daemon) return;
  wxArrayString entries;
  {
    KRTLock hold(daemon.get());
    for (size_t i = 0; i < daemon->GetInterfaceCount(); ++i) {
      const KRTNetIf* netIf = daemon->GetInterface(i);
      entries.Add(ToDisplayText(InterfaceEntryText(netIf->GetName(), netIf->GetDescription())));
      // Item i of the choice maps to interfaceIndices[i], the service's own index for that
      // interface, which InterfaceIndexAt reads back.
      interfaceIndices.push_back(netIf->GetIndex());
    }
  }
  networkInterface->Append(entries);
}

void MainPage::Load() {
  LoadScope load(host);
  if (KRTRef<KRTDaemon> daemon = host.Service()) LoadValues(*daemon);
}

void MainPage::LoadValues(const KRTDaemon& daemon) {
  const KRTUnitGroup& group = host.WorkingGroup();
  // The mode goes first, because ApplySimulationMode rebuilds the protocol choice and selects the
  // stored protocol, which the address rows below depend on.
  SelectItem(*simulationMode, StoredChoiceItem(group.GetKind(), kSimulationModeItems));
  ApplySimulationMode(ProtocolPick::StoredOnly);

  SetStoredText(*groupName, ToDisplayText(group.GetName()));
  SetStoredText(*simulatedUnits, DecimalText(group.GetUnitCount()));
  SelectItem(*networkInterface, InterfaceItem(interfaceIndices, group.GetInterfaceIndex()));
  SelectItem(*macCache, StoredChoiceItem(group.GetMacCachePerGroup(), 2));
  SetStoredText(*macCacheTimeout, DecimalText(group.GetMacCacheTimeout()));

  const FirstUnitTexts first = ReadFirstUnit(group);
  const int32_t protocol = group.GetNetworkProtocol();
  SetStoredText(*firstMac, first.mac);
  ShowMacRange();
  // The family not in use shows the service's default address, so a switch of protocol starts from
  // it; mask 16 and prefix 64 below play the same part.
  SetStoredText(*firstIPv4, protocol == kKRTProtoIPv4 ? first.ip : daemon.GetDefaultIPv4Address()->ToString(true));
  ShowIPv4Range();
  SetStoredText(*firstIPv6, protocol == kKRTProtoIPv6 ? first.ip : daemon.GetDefaultIPv6Address()->ToString(true));
  ShowIPv6Range();
  const uint8_t prefixLength = group.GetPrefixLength();
  SetStoredText(*subnetMask, protocol == kKRTProtoIPv4 ? DecimalText(prefixLength) : wxString("16"));
  SetStoredText(*networkPrefix, protocol == kKRTProtoIPv6 ? DecimalText(prefixLength) : wxString("64"));

  const KRTNetAddr* storedGateway = group.GetGateway();
  // A zero gateway means none, the form that SaveNetworkSettings stores when the box is cleared.
  const bool hasGateway = !storedGateway->IsZero();
  // The box is set before the texts, so ApplyGateway enables the gateway fields to match it.
  gateway->SetValue(hasGateway);
  ApplyGateway();
  const std::string gatewayText = storedGateway->ToString(true);
  SetStoredText(*gatewayIPv4, protocol == kKRTProtoIPv4 && hasGateway ? gatewayText : kGatewayIPv4Default);
  SetStoredText(*gatewayIPv6, protocol == kKRTProtoIPv6 && hasGateway ? gatewayText : kGatewayIPv6Default);
  // With the Gateway box off the proposals replace the fixed addresses.
  ShowIPv4Range();
  ShowIPv6Range();

  LoadDscp();
  SetStoredText(*ttl, DecimalText(group.GetTTL()));
  SetStoredText(*requestTimeout, DecimalText(group.GetRequestTimeout()));
}

void MainPage::LoadDscp() {
  const KRTUnitGroup& group = host.WorkingGroup();
  const DscpView view = ViewDscp(group.GetDSCPClass(), group.GetDSCP());
  SelectItem(*dscp, view.classItem);
  // Runs after the class is selected and before the AF and CS picks, since it sets an empty AF or
  // CS choice to item 0.
  ApplyDscp();
  // The class's own choice shows the stored value, or no item for one
  // outside its table.
  if (view.classItem == kDscpAssured) SelectItem(*dscpAf, view.afItem);
  if (view.classItem == kDscpClassSelector) SelectItem(*dscpCs, view.csItem);
  if (view.customText) SetFieldText(*dscpCustom, *view.customText);
}

// The simulation mode decides between the NTP and the PTP pages and which
// protocols are offered; the protocol always returns to the stored one.
void MainPage::ApplySimulationMode(ProtocolPick pick) {
  const int mode = simulationMode->GetSelection();
  wxChoice& protocols = *networkProtocol;
  // The two IP protocols stay in place; only IEEE 802.3 comes and goes.
  const unsigned wanted = unsigned(ProtocolItemCount(mode));
  // A choice with fewer than two items is refilled with both IP protocols. Items past wanted are
  // then removed, and at most one, IEEE 802.3, is appended: going from 2 items to wanted 3 appends
  // it, and going from 3 to wanted 2 deletes it.
  if (protocols.GetCount() < 2) {
    protocols.Clear();
    protocols.Append(wxGetTranslation("IPv4"));
    protocols.Append(wxGetTranslation("IPv6"));
  }
  while (protocols.GetCount() > wanted) protocols.Delete(protocols.GetCount() - 1);
  if (protocols.GetCount() < wanted) protocols.Append(wxGetTranslation("IEEE 802.3"));
  // All the mode pages hide first; only the NTP or the PTP page is shown again, and none when no
  // mode is selected.
  for (UnitGroupDialogPage page :
       {kPageNTP, kPagePTP, kPagePTPQuality, kPagePTPSecurity, kPagePTPSMPTE, kPagePTPC37238, kPagePTPULB})
    host.HidePage(page);
  if (mode == int(SimulationMode::NTP)) host.ShowPage(kPageNTP);
  if (mode == int(SimulationMode::PTP)) {
    host.ShowPage(kPagePTP);
    // Back in PTP mode the security box decides again.
    if (ptp.IsBuilt()) ptp.RunSecurityRule();
  }
  const int32_t stored = host.WorkingGroup().GetNetworkProtocol();
  const int items = int(protocols.GetCount());
  SelectItem(protocols,
             pick == ProtocolPick::StoredOnly ? StoredProtocolItem(stored, items) : ProtocolItem(stored, items));
  // The rows follow the selection just made.
  ApplyNetworkProtocol();
}

void MainPage::ApplyNetworkProtocol() {
  // With no selection the rows stay as they are, but the PTP rule and the layout still run.
  if (const std::optional<ProtocolRows> rows = RowsForProtocol(networkProtocol->GetSelection())) {
    const bool v6 = rows->ipv6Fields;
    // These rows share one show state, the ipRows flag of RowsForProtocol.
    for (wxSizer* row : {firstIpRow, lastIpRow, networkIpRow, gatewayRow, gatewayIpRow, dscpRow, ttlRow})
      row->ShowItems(rows->ipRows);
    subnetMaskRow->ShowItems(rows->subnetMask);
    networkPrefixRow->ShowItems(rows->networkPrefix);
    broadcastRow->ShowItems(rows->broadcast);
    if (rows->ipRows) {
      for (auto [ipv4, ipv6] : {std::pair<wxWindow*, wxWindow*>{firstIPv4, firstIPv6},
                                {lastIPv4, lastIPv6},
                                {networkIPv4, networkIPv6},
                                {gatewayIPv4, gatewayIPv6}}) {
        ipv4->Show(!v6);
        ipv6->Show(v6);
      }
      // ShowItems shows every control in a row, so the gateway's enable state and the DSCP parts
      // must be set again after it.
      ApplyGateway();
      ApplyDscp();
    }
    ShowProtocolOnOtherPages();
  }
  // A PTP page not built yet runs its rules when it is built and loaded.
  if (simulationMode->GetSelection() == int(SimulationMode::PTP) && ptp.IsBuilt()) ptp.RunClockTypeRule();
  host.LayOutPage(kPageMain);
}

void MainPage::ShowProtocolOnOtherPages() {
  const std::optional<ProtocolRows> rows = RowsForProtocol(NetworkProtocolItem());
  if (!rows) return;
  // Only the pages already built are told.
  if (ntp.IsBuilt()) ntp.ShowServerField(rows->ntpServer);
  if (ulb.IsBuilt()) ulb.RefreshList();
}

void MainPage::ApplyGateway() {
  const bool enable = gateway->GetValue();
  for (wxWindow* window :
       {static_cast<wxWindow*>(gatewayLabel), static_cast<wxWindow*>(gatewayIPv4), static_cast<wxWindow*>(gatewayIPv6)})
    window->Enable(enable);
}

void MainPage::ApplyDscp() {
  // A class the choice cannot show has no field of its own: the row's
  // showing must not bring back all three.
  const DscpFields fields = DscpFieldsFor(dscp->GetSelection());
  // A hidden DSCP row (IEEE 802.3) stays hidden as a whole.
  const bool rowShown = dscp->IsShown();
  dscpAf->Show(rowShown && fields.af);
  // A shown AF or CS choice never stays without a selection: item 0 is picked, for example AF11
  // for a newly chosen Assured class.
  if (fields.af && dscpAf->GetSelection() == wxNOT_FOUND) dscpAf->SetSelection(0);
  dscpCs->Show(rowShown && fields.cs);
  if (fields.cs && dscpCs->GetSelection() == wxNOT_FOUND) dscpCs->SetSelection(0);
  dscpCustom->Show(rowShown && fields.custom);
  // ChangeValue fills in "00" without sending a text event.
  if (fields.custom && dscpCustom->IsEmpty()) dscpCustom->ChangeValue("00");
  host.LayOutPage(kPageMain);
}

void MainPage::ShowMacRange() {
  // A first MAC or unit count that gives no result leaves the last MAC showing its previous text.
  if (const auto last = LastMacText(FieldText(*firstMac), FieldText(*simulatedUnits))) SetFieldText(*lastMac, *last);
}

void MainPage::ShowIPv4Range() {
  // Works from the first address, the unit count and the mask; when IPv4Range gives none, every
  // display keeps its text.
  const auto range = IPv4Range(FieldText(*firstIPv4), FieldText(*simulatedUnits), FieldText(*subnetMask));
  if (!range) return;
  SetFieldText(*lastIPv4, range->last);
  SetFieldText(*networkIPv4, range->network);
  SetFieldText(*broadcast, range->broadcast);
  // The proposal overwrites the gateway text only while the box is off; a checked box keeps the
  // user's address.
  if (!gateway->GetValue()) SetFieldText(*gatewayIPv4, range->gatewayProposal);
}

void MainPage::ShowIPv6Range() {
  const auto range = IPv6Range(FieldText(*firstIPv6), FieldText(*simulatedUnits), FieldText(*networkPrefix));
  if (!range) return;
  SetFieldText(*lastIPv6, range->last);
  SetFieldText(*networkIPv6, range->network);
  if (!gateway->GetValue()) SetFieldText(*gatewayIPv6, range->gatewayProposal);
}

// Gives wxNOT_FOUND before the page is built, when the choice does not exist yet.
int MainPage::SimulationModeItem() const { return simulationMode ? simulationMode->GetSelection() : wxNOT_FOUND; }

int MainPage::NetworkProtocolItem() const { return networkProtocol ? networkProtocol->GetSelection() : wxNOT_FOUND; }

void MainPage::SelectNetworkProtocol(int item) {
  // Called from other pages; it selects and applies as a user's choice would, but inside
  // LoadScope.
  LoadScope load(host);
  SelectItem(*networkProtocol, item);
  ApplyNetworkProtocol();
}

void MainPage::OnSimulationModeChoice(wxCommandEvent& event) {
  ApplySimulationMode(ProtocolPick::OrIPv4);
  event.Skip();
}

void MainPage::OnNetworkProtocolChoice(wxCommandEvent& event) {
  ApplyNetworkProtocol();
  event.Skip();
}

void MainPage::OnGatewayCheck(wxCommandEvent& event) {
  ApplyGateway();
  event.Skip();
}

void MainPage::OnDscpChoice(wxCommandEvent& event) {
  ApplyDscp();
  event.Skip();
}

void MainPage::UpdateMacRange(wxKeyEvent& event) {
  // The filter runs first, so the range is computed from the filtered text.
  FilterKeyUp(event, InputFilter::Mac);
  ShowMacRange();
}

void MainPage::UpdateIPv4Range(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::IPv4);
  ShowIPv4Range();
}

void MainPage::UpdateIPv6Range(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::IPv6);
  ShowIPv6Range();
}

void MainPage::OnSimulatedUnitsKey(wxKeyEvent& event) {
  // The unit count feeds all three ranges.
  FilterKeyUp(event, InputFilter::Digits);
  ShowMacRange();
  ShowIPv4Range();
  ShowIPv6Range();
}

void MainPage::OnSubnetMaskKey(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::Digits);
  ShowIPv4Range();
}

void MainPage::OnNetworkPrefixKey(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::Digits);
  ShowIPv6Range();
}

std::function<void(wxKeyEvent&)> MainPage::KeyUpHandler(int id) {
  const FilteredField* row = FindFilteredField(id);
  // A field absent from the field table gets no handler.
  if (!row) return {};
  using Handler = void (MainPage::*)(wxKeyEvent&);
  Handler handler = nullptr;
  switch (row->action) {
    case FieldKeyAction::MacRange: handler = &MainPage::UpdateMacRange; break;
    case FieldKeyAction::IPv4Range: handler = &MainPage::UpdateIPv4Range; break;
    case FieldKeyAction::IPv6Range: handler = &MainPage::UpdateIPv6Range; break;
    case FieldKeyAction::SimulatedUnits: handler = &MainPage::OnSimulatedUnitsKey; break;
    case FieldKeyAction::SubnetMask: handler = &MainPage::OnSubnetMaskKey; break;
    case FieldKeyAction::NetworkPrefix: handler = &MainPage::OnNetworkPrefixKey; break;
    case FieldKeyAction::KeyLines:
    case FieldKeyAction::Filter: return {};
  }
  // Captures this, so the handler is valid only while the page exists.
  return [this, handler](wxKeyEvent& event) { (this->*handler)(event); };
}

void MainPage::Read(MainForm& form) const {
  const KRTUnitGroup& group = host.WorkingGroup();
  // Each ReadChoice gets the stored value as text, which names that value when the choice shows no
  // item.
  form.mode = ReadChoice(*simulationMode, std::to_string(group.GetKind()));
  form.name = FieldText(*groupName);
  form.units = FieldText(*simulatedUnits);
  form.interfaceSelected = networkInterface->GetSelection() != wxNOT_FOUND;
  // With no selection, interfaceIndex is none and the stored interface's number is kept for the
  // message.
  form.interfaceIndex = InterfaceIndexAt(networkInterface->GetSelection());
  if (!form.interfaceSelected) form.storedInterface = std::to_string(group.GetInterfaceIndex());
  form.macCache = ReadChoice(*macCache, std::to_string(group.GetMacCachePerGroup()));
  form.macCacheTimeout = FieldText(*macCacheTimeout);
  form.protocol = ReadChoice(*networkProtocol, std::to_string(group.GetNetworkProtocol()));
  form.firstMac = FieldText(*firstMac);
  form.firstIPv4 = FieldText(*firstIPv4);
  form.firstIPv6 = FieldText(*firstIPv6);
  form.maskBits = FieldText(*subnetMask);
  form.prefix = FieldText(*networkPrefix);
  form.gateway = gateway->GetValue();
  form.gatewayIPv4 = FieldText(*gatewayIPv4);
  form.gatewayIPv6 = FieldText(*gatewayIPv6);
  form.dscpClass = ReadChoice(*dscp, std::to_string(group.GetDSCPClass()));
  // AF and CS are both read against the stored code point.
  const std::string dscpValue = DscpValueText(group.GetDSCP());
  form.dscpAF = ReadChoice(*dscpAf, dscpValue);
  form.dscpCS = ReadChoice(*dscpCs, dscpValue);
  form.customDscp = FieldText(*dscpCustom);
  form.ttl = FieldText(*ttl);
  form.requestTimeout = FieldText(*requestTimeout);
}

std::optional<uint32_t> MainPage::InterfaceIndexAt(int item) const {
  // wxNOT_FOUND (-1) and items past the list give none.
  if (item < 0 || size_t(item) >= interfaceIndices.size()) return std::nullopt;
  return uint32_t(interfaceIndices[size_t(item)]);
}
