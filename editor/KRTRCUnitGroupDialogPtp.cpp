// The PTP page: version, transmission and clock type, profile, the message
// intervals and delay mechanism, the PTPv1 values, the unicast negotiation
// with its masters, the PTPv2.1 fields; and the rules that show the rows and
// the optional PTP pages that a combination calls for.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/InputFilter.h"
#include "editor/FieldAccess.h"
#include "editor/KRTRCUnitGroupDialog.h"
#include "editor/MainPageRules.h"
#include "editor/PageRowBuilder.h"
#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"
#include "editor/PtpPageViews.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnitGroup.h"

namespace {

using Fit = PageRowBuilder::Fit;

// Fifteen items from -7 to 7: item i is labelled with exponent i - 7, so item 7 reads 0 (1/s). The
// announce, sync and delay request choices all use this list.
const std::initializer_list<const char*> kIntervals = {
    "-7 (128/s)", "-6 (64/s)", "-5 (32/s)", "-4 (16/s)", "-3 (8/s)",  "-2 (4/s)",  "-1 (2/s)",  "0 (1/s)",
    "1 (1/2s)",   "2 (1/4s)",  "3 (1/8s)",  "4 (1/16s)", "5 (1/32s)", "6 (1/64s)", "7 (1/128s)"};

// The "0x" before a hexadecimal field, which with the 178-pixel field takes
// the width of one input.
wxTextCtrl* HexField(PageRowBuilder& rows, wxSizer* row, int id) {
  // Twenty pixels wide, with a border of 5 on its left, top and bottom.
  auto* prefix = new wxStaticText(rows.Panel(), wxID_STATIC, wxGetTranslation("0x"), wxDefaultPosition, wxSize(20, -1));
  row->Add(prefix, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  wxTextCtrl* text = rows.Text(row, id, wxSize(178, 27));
  // Replaces the flags the builder gave the field with ones that have no left border, so the field
  // joins the prefix.
  row->GetItem(text)->SetFlag(wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL);
  return text;
}

// When the list already holds the same translated items, it is kept and only its selection is
// cleared; otherwise it is emptied and refilled. Either way nothing is selected afterwards, so
// each caller selects an item right after.
void SetChoiceItems(wxChoice& choice, const std::vector<const char*>& items) {
  bool same = choice.GetCount() == items.size();
  for (size_t i = 0; same && i < items.size(); ++i) same = choice.GetString(unsigned(i)) == wxGetTranslation(items[i]);
  if (same) {
    choice.SetSelection(wxNOT_FOUND);
    return;
  }
  choice.Clear();
  for (const char* item : items) choice.Append(wxGetTranslation(item));
}

// Formats the profile default numbers that are written into the text fields.
wxString Decimal(unsigned value) { return wxString::Format("%u", value); }

}  // namespace

// Each row a rule can show or hide is kept in ptpRows under its PtpShown slot. Each single control
// that must show apart from its row goes into ptpWindows, and ShowPtpVisibility walks both arrays.
// Rows built without kept, such as version, transmission, clock type and UTC offset, are never
// hidden by the rules.
void KRTRCUnitGroupDialog::CreatePtpPage(PageRowBuilder& rows) {
  PtpPage& page = ptpPage;
  using S = PtpShown;
  // Records the row in its slot and returns it, so each row is registered where it is built.
  const auto kept = [this](PtpShown which, wxBoxSizer* row) {
    ptpRows[size_t(which)] = row;
    return row;
  };
  wxBoxSizer* row = rows.Row();
  rows.Label(row, "Version:");
  page.version =
      rows.Choice(row, kIdPtpVersion, {"PTPv1 (IEEE1588-2002)", "PTPv2 (IEEE1588-2008)", "PTPv2.1 (IEEE1588-2019)"});
  // The reset is not stored; it only reloads the page through LoadPtpPage.
  rows.ResetButton(row)->Bind(wxEVT_LEFT_UP, &KRTRCUnitGroupDialog::LoadPtpPage, this);
  row = rows.Row();
  rows.Label(row, "Transmission Type:");
  page.transmission = rows.Choice(row, kIdPtpTransmissionType, {"Unicast", "Multicast"});
  row = rows.Row();
  rows.Label(row, "Clock Type:");
  page.clockType = rows.Choice(row, kIdPtpClockType, {"Master", "Slave", "Auto"});
  row = kept(S::ProfileRow, rows.Row());
  rows.Label(row, "Profile:");
  page.profile = rows.Choice(row, kIdPtpProfile, {"Custom", "C37.238 (Power)", "G.8275.1 (Telecom II)", "SMPTE"});
  row = kept(S::ProfileVersionRow, rows.Row());
  rows.Label(row, "Profile Version:");
  page.profileVersion = rows.Choice(row, kIdPtpProfileVersion, {"C37.238-2011", "C37.238-2017"});
  row = kept(S::ScopeRow, rows.Row());
  rows.Label(row, "IPv6 Multicast Scope:");
  page.scope = rows.Choice(row, kIdPtpMulticastScope,
                           {"FF00 (reserved)", "FF01 (Interface-Local)", "FF02 (Link-Local)", "FF03 (reserved)",
                            "FF04 (Admin-Local)", "FF05 (Site-Local)", "FF06 (unassigned)", "FF07 (unassigned)",
                            "FF08 (Organization-Local)", "FF09 (unassigned)", "FF0A (unassigned)", "FF0B (unassigned)",
                            "FF0C (unassigned)", "FF0D (unassigned)", "FF0E (Global)", "FF0F (reserved)"});
  rows.Unit(row, "::181");
  row = kept(S::DestinationMacRow, rows.Row());
  rows.Label(row, "Destination MAC Address:");
  page.destinationMac =
      rows.Choice(row, kIdPtpDestinationMac, {"01:80:C2:00:00:0E (non-forw.)", "01:1B:19:00:00:00 (forw.)"});
  row = kept(S::TimestampingRow, rows.Row());
  rows.Label(row, "Timestamping Mechanism:");
  page.timestamping = rows.Choice(row, kIdPtpTimestamping, {"One-Step", "Two-Step"});
  row = kept(S::SubdomainRow, rows.Row());
  rows.Label(row, "Subdomain:");
  wxBoxSizer* column = rows.Column(row);
  page.subdomain = rows.ColumnChoice(column, kIdPtpSubdomain, {"_DFLT", "_ALT1", "_ALT2", "_ALT3", "Custom"});
  page.customSubdomain = rows.ColumnText(column, kIdPtpCustomSubdomain, Fit::Centre);
  // Caps the custom subdomain at 16 characters.
  page.customSubdomain->SetMaxLength(16);
  // Registered as a window, so its visibility can follow the subdomain choice separately from its
  // row.
  ptpWindows[size_t(S::CustomSubdomainText)] = page.customSubdomain;
  row = kept(S::SdoIdRow, rows.Row());
  rows.Label(row, "Stand. Dev. Org. ID (SdoId):");
  // SdoId and Message Type Specific are both typed after a 0x prefix.
  page.sdoId = HexField(rows, row, kIdPtpSdoId);
  row = kept(S::DomainRow, rows.Row());
  rows.Label(row, "Domain Number:");
  page.domain = rows.Text(row, kIdPtpDomain);
  row = kept(S::TimeoutRow, rows.Row());
  rows.Label(row, "Announce Receipt Timeout:");
  page.timeout = rows.Text(row, kIdPtpAnnounceReceiptTimeout);
  rows.Unit(row, "Intervals");
  row = kept(S::AnnounceRow, rows.Row());
  rows.Label(row, "Announce Interval:");
  page.announce = rows.Choice(row, kIdPtpAnnounceInterval, kIntervals);
  row = kept(S::SyncRow, rows.Row());
  rows.Label(row, "Sync Interval:");
  page.sync = rows.Choice(row, kIdPtpSyncInterval, kIntervals);
  row = kept(S::DelayRequestRow, rows.Row());
  rows.Label(row, "(P)Delay Request Interval:");
  page.delayRequest = rows.Choice(row, kIdPtpDelayRequestInterval, kIntervals);
  row = kept(S::DelayMechanismRow, rows.Row());
  rows.Label(row, "Delay Mechanism:");
  page.delayMechanism = rows.Choice(row, kIdPtpDelayMechanism, {"P2P", "E2E"});
  row = kept(S::HybridRow, rows.Row());
  page.hybrid = rows.CheckBox(row, kIdPtpHybrid, "Hybrid (Mixed Multicast/Unicast) Mode");

  // The PTPv1 fields get a vertical sizer of their own, added straight to the page's sizer, and a
  // second builder that binds each text field through BindFilteredField. Registered as V1Block,
  // the three rows hide and show as one.
  auto* v1Block = new wxBoxSizer(wxVERTICAL);
  ptpRows[size_t(S::V1Block)] = v1Block;
  pageSizers[kPagePTP]->Add(v1Block, 0, wxEXPAND, 0);
  PageRowBuilder v1Rows(
      rows.Panel(), v1Block, [this](wxTextCtrl* field) { BindFilteredField(field); }, nullptr);
  row = v1Rows.Row();
  v1Rows.Label(row, "Clock Stratum:");
  page.clockStratumV1 = v1Rows.Text(row, kIdPtpClockStratumV1);
  row = v1Rows.Row();
  v1Rows.Label(row, "Clock Variance:");
  page.clockVarianceV1 = v1Rows.Text(row, kIdPtpClockVarianceV1);
  row = v1Rows.Row();
  v1Rows.Label(row, "Clock Identifier:");
  page.clockIdentifierV1 = v1Rows.Text(row, kIdPtpClockIdentifierV1);
  // Caps the clock identifier at four characters.
  page.clockIdentifierV1->SetMaxLength(4);

  row = kept(S::CapacityRow, rows.Row());
  rows.Label(row, "Max. Requests (Capacity):");
  page.capacity = rows.Text(row, kIdPtpCapacity);
  rows.Unit(row, "/sec");
  row = kept(S::DurationRow, rows.Row());
  rows.Label(row, "Transmission Duration:");
  page.duration = rows.Text(row, kIdPtpTransmissionDuration);
  rows.Unit(row, "sec");
  row = kept(S::LoadBalancingRow, rows.Row());
  page.loadBalancing = rows.CheckBox(row, kIdPtpLoadBalancing, "Unicast Load Balancing");
  row = kept(S::GroupIdRow, rows.Row());
  // The labels and the unit are kept because RunLoadBalancingRule enables them together with their
  // fields.
  page.groupIdsLabel = rows.Label(row, "Group IDs:");
  page.groupIds = rows.Text(row, kIdPtpGroupIds);
  row = kept(S::ValidityRow, rows.Row());
  page.validityLabel = rows.Label(row, "Recommendation Validity:");
  page.validity = rows.Text(row, kIdPtpRecommendationValidity);
  page.validityUnit = rows.Unit(row, "Intervals");
  row = kept(S::HoppingRow, rows.Row());
  page.avoidHopping = rows.CheckBox(row, kIdPtpAvoidMasterHopping, "Avoid Master Hopping");
  row = kept(S::PrimaryRow, rows.Row());
  page.primaryLabel = rows.Label(row, "Primary Master Address:");
  column = rows.Column(row);
  // Three address fields share one column. Only the MAC field is shown at first, and the
  // visibility pass picks which one to show through their ptpWindows slots.
  page.primaryMac = rows.ColumnText(column, kIdPtpPrimaryMasterMac, Fit::Centre);
  page.primaryIPv4 = rows.ColumnText(column, kIdPtpPrimaryMasterIPv4, Fit::Centre);
  page.primaryIPv6 = rows.ColumnText(column, kIdPtpPrimaryMasterIPv6, Fit::Centre);
  row = kept(S::AlternateCheckRow, rows.Row());
  page.alternateMaster = rows.CheckBox(row, kIdPtpAlternateMaster, "Alternate Master");
  row = kept(S::AlternateRow, rows.Row());
  page.alternateLabel = rows.Label(row, "Alternate Master Address:");
  column = rows.Column(row);
  page.alternateMac = rows.ColumnText(column, kIdPtpAlternateMasterMac, Fit::Centre);
  page.alternateIPv4 = rows.ColumnText(column, kIdPtpAlternateMasterIPv4, Fit::Centre);
  page.alternateIPv6 = rows.ColumnText(column, kIdPtpAlternateMasterIPv6, Fit::Centre);
  row = kept(S::MessageTypeSpecificRow, rows.Row());
  rows.Label(row, "Message Type Specific:");
  page.messageTypeSpecific = HexField(rows, row, kIdPtpMessageTypeSpecific);
  row = rows.Row();
  rows.Label(row, "UTC Offset:");
  page.utcOffset = rows.Text(row, kIdPtpUtcOffset);
  rows.Unit(row, "sec");
  row = kept(S::SecurityRow, rows.Row());
  page.security = rows.CheckBox(row, kIdPtpSecurityMechanism, "Security Mechanism");

  // Registers the master address fields so ShowPtpVisibility can show one of each column's three.
  ptpWindows[size_t(S::PrimaryMacText)] = page.primaryMac;
  ptpWindows[size_t(S::PrimaryIPv4Text)] = page.primaryIPv4;
  ptpWindows[size_t(S::PrimaryIPv6Text)] = page.primaryIPv6;
  ptpWindows[size_t(S::AlternateMacText)] = page.alternateMac;
  ptpWindows[size_t(S::AlternateIPv4Text)] = page.alternateIPv4;
  ptpWindows[size_t(S::AlternateIPv6Text)] = page.alternateIPv6;

  // The builder's first look: the rules decide from the loader on.
  for (S hidden : {S::ProfileVersionRow, S::DestinationMacRow, S::SubdomainRow, S::AnnounceRow, S::SyncRow, S::V1Block,
                   S::CapacityRow, S::DurationRow, S::GroupIdRow, S::AlternateRow, S::MessageTypeSpecificRow})
    ptpRows[size_t(hidden)]->ShowItems(false);
  // Hidden one by one because they are windows, not rows; the primary row itself stays shown.
  page.primaryIPv4->Hide();
  page.primaryIPv6->Hide();
}

// Loader.

void KRTRCUnitGroupDialog::LoadPtpPage(wxMouseEvent& event) {
  // Values are taken from the working group. The unicast parameters are read under the unicast
  // object's lock and turned into a view before any control is touched. Each choice that has a
  // rule is selected and its rule run before the next one, because the rules rebuild lists and
  // write profile defaults. The stored values set afterwards replace those defaults.
  LoadScope load(*this);
  PtpPage& page = ptpPage;
  const KRTUnitGroup& group = *workingGroup;
  const KRTPTPParamsValues params = group.GetPTPParams()->GetValues();
  const KRTPTPProfileValues profile = group.GetPTPProfileParams()->GetValues();
  PtpPageView view;
  {
    const KRTPTPUnicastParams* unicast = group.GetPTPUnicastParams();
    KRTLock hold(unicast);
    view = ViewPtpPage(params, profile,
                       {unicast->GetValues(), unicast->GetGroupIds(), unicast->GetPrimaryMasterAddress(),
                        unicast->GetAlternateMasterAddress()},
                       group.GetNetworkProtocol());
  }
  SelectItem(*page.version, view.versionItem);
  RunPtpVersionRule();
  // For PTPv1 the version rule has already forced multicast, so the stored transmission is not
  // applied.
  if (params.version > 1) {
    SelectItem(*page.transmission, view.transmissionItem);
    RunTransmissionTypeRule();
  }
  SelectItem(*page.clockType, view.clockTypeItem);
  RunClockTypeRule();
  SelectItem(*page.profile, view.profileItem);
  RunProfileRule();
  SelectItem(*page.profileVersion, view.profileVersionItem);
  RunProfileVersionRule();
  SelectItem(*page.scope, view.scopeItem);
  SelectItem(*page.destinationMac, view.destinationMacItem);
  SelectItem(*page.timestamping, view.timestampingItem);
  // Forgets the clock type and profile that the transmission rule remembered during the load, so
  // the next user switch does not bring them back.
  rememberedClockType = rememberedProfile = -1;
  SelectItem(*page.subdomain, view.subdomainItem);
  SetStoredText(*page.customSubdomain, wxString::FromUTF8(view.customSubdomain));
  SetStoredText(*page.sdoId, view.sdoId);
  SetStoredText(*page.domain, view.domain);
  SetStoredText(*page.timeout, view.announceReceiptTimeout);
  SelectItem(*page.announce, view.announceItem);
  SelectItem(*page.sync, view.syncItem);
  SelectItem(*page.delayRequest, view.delayRequestItem);
  SelectItem(*page.delayMechanism, view.delayMechanismItem);
  page.hybrid->SetValue(view.hybrid);
  SetStoredText(*page.clockStratumV1, view.clockStratumV1);
  SetStoredText(*page.clockVarianceV1, view.clockVarianceV1);
  SetStoredText(*page.clockIdentifierV1, wxString::FromUTF8(view.clockIdentifierV1));
  SetStoredText(*page.capacity, view.capacity);
  SetStoredText(*page.duration, view.transmissionDuration);
  page.loadBalancing->SetValue(view.loadBalancing);
  // Enables the group ID, validity and hopping controls and sets the master labels before their
  // texts are written.
  RunLoadBalancingRule();
  SetStoredText(*page.groupIds, view.groupIds);
  SetStoredText(*page.validity, view.recommendationValidity);
  page.avoidHopping->SetValue(view.avoidMasterHopping);
  SetStoredText(*page.primaryIPv4, view.primaryMaster.ipv4);
  SetStoredText(*page.primaryIPv6, view.primaryMaster.ipv6);
  SetStoredText(*page.primaryMac, view.primaryMaster.mac);
  page.alternateMaster->SetValue(view.alternateMasterOn);
  // Enables the alternate master fields before their texts are written.
  RunAlternateMasterRule();
  SetStoredText(*page.alternateIPv4, view.alternateMaster.ipv4);
  SetStoredText(*page.alternateIPv6, view.alternateMaster.ipv6);
  SetStoredText(*page.alternateMac, view.alternateMaster.mac);
  SetStoredText(*page.messageTypeSpecific, view.messageTypeSpecific);
  SetStoredText(*page.utcOffset, view.utcOffset);
  page.security->SetValue(view.security);
  // Shows the security page only for a PTPv2.1 group with security on.
  RunSecurityRule();
  // The Reset image updates its look after the click.
  event.Skip();
}

// Rules.

void KRTRCUnitGroupDialog::RunPtpVersionRule() {
  // For PTPv1 the transmission is forced to multicast before its rule runs, and the delay
  // mechanism and hybrid box are forced after the clock type rule. The security rule comes last
  // because the security page depends on the version.
  PtpPage& page = ptpPage;
  const bool v1 = page.version->GetSelection() == kPtpVersionV1Item;
  if (v1) page.transmission->SetSelection(kPtpMulticast);
  RunTransmissionTypeRule();
  RunClockTypeRule();
  if (v1) {
    page.delayMechanism->SetSelection(1);  // E2E
    page.hybrid->SetValue(false);
  }
  RunSecurityRule();
}

// The current clock type and profile go into SwitchPtpTransmission along with the remembered ones.
// The result holds the new selections and what to remember for the next switch.
void KRTRCUnitGroupDialog::RunTransmissionTypeRule() {
  PtpPage& page = ptpPage;
  const int transmission = page.transmission->GetSelection();
  const PtpTransmissionSwitch to =
      SwitchPtpTransmission(rememberedClockType, rememberedProfile, page.clockType->GetSelection(),
                            page.profile->GetSelection(), transmission);
  rememberedClockType = to.rememberedClockType;
  rememberedProfile = to.rememberedProfile;
  // Both lists are rebuilt for the transmission before selecting, because SetChoiceItems leaves
  // them with no selection.
  SetChoiceItems(*page.clockType, PtpClockTypeItems(transmission));
  SetChoiceItems(*page.profile, PtpProfileItems(transmission));
  SelectItem(*page.clockType, to.clockType);
  // The clock type rule runs before the profile is selected, and the profile rule runs after.
  RunClockTypeRule();
  SelectItem(*page.profile, to.profile);
  RunProfileRule();
}

// Called from the Main page when the protocol changes in PTP mode.
void KRTRCUnitGroupDialog::ApplyClockType() { RunClockTypeRule(); }

// Opens its own scope, so a caller without one still has the changes applied once. A nonempty
// timeout proposal from ComputePtpVisibility overwrites the announce receipt timeout.
void KRTRCUnitGroupDialog::RunClockTypeRule() {
  LoadScope load(*this);
  const PtpVisibility visibility = ComputePtpVisibility(PtpVisibilityState());
  if (!visibility.timeoutProposal.empty()) SetFieldText(*ptpPage.timeout, visibility.timeoutProposal);
  PlaceClockTypePages(pendingPages, visibility);
}

// Both profile pages are hidden first, and only a unicast SMPTE master shows one again here. When
// no transmission is selected, the rule ends after hiding them.
void KRTRCUnitGroupDialog::RunProfileRule() {
  PtpPage& page = ptpPage;
  HidePage(kPagePTPSMPTE);
  HidePage(kPagePTPC37238);
  const int transmission = page.transmission->GetSelection();
  // The profile in effect comes from the version together with the selection.
  const int profile = PtpProfileInUse(page.version->GetSelection(), page.profile->GetSelection());
  if (transmission == kPtpMulticast) {
    const int clockType = page.clockType->GetSelection();
    const std::vector<const char*> clockTypes = PtpClockTypeItems(transmission, profile);
    SetChoiceItems(*page.clockType, clockTypes);
    // PtpClockTypeAfterProfile picks the clock type from the previous selection and the new item
    // count.
    SelectItem(*page.clockType, PtpClockTypeAfterProfile(clockType, int(clockTypes.size())));
    RunClockTypeRule();
    const ProfileDefaults defaults = ProfileDefaultsFor(transmission, profile);
    // The edition's defaults are written first, so the profile's defaults replace any field that
    // both set.
    if (defaults.editionFirst) RunProfileVersionRule();
    WriteProfileDefaults(defaults);
  } else if (transmission == kPtpUnicast) {
    if (page.clockType->GetSelection() == kPtpMaster && profile == kPtpProfileSmpte) ShowPage(kPagePTPSMPTE);
    WriteProfileDefaults(ProfileDefaultsFor(transmission, profile));
  }
}

// Each default is optional, and only those present are written. The last five reach into the
// quality page, so its controls must exist whenever any of them is present.
void KRTRCUnitGroupDialog::WriteProfileDefaults(const ProfileDefaults& d) {
  PtpPage& page = ptpPage;
  if (d.timestampingItem) SelectItem(*page.timestamping, *d.timestampingItem);
  if (d.domain) SetFieldText(*page.domain, Decimal(*d.domain));
  if (d.announceReceiptTimeout) SetFieldText(*page.timeout, Decimal(*d.announceReceiptTimeout));
  if (d.announceItem) SelectItem(*page.announce, *d.announceItem);
  if (d.syncItem) SelectItem(*page.sync, *d.syncItem);
  if (d.delayRequestItem) SelectItem(*page.delayRequest, *d.delayRequestItem);
  if (d.delayMechanismItem) SelectItem(*page.delayMechanism, *d.delayMechanismItem);
  if (d.uncheckHybrid) page.hybrid->SetValue(false);
  PtpQualityPage& quality = qualityPage;
  if (d.priority1) SetFieldText(*quality.priority1, Decimal(*d.priority1));
  if (d.clockClass) SetFieldText(*quality.clockClass, Decimal(*d.clockClass));
  if (d.accuracyItem) SelectItem(*quality.accuracy, *d.accuracyItem);
  if (d.clockVariance) SetFieldText(*quality.clockVariance, Decimal(*d.clockVariance));
  if (d.priority2) SetFieldText(*quality.priority2, Decimal(*d.priority2));
}

// Only multicast C37.238 has edition defaults; any other combination returns without change. The
// domain and timeout come from the edition and the clock type.
void KRTRCUnitGroupDialog::RunProfileVersionRule() {
  PtpPage& page = ptpPage;
  const int profile = PtpProfileInUse(page.version->GetSelection(), page.profile->GetSelection());
  if (page.transmission->GetSelection() != kPtpMulticast || profile != kPtpProfileC37238) return;
  const ProfileVersionDefaults d =
      ProfileVersionDefaultsFor(page.profileVersion->GetSelection(), page.clockType->GetSelection());
  if (d.domain) SetFieldText(*page.domain, Decimal(*d.domain));
  if (d.announceReceiptTimeout) SetFieldText(*page.timeout, Decimal(*d.announceReceiptTimeout));
}

// The six controls are enabled with the box. The master labels are replaced by the texts
// PtpMasterLabelsFor gives, translated.
void KRTRCUnitGroupDialog::RunLoadBalancingRule() {
  PtpPage& page = ptpPage;
  const bool on = page.loadBalancing->GetValue();
  for (wxWindow* window : std::initializer_list<wxWindow*>{page.groupIdsLabel, page.groupIds, page.validityLabel,
                                                           page.validity, page.validityUnit, page.avoidHopping})
    window->Enable(on);
  const PtpMasterLabels labels = PtpMasterLabelsFor(on);
  page.primaryLabel->SetLabel(wxGetTranslation(labels.primary));
  page.alternateMaster->SetLabel(wxGetTranslation(labels.alternateCheck));
  page.alternateLabel->SetLabel(wxGetTranslation(labels.alternate));
}

// Only the enabled state changes; the texts are kept when the box goes off.
void KRTRCUnitGroupDialog::RunAlternateMasterRule() {
  PtpPage& page = ptpPage;
  const bool on = page.alternateMaster->GetValue();
  for (wxWindow* window :
       std::initializer_list<wxWindow*>{page.alternateLabel, page.alternateMac, page.alternateIPv4, page.alternateIPv6})
    window->Enable(on);
}

// Outside PTPv2.1 a checked box keeps its value, but the page stays hidden.
void KRTRCUnitGroupDialog::RunSecurityRule() {
  if (ptpPage.version->GetSelection() == kPtpVersionV21Item && ptpPage.security->GetValue()) {
    ShowPage(kPagePTPSecurity);
  } else {
    HidePage(kPagePTPSecurity);
  }
}

// What the rows and pages follow.

PtpVisibilityInput KRTRCUnitGroupDialog::PtpVisibilityState() const {
  // Gathers the fifteen inputs of ComputePtpVisibility from the Main, PTP, quality, SMPTE and
  // power pages; all their controls must exist when this is called.
  PtpVisibilityInput in;
  in.ptpMode = mainPage.simulationMode->GetSelection() == int(SimulationMode::PTP);
  in.version = ptpPage.version->GetSelection();
  in.transmission = ptpPage.transmission->GetSelection();
  in.clockType = ptpPage.clockType->GetSelection();
  in.profile = ptpPage.profile->GetSelection();
  in.profileVersion = ptpPage.profileVersion->GetSelection();
  in.protocol = mainPage.networkProtocol->GetSelection();
  in.security = ptpPage.security->GetValue();
  in.delayMechanism = ptpPage.delayMechanism->GetSelection();
  in.subdomain = ptpPage.subdomain->GetSelection();
  in.gmClockId = qualityPage.gmClockIdChoice->GetSelection();
  in.parentClockId = qualityPage.parentClockIdChoice->GetSelection();
  in.timeSource = qualityPage.timeSource->GetSelection();
  in.frameRate = smptePage.frameRate->GetSelection();
  in.includeAtoi = powerPage.includeAtoi->GetValue();
  return in;
}

namespace {

// Relies on the PtpShown values being ordered by page: each value below QualityV1Block belongs to
// the PTP page, and so on up to the SMPTE page. A new value must therefore sit within its page's
// range.
UnitGroupDialogPage PageOf(PtpShown what) {
  if (what < PtpShown::QualityV1Block) return kPagePTP;
  if (what < PtpShown::C37Block2017) return kPagePTPQuality;
  if (what < PtpShown::CustomFrameRateRow) return kPagePTPC37238;
  return kPagePTPSMPTE;
}

}  // namespace

// Touches only the rows and controls whose state differs, rows first: a row
// shown again shows all its controls, which the second pass sorts out.
void KRTRCUnitGroupDialog::ShowPtpVisibility() {
  // Nothing to do before the PTP page is built.
  if (!ptpPage.version) return;
  const PtpVisibilityInput state = PtpVisibilityState();
  // In NTP mode the PTP rows are left as they are.
  if (!state.ptpMode) return;
  const PtpVisibility visibility = ComputePtpVisibility(state);
  for (size_t i = 0; i < size_t(PtpShown::Count); ++i) {
    wxSizer* row = ptpRows[i];
    // Skips slots without a row and rows already in the wanted state. Each change lays out the
    // page its slot belongs to.
    if (!row || row->AreAnyItemsShown() == visibility.shown.test(i)) continue;
    row->ShowItems(visibility.shown.test(i));
    LayOutPage(PageOf(PtpShown(i)));
  }
  for (size_t i = 0; i < size_t(PtpShown::Count); ++i) {
    wxWindow* window = ptpWindows[i];
    // Runs after the rows, so a window that its row has just shown is hidden again when its own
    // slot says so.
    if (!window || window->IsShown() == visibility.shown.test(i)) continue;
    window->Show(visibility.shown.test(i));
    LayOutPage(PageOf(PtpShown(i)));
  }
  // The enabled state is set only when it differs from the wanted one.
  if (ptpPage.transmission->IsEnabled() != visibility.transmissionEnabled)
    ptpPage.transmission->Enable(visibility.transmissionEnabled);
  if (ptpPage.delayMechanism->IsEnabled() != visibility.delayMechanismEnabled)
    ptpPage.delayMechanism->Enable(visibility.delayMechanismEnabled);
}

// Handlers: each runs its rule inside a scope, so that the rows and pages
// change once, and passes its event on.

void KRTRCUnitGroupDialog::OnPtpVersionChoice(wxCommandEvent& event) {
  LoadScope load(*this);
  RunPtpVersionRule();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnTransmissionTypeChoice(wxCommandEvent& event) {
  LoadScope load(*this);
  RunTransmissionTypeRule();
  event.Skip();
}

// No scope here, because RunClockTypeRule opens its own.
void KRTRCUnitGroupDialog::OnClockTypeChoice(wxCommandEvent& event) {
  RunClockTypeRule();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnProfileChoice(wxCommandEvent& event) {
  LoadScope load(*this);
  RunProfileRule();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnProfileVersionChoice(wxCommandEvent& event) {
  LoadScope load(*this);
  RunProfileVersionRule();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnSecurityMechanismCheck(wxCommandEvent& event) {
  LoadScope load(*this);
  RunSecurityRule();
  event.Skip();
}

// No scope: this rule only enables and relabels controls, and shows or hides nothing.
void KRTRCUnitGroupDialog::OnLoadBalancingCheck(wxCommandEvent& event) {
  RunLoadBalancingRule();
  event.Skip();
}

void KRTRCUnitGroupDialog::OnAlternateMasterCheck(wxCommandEvent& event) {
  RunAlternateMasterRule();
  event.Skip();
}

// The rules that only show and hide: the scope's end does it.
void KRTRCUnitGroupDialog::OnSubdomainChoice(wxCommandEvent& event) {
  // The subdomain selection is one of the visibility inputs, so the end of the scope shows or
  // hides the custom subdomain field.
  LoadScope load(*this);
  event.Skip();
}

// The delay mechanism is also a visibility input, so the end of the scope brings the rows in line
// with it.
void KRTRCUnitGroupDialog::OnDelayMechanismChoice(wxCommandEvent& event) {
  LoadScope load(*this);
  event.Skip();
}
