/*
 * Builds the PTP page's rows, fills them from the working group's PTP, profile and unicast values,
 * and runs the rules that keep lists, defaults, enabling and the optional PTP pages in step with
 * the selections. Build must come first, since every control pointer stays null until then. Each
 * rule reads the controls afresh through VisibilityState, which also asks the host for the Main
 * page's choices and asks the Quality, SMPTE and C37.238 pages this page holds. Rules run inside a
 * LoadScope, so rows and pages change once, at the outermost scope's end. Read turns the controls
 * into a PtpForm.
 */
#include "editor/pages/PtpPage.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "common/InputFilter.h"
#include "editor/FieldAccess.h"
#include "editor/FieldLabels.h"
#include "editor/MainPageRules.h"
#include "editor/PageRowBuilder.h"
#include "editor/ProfileDefaults.h"
#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"
#include "editor/PtpForm.h"
#include "editor/PtpPageViews.h"
#include "editor/UnitGroupDialogIds.h"
#include "editor/pages/PtpPageParts.h"
#include "editor/pages/PtpPowerPage.h"
#include "editor/pages/PtpQualityPage.h"
#include "editor/pages/PtpShownParts.h"
#include "editor/pages/PtpSmptePage.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnitGroup.h"
#include "model/Utf8Text.h"

namespace {

using Fit = PageRowBuilder::Fit;

// The notebook as the page rules move pages in it.
struct HostPages {
  // Holds the host by reference; each rule builds one on the stack for the length of its call to
  // the placing functions.
  PageHost& host;
  void Hide(UnitGroupDialogPage page) { host.HidePage(page); }
  void Show(UnitGroupDialogPage page) { host.ShowPage(page); }
};

// Fifteen labels for items 0 to 14, reading -7 to 7 as printed. The announce, sync and
// delay-request choices all share this one list.
const std::initializer_list<const char*> kIntervals = {
    "-7 (128/s)", "-6 (64/s)", "-5 (32/s)", "-4 (16/s)", "-3 (8/s)",  "-2 (4/s)",  "-1 (2/s)",  "0 (1/s)",
    "1 (1/2s)",   "2 (1/4s)",  "3 (1/8s)",  "4 (1/16s)", "5 (1/32s)", "6 (1/64s)", "7 (1/128s)"};

// Both paths leave the choice with no selection, so every caller selects afterwards. The list is
// compared with the translated strings because Append stored translations. For example, a clock
// type list already holding the three translated entries Master, Slave and Auto, asked for the
// same three, is only deselected and not rebuilt.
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

}  // namespace

