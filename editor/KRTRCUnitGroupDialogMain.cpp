// The Main page: simulation mode, name, units, interface, MAC cache, network
// protocol with the address block and its range display, gateway, DSCP, TTL
// and request timeout.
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
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/MainPageRules.h"
#include "editor/PageRowBuilder.h"
#include "editor/UnitGroupDialogIds.h"
#include "link/ConnectionAccess.h"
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
// Written into the gateway field of the family the group does not use, or into both fields when
// the stored gateway is zero. While the Gateway box is off, ShowIPv4Range and ShowIPv6Range then
// replace it with their range proposal whenever the range can be computed.
constexpr const char* kGatewayIPv6Default = "2000::ffff:ffff:ffff:fffe";

// The cast to unsigned long long matches %llu on every platform, whatever type uint64_t is; for
// example, 3600 gives "3600".
wxString Decimal(uint64_t value) { return wxString::Format("%llu", static_cast<unsigned long long>(value)); }

// Unit 0's addresses, read under the group's lock: the link may change the
// model's own group while the editor is open. Addresses that are read back on
// OK take their numeric text.
struct FirstUnitTexts {
  // Unit 0's MAC text, which is empty when the group has no unit 0.
  std::string mac;
  // Unit 0's IP text. LoadMainValues puts it only into the field of the group's stored protocol.
  std::string ip;
};
// Returns two empty texts when GetUnit(0) gives null, so an empty group loads empty MAC and IP
// fields. The lock is released on return, before any control is touched.
FirstUnitTexts ReadFirstUnit(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  const KRTUnit* unit = group.GetUnit(0);
  if (!unit) return {};
  return {unit->GetMacAddress()->ToString(), unit->GetIPAddress()->ToString(true)};
}

}  // namespace

