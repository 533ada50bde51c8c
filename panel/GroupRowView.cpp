/*
 * Reads one unit group from the model into a GroupRowView. ReadGroupRowStatic fills the settings'
 * columns; ReadGroupRowDynamic fills the running flag and the interface, protocol summary, date
 * and runtime cells. Each takes the group's lock first, then briefly locks single parameter
 * objects. It copies their values into plain inputs and leaves the formatting to the GroupRowTexts
 * functions.
 */
#include "panel/GroupRowView.h"

#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/TextFormat.h"
#include "panel/GroupRowTexts.h"

// Every read below holds the group's lock: the parameter objects are borrowed
// and only the group's own setters replace them. Lock order: model, group,
// then the group's parameters.

namespace {

// A null address gives an empty text.
std::string AddressText(const KRTNetAddr* address) { return address ? address->ToString() : std::string(); }

std::string FirstAddress(const KRTUnitGroup& group) {
  const KRTUnit* unit = group.GetUnit(0);
  if (unit == nullptr) return std::string();  // the editor refuses such a group; nothing to show
  return FirstAddressText(unit->GetMacAddress()->ToString(), unit->GetIPAddress()->ToString(),
                          group.GetPrefixLength());
}

std::string NtpSummary(const KRTNTPParams& p) {
  NtpSummaryInput in;
  // The NTP parameters stay locked while every field is copied, so the summary reflects one state
  // of them.
  KRTLock hold(&p);
  in.stratum = p.GetStratum();
  in.serverSet = !p.GetServerAddress()->IsZero();
  in.server = p.GetServerAddress()->ToString();
  in.pollMode = p.GetPollMode();
  in.customIntervalMs = p.GetCustomIntervalMs();
  in.fastSyncIntervalMs = p.GetFastSyncIntervalMs();
  in.fastSyncDurationSecs = p.GetFastSyncDurationSecs();
  in.fastSyncDefaultIntervalSecs = p.GetFastSyncDefaultIntervalSecs();
  in.pollExponent = p.GetPollExponent();
  in.refIdType = p.GetRefIdType();
  in.referenceId = p.GetReferenceId();
  in.sourcePortType = p.GetSourcePortType();
  in.customSourcePort = p.GetCustomSourcePort();
  return NtpSummaryText(in);
}

std::string PtpSummary(const KRTPTPParams& p, const KRTPTPUnicastParams& unicast) {
  // The PTP parameters are copied as one value struct, and no lock on them is taken here, unlike
  // the NTP and unicast parameters.
  const KRTPTPParamsValues v = p.GetValues();
  PtpSummaryInput in;
  in.version = v.version;
  in.transmissionType = v.transmissionType;
  in.clockMode = v.clockMode;
  in.delayMechanism = v.delayMechanism;
  in.subdomainName = v.subdomainName;
  in.sdoId = v.sdoId;
  in.domainNumber = v.domainNumber;
  in.announceInterval = v.announceInterval;
  in.syncInterval = v.syncInterval;
  in.delayReqInterval = v.delayReqInterval;
  // The unicast parameters are locked and read only for a unicast slave, the one case in which
  // PtpSummaryText prints masters.
  if (in.transmissionType == 0 && in.clockMode == 1) {
    KRTLock hold(&unicast);
    in.loadBalancing = unicast.GetUseLoadBalancing();
    in.primaryMaster = unicast.GetPrimaryMasterAddress()->ToString();
    const KRTNetAddr* alternate = unicast.GetAlternateMasterAddress();
    // A zero alternate leaves the field empty, so the summary omits the parenthesised address.
    if (!alternate->IsZero()) in.alternateMaster = alternate->ToString();
  }
  return PtpSummaryText(in);
}

std::string ProtocolSummary(const KRTUnitGroup& group) {
  switch (group.GetKind()) {
    case kKRTKindNTP: return NtpSummary(*group.GetNTPParams());
    case kKRTKindPTP: return PtpSummary(*group.GetPTPParams(), *group.GetPTPUnicastParams());
    // Any other kind leaves the protocol cell empty.
    default: return std::string();
  }
}

}  // namespace

void ReadGroupRowStatic(const KRTUnitGroup& group, const std::string& daemonText, GroupRowView* row) {
  KRTLock hold(&group);
  auto& t = row->texts;
  t[kColDaemon] = daemonText;
  t[kColId] = StringPrintf("#%u", unsigned(group.GetId()));
  t[kColName] = group.GetName();
  t[kColOwner] = group.GetOwner();
  // The PTP version is read for every group, but GroupModeText uses it only for kind 1.
  t[kColMode] = GroupModeText(group.GetKind(), group.GetPTPParams()->GetVersion());
  t[kColUnits] = StringPrintf("%u", unsigned(group.GetUnitCount()));
  t[kColMacCache] = MacCacheText(group.GetMacCachePerGroup() != 0, group.GetMacCacheTimeout());
  t[kColNetworkProtocol] = NetworkProtocolText(group.GetNetworkProtocol());
  t[kColFirstAddress] = FirstAddress(group);
  const KRTNetAddr* gateway = group.GetGateway();
  t[kColGateway] = GatewayText(gateway->IsZero(), AddressText(gateway));
  t[kColDSCP] = DSCPText(group.GetDSCP());
  t[kColTimeout] = TimeoutText(group.GetRequestTimeout());
  const KRTVLANSimParams* vlan = group.GetVLANSimParams();
  {
    // Each parameter lock is scoped to its block, so the VLAN lock is released before the failure
    // lock is taken and only one parameter lock is held at a time.
    KRTLock holdVlan(vlan);
    t[kColVLAN] = VlanText(vlan->GetActive(), vlan->GetVlanId(), vlan->GetPriority(), vlan->GetCheckVlanIdsStrictly());
  }
  const KRTFailSimParams* fail = group.GetFailSimParams();
  {
    KRTLock holdFail(fail);
    t[kColFailure] =
        FailureText(fail->GetActive(), fail->GetTbfFrom(), fail->GetTbfTo(), fail->GetTtrFrom(), fail->GetTtrTo());
  }
}

void ReadGroupRowDynamic(const KRTDaemon& daemon, const KRTUnitGroup& group, GroupRowView* row) {
  KRTLock hold(&group);
  auto& t = row->texts;
  row->running = group.IsRunning();
  // The flag is reset on every read; when no interface index matches, the Interface text is not
  // written and keeps what it showed.
  row->interfaceFound = false;
  // Both sides are widened to int64_t, so the comparison does not depend on the signedness of
  // either index type.
  const int64_t index = int64_t(group.GetInterfaceIndex());
  for (size_t i = 0; i < daemon.GetInterfaceCount(); ++i) {
    const KRTNetIf* netIf = daemon.GetInterface(i);
    if (netIf == nullptr || int64_t(netIf->GetIndex()) != index) continue;
    t[kColInterface] = InterfaceText(netIf->GetName(), netIf->GetDescription());
    row->interfaceFound = true;
    break;
  }
  t[kColProtocolParameters] = ProtocolSummary(group);
  const KRTStats* stats = group.GetStats();
  const KRTDateSimParams* date = group.GetDateSimParams();
  // The date parameters and statistics are read under the group's lock only.
  t[kColDate] = DateText(row->running, date->GetActive(), stats->GetSampleTime(), date->GetPendingLeapSecond());
  t[kColRuntime] = RuntimeText(stats->GetElapsed());
}