void PtpPage::Build(PageRowBuilder& rows) {
  using S = PtpShown;
  wxBoxSizer* row = rows.Row();
  rows.Label(row, kPtpVersionLabel);
  version =
      rows.Choice(row, kIdPtpVersion, {"PTPv1 (IEEE1588-2002)", "PTPv2 (IEEE1588-2008)", "PTPv2.1 (IEEE1588-2019)"});
  OnChange(version, &PtpPage::RunPtpVersionRule);
  BindReset(*rows.ResetButton(row));
  row = rows.Row();
  rows.Label(row, kTransmissionTypeLabel);
  transmission = rows.Choice(row, kIdPtpTransmissionType, {"Unicast", "Multicast"});
  OnChange(transmission, &PtpPage::RunTransmissionTypeRule);
  row = rows.Row();
  rows.Label(row, kClockTypeLabel);
  clockType = rows.Choice(row, kIdPtpClockType, {"Master", "Slave", "Auto"});
  // Scope::None, because RunClockTypeRule opens its own LoadScope. It is also called from outside
  // the page.
  OnChange(clockType, &PtpPage::RunClockTypeRule, Scope::None);
  row = shown.Keep(S::ProfileRow, rows.Row());
  rows.Label(row, kProfileLabel);
  profile = rows.Choice(row, kIdPtpProfile, {"Custom", "C37.238 (Power)", "G.8275.1 (Telecom II)", "SMPTE"});
  OnChange(profile, &PtpPage::RunProfileRule);
  row = shown.Keep(S::ProfileVersionRow, rows.Row());
  rows.Label(row, kProfileVersionLabel);
  profileVersion = rows.Choice(row, kIdPtpProfileVersion, {"C37.238-2011", "C37.238-2017"});
  OnChange(profileVersion, &PtpPage::RunProfileVersionRule);
  row = shown.Keep(S::ScopeRow, rows.Row());
  rows.Label(row, kMulticastScopeLabel);
  scope = rows.Choice(row, kIdPtpMulticastScope,
                      {"FF00 (reserved)", "FF01 (Interface-Local)", "FF02 (Link-Local)", "FF03 (reserved)",
                       "FF04 (Admin-Local)", "FF05 (Site-Local)", "FF06 (unassigned)", "FF07 (unassigned)",
                       "FF08 (Organization-Local)", "FF09 (unassigned)", "FF0A (unassigned)", "FF0B (unassigned)",
                       "FF0C (unassigned)", "FF0D (unassigned)", "FF0E (Global)", "FF0F (reserved)"});
  rows.Unit(row, "::181");
  row = shown.Keep(S::DestinationMacRow, rows.Row());
  rows.Label(row, "Destination MAC Address:");
  destinationMac =
      rows.Choice(row, kIdPtpDestinationMac, {"01:80:C2:00:00:0E (non-forw.)", "01:1B:19:00:00:00 (forw.)"});
  row = shown.Keep(S::TimestampingRow, rows.Row());
  rows.Label(row, "Timestamping Mechanism:");
  timestamping = rows.Choice(row, kIdPtpTimestamping, {"One-Step", "Two-Step"});
  row = shown.Keep(S::SubdomainRow, rows.Row());
  rows.Label(row, "Subdomain:");
  wxBoxSizer* column = rows.Column(row);
  subdomain = rows.ColumnChoice(column, kIdPtpSubdomain, {"_DFLT", "_ALT1", "_ALT2", "_ALT3", "Custom"});
  // With no rule, the handler only opens and closes a load scope. Its end recomputes the rows from
  // the new subdomain selection, which VisibilityState reads.
  OnChange(subdomain, nullptr);
  customSubdomain = rows.ColumnText(column, kIdPtpCustomSubdomain, Fit::Centre);
  // The custom subdomain text takes at most 16 characters at the keyboard.
  customSubdomain->SetMaxLength(16);
  shown.Keep(S::CustomSubdomainText, customSubdomain);
  row = shown.Keep(S::SdoIdRow, rows.Row());
  rows.Label(row, kSdoIdLabel);
  sdoId = HexField(rows, row, kIdPtpSdoId);
  row = shown.Keep(S::DomainRow, rows.Row());
  rows.Label(row, kDomainLabel);
  domain = rows.Text(row, kIdPtpDomain);
  row = shown.Keep(S::TimeoutRow, rows.Row());
  rows.Label(row, kAnnounceReceiptTimeoutLabel);
  timeout = rows.Text(row, kIdPtpAnnounceReceiptTimeout);
  rows.Unit(row, "Intervals");
  row = shown.Keep(S::AnnounceRow, rows.Row());
  rows.Label(row, kAnnounceIntervalLabel);
  announce = rows.Choice(row, kIdPtpAnnounceInterval, kIntervals);
  row = shown.Keep(S::SyncRow, rows.Row());
  rows.Label(row, kSyncIntervalLabel);
  sync = rows.Choice(row, kIdPtpSyncInterval, kIntervals);
  row = shown.Keep(S::DelayRequestRow, rows.Row());
  rows.Label(row, kDelayRequestIntervalLabel);
  delayRequest = rows.Choice(row, kIdPtpDelayRequestInterval, kIntervals);
  row = shown.Keep(S::DelayMechanismRow, rows.Row());
  rows.Label(row, kDelayMechanismLabel);
  delayMechanism = rows.Choice(row, kIdPtpDelayMechanism, {"P2P", "E2E"});
  OnChange(delayMechanism, nullptr);
  row = shown.Keep(S::HybridRow, rows.Row());
  hybrid = rows.CheckBox(row, kIdPtpHybrid, "Hybrid (Mixed Multicast/Unicast) Mode");

  // The three PTPv1 rows sit in one vertical sizer kept as V1Block, so a single key shows or hides
  // them together.
  auto* v1Block = new wxBoxSizer(wxVERTICAL);
  shown.Keep(S::V1Block, v1Block);
  rows.Sizer()->Add(v1Block, 0, wxEXPAND, 0);
  // A second builder on the same panel. Its rows go into v1Block rather than the page's main
  // sizer.
  PageRowBuilder v1Rows = RowsOn(rows.Panel(), v1Block);
  row = v1Rows.Row();
  v1Rows.Label(row, kClockStratumV1Label);
  clockStratumV1 = v1Rows.Text(row, kIdPtpClockStratumV1);
  row = v1Rows.Row();
  v1Rows.Label(row, kClockVarianceV1Label);
  clockVarianceV1 = v1Rows.Text(row, kIdPtpClockVarianceV1);
  row = v1Rows.Row();
  v1Rows.Label(row, "Clock Identifier:");
  clockIdentifierV1 = v1Rows.Text(row, kIdPtpClockIdentifierV1);
  // The PTPv1 clock identifier takes at most four characters.
  clockIdentifierV1->SetMaxLength(4);

  row = shown.Keep(S::CapacityRow, rows.Row());
  rows.Label(row, kCapacityLabel);
  capacity = rows.Text(row, kIdPtpCapacity);
  rows.Unit(row, "/sec");
  row = shown.Keep(S::DurationRow, rows.Row());
  rows.Label(row, kTransmissionDurationLabel);
  duration = rows.Text(row, kIdPtpTransmissionDuration);
  rows.Unit(row, "sec");
  row = shown.Keep(S::LoadBalancingRow, rows.Row());
  loadBalancing = rows.CheckBox(row, kIdPtpLoadBalancing, "Unicast Load Balancing");
  OnChange(loadBalancing, &PtpPage::RunLoadBalancingRule, Scope::None);
  row = shown.Keep(S::GroupIdRow, rows.Row());
  groupIdsLabel = rows.Label(row, kGroupIdsLabel);
  groupIds = rows.Text(row, kIdPtpGroupIds);
  row = shown.Keep(S::ValidityRow, rows.Row());
  validityLabel = rows.Label(row, kRecommendationValidityLabel);
  validity = rows.Text(row, kIdPtpRecommendationValidity);
  validityUnit = rows.Unit(row, "Intervals");
  row = shown.Keep(S::HoppingRow, rows.Row());
  avoidHopping = rows.CheckBox(row, kIdPtpAvoidMasterHopping, "Avoid Master Hopping");
  // The master rows' first wording, the labels with a colon; the
  // load-balancing rule words them from the loader on.
  const PtpMasterLabels masters = PtpMasterLabelsFor(false);
  row = shown.Keep(S::PrimaryRow, rows.Row());
  // The std::string temporary lives until the end of the full expression, so the c_str pointer
  // stays valid while Label uses it.
  primaryLabel = rows.Label(row, (std::string(masters.primary) + ":").c_str());
  column = rows.Column(row);
  primaryMac = rows.ColumnText(column, kIdPtpPrimaryMasterMac, Fit::Centre);
  primaryIPv4 = rows.ColumnText(column, kIdPtpPrimaryMasterIPv4, Fit::Centre);
  primaryIPv6 = rows.ColumnText(column, kIdPtpPrimaryMasterIPv6, Fit::Centre);
  row = shown.Keep(S::AlternateCheckRow, rows.Row());
  alternateMaster = rows.CheckBox(row, kIdPtpAlternateMaster, masters.alternateCheck);
  // Scope::None, since this rule only enables and disables controls.
  OnChange(alternateMaster, &PtpPage::RunAlternateMasterRule, Scope::None);
  row = shown.Keep(S::AlternateRow, rows.Row());
  alternateLabel = rows.Label(row, (std::string(masters.alternate) + ":").c_str());
  column = rows.Column(row);
  alternateMac = rows.ColumnText(column, kIdPtpAlternateMasterMac, Fit::Centre);
  alternateIPv4 = rows.ColumnText(column, kIdPtpAlternateMasterIPv4, Fit::Centre);
  alternateIPv6 = rows.ColumnText(column, kIdPtpAlternateMasterIPv6, Fit::Centre);
  row = shown.Keep(S::MessageTypeSpecificRow, rows.Row());
  rows.Label(row, kMessageTypeSpecificLabel);
  messageTypeSpecific = HexField(rows, row, kIdPtpMessageTypeSpecific);
  row = rows.Row();
  rows.Label(row, kUtcOffsetLabel);
  utcOffset = rows.Text(row, kIdPtpUtcOffset);
  rows.Unit(row, "sec");
  row = shown.Keep(S::SecurityRow, rows.Row());
  security = rows.CheckBox(row, kIdPtpSecurityMechanism, "Security Mechanism");
  OnChange(security, &PtpPage::RunSecurityRule);

  // The address fields are kept one by one, beside their rows, so visibility can show only the
  // MAC, IPv4 or IPv6 field inside a shown master row.
  shown.Keep(S::PrimaryMacText, primaryMac);
  shown.Keep(S::PrimaryIPv4Text, primaryIPv4);
  shown.Keep(S::PrimaryIPv6Text, primaryIPv6);
  shown.Keep(S::AlternateMacText, alternateMac);
  shown.Keep(S::AlternateIPv4Text, alternateIPv4);
  shown.Keep(S::AlternateIPv6Text, alternateIPv6);

  // The builder's first look: the rules decide from the loader on.
  for (S hidden : {S::ProfileVersionRow, S::DestinationMacRow, S::SubdomainRow, S::AnnounceRow, S::SyncRow, S::V1Block,
                   S::CapacityRow, S::DurationRow, S::GroupIdRow, S::AlternateRow, S::MessageTypeSpecificRow})
    shown.Row(hidden)->ShowItems(false);
  // The primary column starts with only its MAC field. The alternate fields need no hiding here
  // because AlternateRow as a whole is hidden above.
  primaryIPv4->Hide();
  primaryIPv6->Hide();
}