// Builds the rows from top to bottom and keeps in the page each row that a protocol can hide.
// Every IPv4 and IPv6 pair shares one column, so ApplyNetworkProtocol can show exactly one of the
// two. The values are filled in later by LoadMainValues.
void KRTRCUnitGroupDialog::CreateMainPage(PageRowBuilder& rows) {
  MainPage& page = mainPage;
  wxBoxSizer* row = rows.Row();
  rows.Label(row, "Simulation Mode:");
  page.simulationMode = rows.Choice(row, kIdSimulationMode, {"NTP", "PTP"});
  page.reset = rows.ResetButton(row);
  // The reset reacts to the release of the left button and reloads the page from the working
  // group. LoadMainPage then skips the event on.
  page.reset->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadMainPage, this);

  row = rows.Row();
  rows.Label(row, "Group Name:");
  page.groupName = rows.Text(row, kIdGroupName);
  row = rows.Row();
  rows.Label(row, "Simulated Units:");
  page.simulatedUnits = rows.Text(row, kIdSimulatedUnits);
  row = rows.Row();
  rows.Label(row, "Network Interface:");
  // Created without items; FillInterfaceChoice appends one item per service interface.
  page.networkInterface = rows.Choice(row, kIdNetworkInterface, {});
  row = rows.Row();
  rows.Label(row, "MAC Cache:");
  page.macCache = rows.Choice(row, kIdMacCache, {"Per Unit", "Per Group"});
  row = rows.Row();
  rows.Label(row, "MAC Cache Timeout:");
  page.macCacheTimeout = rows.Text(row, kIdMacCacheTimeout);
  rows.Unit(row, "sec");
  row = rows.Row();
  rows.Label(row, "Network Protocol:");
  page.networkProtocol = rows.Choice(row, kIdNetworkProtocol, {"IPv4", "IPv6"});
  row = rows.Row();
  rows.Label(row, "First MAC Address:");
  page.firstMac = rows.Text(row, kIdFirstMac);
  row = rows.Row();
  rows.Label(row, "Last MAC Address:");
  rows.Strut(row, 3);
  page.lastMac = rows.Display(row, kIdLastMac, 17);

  // Kept in the page, like the other stored rows, so that ApplyNetworkProtocol can show or hide
  // the whole row with ShowItems.
  page.firstIpRow = rows.Row();
  rows.Label(page.firstIpRow, "First IP Address:");
  wxBoxSizer* column = rows.Column(page.firstIpRow);
  // Both address fields sit in one column. The IPv6 one is hidden at the end of this function, and
  // ApplyNetworkProtocol keeps one of the two visible.
  page.firstIPv4 = rows.ColumnText(column, kIdFirstIPv4, Fit::Stretch);
  page.firstIPv6 = rows.ColumnText(column, kIdFirstIPv6, Fit::Stretch);
  page.lastIpRow = rows.Row();
  rows.Label(page.lastIpRow, "Last IP Address:");
  rows.Strut(page.lastIpRow, 3);
  column = rows.Column(page.lastIpRow);
  page.lastIPv4 = rows.ColumnDisplay(column, kIdLastIPv4, 15);
  page.lastIPv6 = rows.ColumnDisplay(column, kIdLastIPv6, 37);
  page.subnetMaskRow = rows.Row();
  rows.Label(page.subnetMaskRow, "Subnet Mask:");
  page.subnetMask = rows.Text(page.subnetMaskRow, kIdSubnetMask);
  rows.Unit(page.subnetMaskRow, "bits");
  page.networkPrefixRow = rows.Row();
  rows.Label(page.networkPrefixRow, "Network Prefix:");
  page.networkPrefix = rows.Text(page.networkPrefixRow, kIdNetworkPrefix);
  rows.Unit(page.networkPrefixRow, "bits");
  page.networkIpRow = rows.Row();
  rows.Label(page.networkIpRow, "Network IP Address:");
  rows.Strut(page.networkIpRow, 3);
  column = rows.Column(page.networkIpRow);
  page.networkIPv4 = rows.ColumnDisplay(column, kIdNetworkIPv4, 15);
  page.networkIPv6 = rows.ColumnDisplay(column, kIdNetworkIPv6, 37);
  // IPv4 only: ShowIPv6Range writes no broadcast address, and RowsForProtocol decides whether this
  // row shows.
  page.broadcastRow = rows.Row();
  rows.Label(page.broadcastRow, "Broadcast IP Address:");
  rows.Strut(page.broadcastRow, 3);
  page.broadcast = rows.Display(page.broadcastRow, kIdBroadcast, 15);

  // The check box has a row of its own, so ApplyGateway can disable the label and both address
  // fields while the box itself stays usable.
  page.gatewayRow = rows.Row();
  page.gateway = rows.CheckBox(page.gatewayRow, kIdGateway, "Gateway");
  page.gatewayIpRow = rows.Row();
  page.gatewayLabel = rows.Label(page.gatewayIpRow, "Gateway IP Address:");
  column = rows.Column(page.gatewayIpRow);
  page.gatewayIPv4 = rows.ColumnText(column, kIdGatewayIPv4, Fit::Centre);
  page.gatewayIPv6 = rows.ColumnText(column, kIdGatewayIPv6, Fit::Centre);

  page.dscpRow = rows.Row();
  rows.Label(page.dscpRow, "DSCP:");
  column = rows.Column(page.dscpRow);
  // LoadDscp compares the selected position with kDscpAssured and kDscpClassSelector, so the order
  // of these items is what those constants index.
  page.dscp = rows.ColumnChoice(column, kIdDscp,
                                {"Default PHB (0x00)", "Expedited Forw. PHB (0x2E)", "Voice Admit PHB (0x2C)",
                                 "Assured Forw. PHB", "Class Selector PHB", "Custom PHB"});
  // The AF, CS and custom controls share the class's column. ApplyDscp shows the ones
  // DscpFieldsFor asks for and selects the first item when none is selected.
  page.dscpAf =
      rows.ColumnChoice(column, kIdDscpAf,
                        {"AF11 (0x0A)", "AF12 (0x0C)", "AF13 (0x0E)", "AF21 (0x12)", "AF22 (0x14)", "AF23 (0x16)",
                         "AF31 (0x1A)", "AF32 (0x1C)", "AF33 (0x1E)", "AF41 (0x22)", "AF42 (0x24)", "AF43 (0x26)"});
  page.dscpCs = rows.ColumnChoice(
      column, kIdDscpCs,
      {"CS0 (0x00)", "CS1 (0x08)", "CS2 (0x10)", "CS3 (0x18)", "CS4 (0x20)", "CS5 (0x28)", "CS6 (0x30)", "CS7 (0x38)"});
  // ApplyDscp fills this field with "00" when it is shown empty.
  page.dscpCustom = rows.ColumnText(column, kIdDscpCustom, Fit::Stretch);
  page.ttlRow = rows.Row();
  rows.Label(page.ttlRow, "TTL / Hop Limit:");
  page.ttl = rows.Text(page.ttlRow, kIdTtl);
  row = rows.Row();
  rows.Label(row, "Request Timeout:");
  page.requestTimeout = rows.Text(row, kIdRequestTimeout);
  rows.Unit(row, "ms");

  // The IPv4 fields and the DSCP class stand first; the rules show the rest.
  for (wxWindow* hidden : std::initializer_list<wxWindow*>{page.firstIPv6, page.lastIPv6, page.networkIPv6,
                                                           page.gatewayIPv6, page.dscpAf, page.dscpCs, page.dscpCustom})
    hidden->Hide();
}