// Loader.

void PtpPage::Load() {
  // The scope spans the whole load, including the LoadScope that RunClockTypeRule nests inside it.
  // Every show, hide and layout therefore waits for this function's return.
  LoadScope load(host);
  const KRTUnitGroup& group = host.WorkingGroup();
  const KRTPTPParamsValues params = group.GetPTPParams()->GetValues();
  const KRTPTPProfileValues storedProfile = group.GetPTPProfileParams()->GetValues();
  PtpPageView view;
  {
    // The unicast values, group ids and both master addresses are read together while the lock is
    // held. The lock is released at the block's end, before any control is touched.
    const KRTPTPUnicastParams* unicast = group.GetPTPUnicastParams();
    KRTLock hold(unicast);
    view = ViewPtpPage(params, storedProfile,
                       {unicast->GetValues(), unicast->GetGroupIds(), unicast->GetPrimaryMasterAddress(),
                        unicast->GetAlternateMasterAddress()},
                       group.GetNetworkProtocol());
  }
  // Each choice is selected before its rule runs, because the rules rebuild later lists. Later
  // choices are selected only after those rules have run, since SetChoiceItems leaves them with no
  // selection.
  SelectItem(*version, view.versionItem);
  RunPtpVersionRule();
  // For version 1 the version rule has already forced multicast. For 2 and 0x12 the stored
  // transmission is selected and its rule rebuilds the clock type and profile lists.
  if (params.version > 1) {
    SelectItem(*transmission, view.transmissionItem);
    RunTransmissionTypeRule();
  }
  SelectItem(*clockType, view.clockTypeItem);
  RunClockTypeRule();
  // RunProfileRule may write profile defaults into timestamping, domain, timeout, the intervals,
  // delay mechanism and hybrid. The stored values set below overwrite them.
  SelectItem(*profile, view.profileItem);
  RunProfileRule();
  SelectItem(*profileVersion, view.profileVersionItem);
  RunProfileVersionRule();
  SelectItem(*scope, view.scopeItem);
  SelectItem(*destinationMac, view.destinationMacItem);
  SelectItem(*timestamping, view.timestampingItem);
  // The switches made during loading must not leave a clock type or profile remembered for the
  // user's first change of transmission type.
  rememberedClockType = rememberedProfile = -1;
  SelectItem(*subdomain, view.subdomainItem);
  SetStoredText(*customSubdomain, wxString::FromUTF8(view.customSubdomain));
  SetStoredText(*sdoId, view.sdoId);
  SetStoredText(*domain, view.domain);
  SetStoredText(*timeout, view.announceReceiptTimeout);
  SelectItem(*announce, view.announceItem);
  SelectItem(*sync, view.syncItem);
  SelectItem(*delayRequest, view.delayRequestItem);
  SelectItem(*delayMechanism, view.delayMechanismItem);
  hybrid->SetValue(view.hybrid);
  SetStoredText(*clockStratumV1, view.clockStratumV1);
  SetStoredText(*clockVarianceV1, view.clockVarianceV1);
  SetStoredText(*clockIdentifierV1, wxString::FromUTF8(view.clockIdentifierV1));
  SetStoredText(*capacity, view.capacity);
  SetStoredText(*duration, view.transmissionDuration);
  loadBalancing->SetValue(view.loadBalancing);
  // Run right after its box is set, so the enabling and master labels match the stored flag.
  RunLoadBalancingRule();
  SetStoredText(*groupIds, view.groupIds);
  SetStoredText(*validity, view.recommendationValidity);
  avoidHopping->SetValue(view.avoidMasterHopping);
  SetStoredText(*primaryIPv4, view.primaryMaster.ipv4);
  SetStoredText(*primaryIPv6, view.primaryMaster.ipv6);
  SetStoredText(*primaryMac, view.primaryMaster.mac);
  alternateMaster->SetValue(view.alternateMasterOn);
  // Enables or disables the alternate master's label and fields to match the stored flag.
  RunAlternateMasterRule();
  SetStoredText(*alternateIPv4, view.alternateMaster.ipv4);
  SetStoredText(*alternateIPv6, view.alternateMaster.ipv6);
  SetStoredText(*alternateMac, view.alternateMaster.mac);
  SetStoredText(*messageTypeSpecific, view.messageTypeSpecific);
  SetStoredText(*utcOffset, view.utcOffset);
  security->SetValue(view.security);
  // Last, so the security page is placed from the state every earlier field now holds.
  RunSecurityRule();
}

// Rules.

void PtpPage::RunPtpVersionRule() {
  // A PTPv1 selection forces multicast before the transmission rule rebuilds the lists. It also
  // forces delay mechanism item 1 and unchecks hybrid.
  const bool v1 = version->GetSelection() == kPtpVersionV1Item;
  if (v1) transmission->SetSelection(kPtpMulticast);
  RunTransmissionTypeRule();
  RunClockTypeRule();
  if (v1) {
    delayMechanism->SetSelection(1);  // E2E
    hybrid->SetValue(false);
  }
  RunSecurityRule();
}

void PtpPage::RunTransmissionTypeRule() {
  // SwitchPtpTransmission takes the remembered and current clock type and profile and returns what
  // to select in the new lists and what to remember.
  const int transmissionItem = transmission->GetSelection();
  const PtpTransmissionSwitch to = SwitchPtpTransmission(
      rememberedClockType, rememberedProfile, clockType->GetSelection(), profile->GetSelection(), transmissionItem);
  rememberedClockType = to.rememberedClockType;
  rememberedProfile = to.rememberedProfile;
  SetChoiceItems(*clockType, PtpClockTypeItems(transmissionItem));
  SetChoiceItems(*profile, PtpProfileItems(transmissionItem));
  // The clock type is selected and its rule run before the profile. RunProfileRule may rebuild the
  // clock type list again for multicast.
  SelectItem(*clockType, to.clockType);
  RunClockTypeRule();
  SelectItem(*profile, to.profile);
  RunProfileRule();
}