// The service's interfaces as they are when the dialog opens, in the
// service's order.
void KRTRCUnitGroupDialog::FillInterfaceChoice() {
  // Without a shared daemon the choice gets no items.
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  if (!daemon) return;
  wxArrayString entries;
  {
    // The entries are gathered under the daemon's lock into a local array, so the lock is released
    // before the control changes.
    KRTLock hold(daemon.get());
    for (size_t i = 0; i < daemon->GetInterfaceCount(); ++i) {
      const KRTNetIf* netIf = daemon->GetInterface(i);
      // Position i in the choice is interface i. LoadMainValues builds its index list in the same
      // order, so InterfaceItem's answer is a position in this list.
      entries.Add(ToDisplayText(InterfaceEntryText(netIf->GetName(), netIf->GetDescription())));
    }
  }
  mainPage.networkInterface->Append(entries);
}

void KRTRCUnitGroupDialog::LoadMainPage(wxMouseEvent& event) {
  LoadScope load(*this);
  // When no daemon can be shared, nothing is reloaded and the fields keep their edits.
  if (KRTRef<KRTDaemon> daemon = ShareDaemon(connection)) LoadMainValues(*daemon);
  event.Skip();
}

// The order of steps matters. The mode comes first because ApplySimulationMode rebuilds the
// protocol list and shows the rows. The unit count is set before the address fields because every
// range display reads it. Each range is computed after the texts it reads.
void KRTRCUnitGroupDialog::LoadMainValues(const KRTDaemon& daemon) {
  MainPage& page = mainPage;
  const KRTUnitGroup& group = *workingGroup;
  SelectItem(*page.simulationMode, StoredChoiceItem(group.GetKind(), kSimulationModeItems));
  // StoredOnly is the pick used when loading; a user's mode change passes OrIPv4 instead.
  ApplySimulationMode(ProtocolPick::StoredOnly);

  SetStoredText(*page.groupName, ToDisplayText(group.GetName()));
  SetStoredText(*page.simulatedUnits, Decimal(group.GetUnitCount()));
  std::vector<int32_t> interfaceIndices;
  {
    KRTLock hold(&daemon);
    for (size_t i = 0; i < daemon.GetInterfaceCount(); ++i)
      interfaceIndices.push_back(daemon.GetInterface(i)->GetIndex());
  }
  // Maps the group's stored interface index to its position among interfaceIndices.
  SelectItem(*page.networkInterface, InterfaceItem(interfaceIndices, group.GetInterfaceIndex()));
  // The 2 is the number of items in the MAC cache choice: Per Unit and Per Group.
  SelectItem(*page.macCache, StoredChoiceItem(group.GetMacCachePerGroup(), 2));
  SetStoredText(*page.macCacheTimeout, Decimal(group.GetMacCacheTimeout()));

  const FirstUnitTexts first = ReadFirstUnit(group);
  const int32_t protocol = group.GetNetworkProtocol();
  SetStoredText(*page.firstMac, first.mac);
  ShowMacRange();
  // Unit 0's address fills only the field of the stored protocol, and the other family shows the
  // daemon's default address. For example, in an IPv6 group the IPv4 field gets
  // GetDefaultIPv4Address; for a protocol that is neither, both fields get defaults.
  SetStoredText(*page.firstIPv4, protocol == kKRTProtoIPv4 ? first.ip : daemon.GetDefaultIPv4Address()->ToString(true));
  // Runs before the subnet mask is written, so it uses the mask field's earlier text. The calls
  // further down recompute both ranges once the mask and prefix are in place.
  ShowIPv4Range();
  SetStoredText(*page.firstIPv6, protocol == kKRTProtoIPv6 ? first.ip : daemon.GetDefaultIPv6Address()->ToString(true));
  ShowIPv6Range();
  const uint8_t prefixLength = group.GetPrefixLength();
  // The stored prefix length goes only into the field of its own family. The other field shows 16
  // bits for IPv4 or 64 bits for IPv6.
  SetStoredText(*page.subnetMask, protocol == kKRTProtoIPv4 ? Decimal(prefixLength) : wxString("16"));
  SetStoredText(*page.networkPrefix, protocol == kKRTProtoIPv6 ? Decimal(prefixLength) : wxString("64"));

  const KRTNetAddr* gateway = group.GetGateway();
  // A zero gateway address stands for no gateway and leaves the box unchecked.
  const bool hasGateway = !gateway->IsZero();
  page.gateway->SetValue(hasGateway);
  // Enables or disables the label and fields before their texts are written.
  ApplyGateway();
  const std::string gatewayText = gateway->ToString(true);
  // The stored gateway goes only into its own family's field, and only when it is nonzero; every
  // other case gets the constant proposal.
  SetStoredText(*page.gatewayIPv4, protocol == kKRTProtoIPv4 && hasGateway ? gatewayText : kGatewayIPv4Default);
  SetStoredText(*page.gatewayIPv6, protocol == kKRTProtoIPv6 && hasGateway ? gatewayText : kGatewayIPv6Default);
  // With the Gateway box off the proposals replace the fixed addresses.
  ShowIPv4Range();
  ShowIPv6Range();

  // Runs after ApplySimulationMode has shown or hidden the DSCP row, because ApplyDscp checks
  // whether the class choice is shown.
  LoadDscp();
  SetStoredText(*page.ttl, Decimal(group.GetTTL()));
  SetStoredText(*page.requestTimeout, Decimal(group.GetRequestTimeout()));
}