void PtpPage::RunClockTypeRule() {
  // Opens its own scope because Scope::None binds it and it is called from outside the page.
  LoadScope load(host);
  const PtpVisibility visibility = ComputePtpVisibility(VisibilityState());
  // A non-empty timeout proposal overwrites the announce receipt timeout text. An empty one leaves
  // the field as it is.
  if (!visibility.timeoutProposal.empty()) SetFieldText(*timeout, visibility.timeoutProposal);
  HostPages pages{host};
  PlaceClockTypePages(pages, visibility);
}

void PtpPage::RunProfileRule() {
  // Both profile pages are hidden first. Only the unicast master with the SMPTE profile shows one
  // again here.
  host.HidePage(kPagePTPSMPTE);
  host.HidePage(kPagePTPC37238);
  const int transmissionItem = transmission->GetSelection();
  // PtpProfileInUse maps the selection through the selected version before it is compared with
  // profile items.
  const int profileItem = PtpProfileInUse(SelectedVersion(), profile->GetSelection());
  if (transmissionItem == kPtpMulticast) {
    const int clockItem = clockType->GetSelection();
    const std::vector<const char*> clockTypes = PtpClockTypeItems(transmissionItem, profileItem);
    SetChoiceItems(*clockType, clockTypes);
    // The clock type list is rebuilt for the profile. PtpClockTypeAfterProfile picks the item to
    // keep from the old selection and the new list's size.
    SelectItem(*clockType, PtpClockTypeAfterProfile(clockItem, int(clockTypes.size())));
    RunClockTypeRule();
    const ProfileDefaults defaults = ProfileDefaultsFor(transmissionItem, profileItem);
    // When editionFirst is set, the edition defaults are written first. The profile defaults that
    // follow then win on any field both set.
    if (defaults.editionFirst) RunProfileVersionRule();
    WriteProfileDefaults(defaults);
  } else if (transmissionItem == kPtpUnicast) {
    if (clockType->GetSelection() == kPtpMaster && profileItem == kPtpProfileSmpte) host.ShowPage(kPagePTPSMPTE);
    WriteProfileDefaults(ProfileDefaultsFor(transmissionItem, profileItem));
  }
}

// Writes only the defaults that are set, leaving other fields as they are. The Quality page gets
// the same defaults for its own fields.
void PtpPage::WriteProfileDefaults(const ProfileDefaults& d) {
  if (d.timestampingItem) SelectItem(*timestamping, *d.timestampingItem);
  if (d.domain) SetFieldText(*domain, DecimalText(*d.domain));
  if (d.announceReceiptTimeout) SetFieldText(*timeout, DecimalText(*d.announceReceiptTimeout));
  if (d.announceItem) SelectItem(*announce, *d.announceItem);
  if (d.syncItem) SelectItem(*sync, *d.syncItem);
  if (d.delayRequestItem) SelectItem(*delayRequest, *d.delayRequestItem);
  if (d.delayMechanismItem) SelectItem(*delayMechanism, *d.delayMechanismItem);
  if (d.uncheckHybrid) hybrid->SetValue(false);
  quality.WriteProfileDefaults(d);
}

void PtpPage::RunProfileVersionRule() {
  const int profileItem = PtpProfileInUse(SelectedVersion(), profile->GetSelection());
  // Applies only to multicast with the C37.238 profile in use. Otherwise nothing is written.
  if (transmission->GetSelection() != kPtpMulticast || profileItem != kPtpProfileC37238) return;
  const ProfileVersionDefaults d = ProfileVersionDefaultsFor(profileVersion->GetSelection(), clockType->GetSelection());
  if (d.domain) SetFieldText(*domain, DecimalText(*d.domain));
  if (d.announceReceiptTimeout) SetFieldText(*timeout, DecimalText(*d.announceReceiptTimeout));
}

void PtpPage::RunLoadBalancingRule() {
  // Enables the group ids, validity and avoid-hopping controls with the box. It also rewords the
  // master rows for the new state.
  const bool on = loadBalancing->GetValue();
  for (wxWindow* window :
       std::initializer_list<wxWindow*>{groupIdsLabel, groupIds, validityLabel, validity, validityUnit, avoidHopping})
    window->Enable(on);
  const PtpMasterLabels labels = PtpMasterLabelsFor(on);
  primaryLabel->SetLabel(wxGetTranslation(labels.primary));
  alternateMaster->SetLabel(wxGetTranslation(labels.alternateCheck));
  alternateLabel->SetLabel(wxGetTranslation(labels.alternate));
}