// ViewDscp turns the stored class and value into choice positions. ApplyDscp first shows the
// sub-controls and seeds them with item 0 or "00", and the stored values set below then replace
// those seeds.
void KRTRCUnitGroupDialog::LoadDscp() {
  MainPage& page = mainPage;
  const DscpView view = ViewDscp(workingGroup->GetDSCPClass(), workingGroup->GetDSCP());
  SelectItem(*page.dscp, view.classItem);
  ApplyDscp();
  // The class's own choice shows the stored value, or no item for one
  // outside its table.
  if (view.classItem == kDscpAssured) SelectItem(*page.dscpAf, view.afItem);
  if (view.classItem == kDscpClassSelector) SelectItem(*page.dscpCs, view.csItem);
  // Present only when the stored value has a custom text, which replaces the "00" seed.
  if (view.customText) SetFieldText(*page.dscpCustom, *view.customText);
}

// The simulation mode decides between the NTP and the PTP pages and which
// protocols are offered; the protocol always returns to the stored one.
void KRTRCUnitGroupDialog::ApplySimulationMode(ProtocolPick pick) {
  const int mode = mainPage.simulationMode->GetSelection();
  wxChoice& protocols = *mainPage.networkProtocol;
  // The two IP protocols stay in place; only IEEE 802.3 comes and goes.
  const unsigned wanted = unsigned(ProtocolItemCount(mode));
  // Restores both IP items when the list holds fewer than two, before any trimming or extending.
  if (protocols.GetCount() < 2) {
    protocols.Clear();
    protocols.Append(wxGetTranslation("IPv4"));
    protocols.Append(wxGetTranslation("IPv6"));
  }
  while (protocols.GetCount() > wanted) protocols.Delete(protocols.GetCount() - 1);
  if (protocols.GetCount() < wanted) protocols.Append(wxGetTranslation("IEEE 802.3"));
  for (UnitGroupDialogPage page : {kPageNTP, kPagePTP, kPagePTPQuality, kPagePTPSecurity, kPagePTPSMPTE,
                                    kPagePTPC37238, kPagePTPULB})
    HidePage(page);
  if (mode == int(SimulationMode::NTP)) ShowPage(kPageNTP);
  if (mode == int(SimulationMode::PTP)) {
    ShowPage(kPagePTP);
    // Back in PTP mode the security box decides again.
    RunSecurityRule();
  }
  // The selection always comes from the working group, not from the choice. The pick is given the
  // list's current length so that it stays within the list just built.
  const int32_t stored = workingGroup->GetNetworkProtocol();
  const int items = int(protocols.GetCount());
  SelectItem(protocols,
             pick == ProtocolPick::StoredOnly ? StoredProtocolItem(stored, items) : ProtocolItem(stored, items));
  // Shows the rows of the protocol that is now selected.
  ApplyNetworkProtocol();
}

// When there are no rows for the selection, nothing is shown or hidden, but in PTP mode the clock
// type rule and the layout still run.
void KRTRCUnitGroupDialog::ApplyNetworkProtocol() {
  MainPage& page = mainPage;
  if (const std::optional<ProtocolRows> rows = RowsForProtocol(page.networkProtocol->GetSelection())) {
    const bool v6 = rows->ipv6Fields;
    // A protocol without IP rows hides every IP row as a whole. Showing the rows again shows all
    // their items, both address families included, and the loop below corrects that.
    for (wxSizer* row : {page.firstIpRow, page.lastIpRow, page.networkIpRow, page.gatewayRow, page.gatewayIpRow,
                         page.dscpRow, page.ttlRow})
      row->ShowItems(rows->ipRows);
    page.subnetMaskRow->ShowItems(rows->subnetMask);
    page.networkPrefixRow->ShowItems(rows->networkPrefix);
    page.broadcastRow->ShowItems(rows->broadcast);
    if (rows->ipRows) {
      // Exactly one field of each IPv4 and IPv6 pair stays visible.
      for (auto [ipv4, ipv6] : {std::pair<wxWindow*, wxWindow*>{page.firstIPv4, page.firstIPv6},
                                {page.lastIPv4, page.lastIPv6},
                                {page.networkIPv4, page.networkIPv6},
                                {page.gatewayIPv4, page.gatewayIPv6}}) {
        ipv4->Show(!v6);
        ipv6->Show(v6);
      }
      ApplyGateway();
      // ShowItems(true) on the DSCP row showed all its sub-controls, so ApplyDscp hides again the
      // ones the class does not need.
      ApplyDscp();
    }
    // The NTP server fields exist only once the NTP page is built. Before that, or when the rows
    // say Leave, they are left untouched.
    if (rows->ntpServer != ProtocolRows::Server::Leave && ntpPage.serverIPv4 && ntpPage.serverIPv6) {
      ntpPage.serverIPv4->Show(rows->ntpServer == ProtocolRows::Server::IPv4);
      ntpPage.serverIPv6->Show(rows->ntpServer == ProtocolRows::Server::IPv6);
      if (ntpPage.serverRow) ntpPage.serverRow->Layout();
    }
    RefreshControllerList();
  }
  // The PTP rules read the protocol selection through PtpVisibilityState, so in PTP mode a
  // protocol change reruns the clock type rule.
  if (page.simulationMode->GetSelection() == int(SimulationMode::PTP)) ApplyClockType();
  LayOutPage(kPageMain);
}

// Only the enabled state changes. The texts stay, and while the box is off the range displays
// overwrite them with their proposals.
void KRTRCUnitGroupDialog::ApplyGateway() {
  const bool enable = mainPage.gateway->GetValue();
  for (wxWindow* window : {static_cast<wxWindow*>(mainPage.gatewayLabel), static_cast<wxWindow*>(mainPage.gatewayIPv4),
                           static_cast<wxWindow*>(mainPage.gatewayIPv6)})
    window->Enable(enable);
}