void PtpPage::RunAlternateMasterRule() {
  const bool on = alternateMaster->GetValue();
  for (wxWindow* window : std::initializer_list<wxWindow*>{alternateLabel, alternateMac, alternateIPv4, alternateIPv6})
    window->Enable(on);
}

void PtpPage::RunSecurityRule() {
  HostPages pages{host};
  PlaceSecurityPage(pages, ComputePtpVisibility(VisibilityState()));
}

// What the rows and pages follow.

uint8_t PtpPage::SelectedVersion() const { return PtpVersionFromItem(version->GetSelection(), 0); }

PtpVisibilityInput PtpPage::VisibilityState() const {
  PtpVisibilityInput in;
  // True only when the Main page's simulation mode item equals the PTP item.
  in.ptpMode = host.SimulationModeItem() == int(SimulationMode::PTP);
  in.version = SelectedVersion();
  in.transmission = transmission->GetSelection();
  in.clockType = clockType->GetSelection();
  in.profile = profile->GetSelection();
  in.profileVersion = profileVersion->GetSelection();
  in.protocol = host.NetworkProtocolItem();
  in.security = security->GetValue();
  in.delayMechanism = delayMechanism->GetSelection();
  in.subdomain = subdomain->GetSelection();
  // The Quality, SMPTE and C37.238 pages' choices also decide rows and pages here.
  const PtpQualityPage::Choices qualityChoices = quality.Selections();
  in.gmClockId = qualityChoices.gmClockId;
  in.parentClockId = qualityChoices.parentClockId;
  in.timeSource = qualityChoices.timeSource;
  in.frameRate = smpte.FrameRateItem();
  in.includeAtoi = power.IncludesAtoi();
  return in;
}

void PtpPage::ShowVisibility() {
  // A null version means Build has not run yet, so there are no controls to show.
  if (!version) return;
  const PtpVisibilityInput state = VisibilityState();
  // Outside PTP mode the rows keep whatever state they have.
  if (!state.ptpMode) return;
  const PtpVisibility visibility = ComputePtpVisibility(state);
  shown.Apply(visibility, host);
  // Enable is called only when the state changes.
  if (transmission->IsEnabled() != visibility.transmissionEnabled) transmission->Enable(visibility.transmissionEnabled);
  if (delayMechanism->IsEnabled() != visibility.delayMechanismEnabled)
    delayMechanism->Enable(visibility.delayMechanismEnabled);
}

// Handlers: each runs its rule inside a scope, so that the rows and pages
// change once, and passes its event on.

void PtpPage::OnChange(wxChoice* choice, void (PtpPage::*rule)(), Scope scope) {
  choice->Bind(wxEVT_CHOICE, RuleHandler(rule, scope));
}

void PtpPage::OnChange(wxCheckBox* box, void (PtpPage::*rule)(), Scope scope) {
  box->Bind(wxEVT_CHECKBOX, RuleHandler(rule, scope));
}

std::function<void(wxCommandEvent&)> PtpPage::RuleHandler(void (PtpPage::*rule)(), Scope scope) {
  // The handler captures this, so the page must outlive the bound controls. A null rule under
  // Scope::Load only opens and closes a scope. Under Scope::None it does nothing but skip.
  return [this, rule, scope](wxCommandEvent& event) {
    if (scope == Scope::Load) {
      LoadScope load(host);
      if (rule) (this->*rule)();
    } else if (rule) {
      (this->*rule)();
    }
    // Skip lets other handlers bound to the same event still receive it.
    event.Skip();
  };
}

// Reading into the form on OK.

void PtpPage::Read(PtpForm& form) const {
  // The stored values serve as fallbacks for choices that have no selection.
  const KRTUnitGroup& group = host.WorkingGroup();
  const KRTPTPParamsValues stored = group.GetPTPParams()->GetValues();
  const KRTPTPProfileValues storedProfile = group.GetPTPProfileParams()->GetValues();
  PtpPageForm& page = form.page;
  page.version = PtpVersionFromItem(version->GetSelection(), stored.version);
  page.transmission = SelectionOr(*transmission, stored.transmissionType);
  // The lists as the rules built them, and the stored values' own lists.
  const int transmissionItem = transmission->GetSelection();
  const int profileItem = PtpProfileInUse(SelectedVersion(), profile->GetSelection());
  // Rebuilds the clock type list the way the rules built it: from the profile under multicast, and
  // with -1 under unicast.
  const int listProfile = transmissionItem == kPtpMulticast ? profileItem : -1;
  // ReadPtpListedChoice is given the selection, the list as built, the stored transmission's list
  // and the stored clock mode. It returns the value and whether it was listed.
  const PtpListedChoice clock =
      ReadPtpListedChoice(clockType->GetSelection(), PtpClockTypeItems(transmissionItem, listProfile),
                          PtpClockTypeItems(stored.transmissionType), stored.clockMode);
  page.clockType = clock.value;
  page.clockTypeListed = clock.listed;
  const PtpListedChoice listed = ReadPtpListedChoice(profileItem, PtpProfileItems(transmissionItem),
                                                     PtpProfileItems(stored.transmissionType), stored.profile);
  page.profile = listed.value;
  page.profileListed = listed.listed;
  page.profileVersion = SelectionOr(*profileVersion, storedProfile.powerProfileVersion);
  page.ipv6Scope = uint8_t(SelectionOr(*scope, stored.ipv6MulticastScope));
  page.forwardableMac = SelectedFlagOr(*destinationMac, storedProfile.forwardableDestinationMac);
  page.twoStep = SelectedFlagOr(*timestamping, stored.twoStep);
  const int subdomainItem = subdomain->GetSelection();
  // Items below the custom item take a name from kPtpSubdomainNames, and the custom item takes the
  // typed text. With no selection, or any other item, the stored subdomain name is used.
  page.subdomain = subdomainItem >= 0 && subdomainItem < kPtpCustomSubdomainItem ? kPtpSubdomainNames[subdomainItem]
                   : subdomainItem == kPtpCustomSubdomainItem                    ? FieldText(*customSubdomain)
                                                              : ModelTextToUtf8(stored.subdomainName);
  // Text fields are read as they stand, whether their rows are shown or not.
  page.sdoId = FieldText(*sdoId);
  page.domain = FieldText(*domain);
  page.announceReceiptTimeout = FieldText(*timeout);
  page.announceInterval = PtpIntervalFromItem(announce->GetSelection(), stored.announceInterval);
  page.syncInterval = PtpIntervalFromItem(sync->GetSelection(), stored.syncInterval);
  page.delayReqInterval = PtpIntervalFromItem(delayRequest->GetSelection(), stored.delayReqInterval);
  page.delayMechanism = SelectionOr(*delayMechanism, stored.delayMechanism);
  page.hybrid = hybrid->GetValue();
  page.clockStratumV1 = FieldText(*clockStratumV1);
  page.clockVarianceV1 = FieldText(*clockVarianceV1);
  page.clockIdentifierV1 = FieldText(*clockIdentifierV1);
  page.capacity = FieldText(*capacity);
  page.transmissionDuration = FieldText(*duration);
  page.loadBalancing = loadBalancing->GetValue();
  page.groupIds = FieldText(*groupIds);
  page.recommendationValidity = FieldText(*validity);
  page.avoidMasterHopping = avoidHopping->GetValue();
  page.primaryMaster = {FieldText(*primaryMac), FieldText(*primaryIPv4), FieldText(*primaryIPv6)};
  page.alternateMasterOn = alternateMaster->GetValue();
  page.alternateMaster = {FieldText(*alternateMac), FieldText(*alternateIPv4), FieldText(*alternateIPv6)};
  page.messageTypeSpecific = FieldText(*messageTypeSpecific);
  page.utcOffset = FieldText(*utcOffset);
  page.security = security->GetValue();

  // The other PTP pages are read whether they are in the notebook or not.
  quality.Read(form.quality);
  smpte.Read(form.smpte);
  power.Read(form.c37238);
}