// When DscpFieldsFor has no answer for the selection, the sub-controls stay as they are. Either
// way, the page is laid out again.
void KRTRCUnitGroupDialog::ApplyDscp() {
  MainPage& page = mainPage;
  if (const std::optional<DscpFields> fields = DscpFieldsFor(page.dscp->GetSelection())) {
    // A hidden DSCP row (IEEE 802.3) stays hidden as a whole.
    const bool rowShown = page.dscp->IsShown();
    page.dscpAf->Show(rowShown && fields->af);
    if (fields->af && page.dscpAf->GetSelection() == wxNOT_FOUND) page.dscpAf->SetSelection(0);
    page.dscpCs->Show(rowShown && fields->cs);
    if (fields->cs && page.dscpCs->GetSelection() == wxNOT_FOUND) page.dscpCs->SetSelection(0);
    page.dscpCustom->Show(rowShown && fields->custom);
    // ChangeValue sets the text without sending a text-changed event.
    if (fields->custom && page.dscpCustom->IsEmpty()) page.dscpCustom->ChangeValue("00");
  }
  LayOutPage(kPageMain);
}

// When LastMacText gives nothing, for example for text it cannot use, the last MAC keeps its
// previous text.
void KRTRCUnitGroupDialog::ShowMacRange() {
  if (const auto last = LastMacText(FieldText(*mainPage.firstMac), FieldText(*mainPage.simulatedUnits)))
    SetFieldText(*mainPage.lastMac, *last);
}

// An early return leaves all four outputs as they were. The gateway gets the proposal only while
// its box is off, so a checked gateway keeps the user's address.
void KRTRCUnitGroupDialog::ShowIPv4Range() {
  MainPage& page = mainPage;
  const auto range =
      IPv4Range(FieldText(*page.firstIPv4), FieldText(*page.simulatedUnits), FieldText(*page.subnetMask));
  if (!range) return;
  SetFieldText(*page.lastIPv4, range->last);
  SetFieldText(*page.networkIPv4, range->network);
  SetFieldText(*page.broadcast, range->broadcast);
  if (!page.gateway->GetValue()) SetFieldText(*page.gatewayIPv4, range->gatewayProposal);
}

// Works like the IPv4 range but writes no broadcast address.
void KRTRCUnitGroupDialog::ShowIPv6Range() {
  MainPage& page = mainPage;
  const auto range =
      IPv6Range(FieldText(*page.firstIPv6), FieldText(*page.simulatedUnits), FieldText(*page.networkPrefix));
  if (!range) return;
  SetFieldText(*page.lastIPv6, range->last);
  SetFieldText(*page.networkIPv6, range->network);
  if (!page.gateway->GetValue()) SetFieldText(*page.gatewayIPv6, range->gatewayProposal);
}

// A user's change passes OrIPv4, while loading passes StoredOnly; ProtocolItem and
// StoredProtocolItem make the actual pick.
void KRTRCUnitGroupDialog::OnSimulationModeChoice(wxCommandEvent& event) {
  ApplySimulationMode(ProtocolPick::OrIPv4);
  event.Skip();
}

void KRTRCUnitGroupDialog::OnNetworkProtocolChoice(wxCommandEvent& event) {
  ApplyNetworkProtocol();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnGatewayCheck(wxCommandEvent& event) {
  ApplyGateway();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnDscpChoice(wxCommandEvent& event) {
  ApplyDscp();
  event.Skip();
}

// Each key release first runs the MAC filter on the field, then recomputes the last MAC from the
// field's text.
void KRTRCUnitGroupDialog::UpdateMacRange(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::Mac);
  ShowMacRange();
}

void KRTRCUnitGroupDialog::UpdateIPv4Range(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::IPv4);
  ShowIPv4Range();
}

void KRTRCUnitGroupDialog::UpdateIPv6Range(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::IPv6);
  ShowIPv6Range();
}

// The unit count feeds all three ranges, so each one is recomputed.
void KRTRCUnitGroupDialog::OnSimulatedUnitsKey(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::Digits);
  ShowMacRange();
  ShowIPv4Range();
  ShowIPv6Range();
}

// The mask affects only IPv4 and the prefix only IPv6, so each of these handlers recomputes one
// range.
void KRTRCUnitGroupDialog::OnSubnetMaskKey(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::Digits);
  ShowIPv4Range();
}

void KRTRCUnitGroupDialog::OnNetworkPrefixKey(wxKeyEvent& event) {
  FilterKeyUp(event, InputFilter::Digits);
  ShowIPv6Range();
}
