/*
 * Copies what the status window shows out of the locked model into plain snapshot structs that the
 * text formatters read. ReadStatusTick is the per-tick entry point. Under the group's lock it
 * refills the unit items when needed, settles the selection, shares the selected unit, and reads
 * either the NTP snapshot or the PTP snapshot with its port-state counts. Each per-object reader
 * takes that object's own lock, nested inside the group's and the unit's, so every copy is
 * consistent with itself.
 */
#include "views/StatusSnapshot.h"

#include "model/KRTNTPParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "views/UnitSelection.h"

namespace {

// The unit at the selection, borrowed; the caller holds the group's lock.
KRTUnit* SelectedUnit(const KRTUnitGroup& group, int selected) {
  // A negative selection gives null without calling GetUnit.
  return selected >= 0 ? group.GetUnit(size_t(selected)) : nullptr;
}

// Unicast slaves carry no interval-known flag, so their intervals default to not known.
PtpIntervalValues Interval(const KRTPTPIntervalInfo& info, bool known = false) {
  return PtpIntervalValues{info.logInterval, info.durationUs, known};
}

NtpServerValues ReadServer(const KRTNTPServer& server) {
  KRTLock hold(&server);
  NtpServerValues values;
  const KRTNetAddr* address = server.GetAddress();
  // The address text is made only for a real address; a zero address leaves it empty and
  // FormatNtpView shows "-".
  values.addressZero = address->IsZero();
  if (!values.addressZero) values.address = address->ToString();
  values.port = server.GetPort();
  values.leapIndicator = server.GetLeapIndicator();
  values.version = server.GetVersion();
  values.stratum = server.GetStratum();
  values.precision = server.GetPrecision();
  values.rootDelay = server.GetRootDelay();
  values.rootDispersion = server.GetRootDispersion();
  values.referenceId = server.GetRefId();
  return values;
}

PtpMasterValues ReadMaster(const KRTPTPMaster& master) {
  KRTLock hold(&master);
  PtpMasterValues values;
  const KRTNetAddr* address = master.GetAddress();
  values.addressZero = address->IsZero();
  if (!values.addressZero) values.address = address->ToString();
  values.clockIdentity = master.GetClockIdentity();
  values.priority1 = master.GetPriority1();
  values.clockClass = master.GetClockClass();
  values.clockAccuracy = master.GetClockAccuracy();
  values.priority2 = master.GetPriority2();
  values.clockVariance = master.GetClockVariance();
  values.grandmasterIdentity = master.GetGrandmasterIdentity();
  // Each interval takes the master's own valid flag as its known flag, which the multicast
  // formatting tests.
  values.announce = Interval(master.GetAnnounceInfo(), master.GetAnnounceIntervalValid());
  values.sync = Interval(master.GetSyncInfo(), master.GetSyncIntervalValid());
  values.delayRequest = Interval(master.GetDelayReqInfo(), master.GetDelayIntervalValid());
  return values;
}

PtpSlaveValues ReadSlave(const KRTPTPUnicastSlave& slave) {
  KRTLock hold(&slave);
  return PtpSlaveValues{slave.GetMasterAddress()->ToString(), Interval(slave.GetAnnounceInfo()),
                        Interval(slave.GetSyncInfo()), Interval(slave.GetDelayRespInfo())};
}

PtpControlledMasterValues ReadControlledMaster(const KRTPTPUnicastControlledMaster& master) {
  KRTLock hold(&master);
  PtpControlledMasterValues values;
  values.address = master.GetAddress()->ToString();
  values.announceLogInterval = master.GetAnnounceLogInterval();
  values.announceTimeSpanUs = master.GetAnnounceDurationUs();
  values.qualityValid = master.GetQualityValid();
  values.priority1 = master.GetPriority1();
  values.clockClass = master.GetClockClass();
  values.clockAccuracy = master.GetClockAccuracy();
  values.clockVariance = master.GetClockVariance();
  values.priority2 = master.GetPriority2();
  values.qualityExtra = master.GetQualityExtra();
  values.utilizationValid = master.GetUtilizationValid();
  values.utilization = master.GetUtilization();
  values.rate = master.GetRate();
  values.rateLimit = master.GetRateLimit();
  values.recommendation = master.GetRecommendations();
  return values;
}

// The unit's lists are read under its lock: a details reply empties and
// fills them under the same lock.
std::vector<PtpSlaveValues> ReadSlaves(const KRTUnit& unit) {
  KRTLock hold(&unit);
  std::vector<PtpSlaveValues> slaves;
  // Calls ReadSlave once per slave, each under its own lock nested inside the unit's.
  for (size_t i = 0; i < unit.GetUnicastSlaveCount(); ++i) slaves.push_back(ReadSlave(*unit.GetUnicastSlave(i)));
  return slaves;
}

void ReadUnitLists(const KRTUnit& unit, PtpUnitSnapshot* snapshot) {
  // Only the list the view shows is read; the other list stays empty.
  if (snapshot->view == PtpUnitView::Slave) {
    snapshot->slaves = ReadSlaves(unit);
  } else if (snapshot->view == PtpUnitView::ControlledMaster) {
    for (size_t i = 0; i < unit.GetControlledMasterCount(); ++i)
      snapshot->controlledMasters.push_back(ReadControlledMaster(*unit.GetControlledMaster(i)));
  }
}

}  // namespace

std::vector<std::string> ReadUnitItemTexts(const KRTUnitGroup& group) {
  KRTLock hold(&group);
  const int32_t protocol = group.GetNetworkProtocol();
  const uint32_t count = group.GetUnitCount();
  std::vector<std::string> texts;
  texts.reserve(count);
  // The protocol is read once, so every item text uses the same one.
  for (uint32_t i = 0; i < count; ++i) texts.push_back(UnitItemText(*group.GetUnit(i), protocol));
  return texts;
}

KRTRef<KRTUnit> ShareSelectedUnit(const KRTUnitGroup& group, int selected) {
  KRTLock hold(&group);
  // The selected unit is returned as a KRTRef made from the pointer borrowed under the group's
  // lock.
  return KRTRef<KRTUnit>::Share(SelectedUnit(group, selected));
}

NtpUnitSnapshot ReadNtpUnit(const KRTUnitGroup& group, int selected) {
  KRTLock hold(&group);
  NtpUnitSnapshot snapshot;
  const KRTUnit* unit = SelectedUnit(group, selected);
  // With no unit selected the defaults stand and unitSelected stays false, so FormatNtpView shows
  // "-" everywhere.
  if (unit == nullptr) return snapshot;
  snapshot.unitSelected = true;
  const KRTNTPParams* params = group.GetNTPParams();
  {
    // The parameters' lock is released before the unit's lock is taken, so only the group's lock
    // is held throughout.
    KRTLock holdParams(params);
    snapshot.pollMode = params->GetPollMode();
    snapshot.fastSyncPhase = params->GetFastSyncPhase();
    snapshot.requestIntervalUs = params->GetRequestIntervalUs();
  }
  snapshot.networkProtocol = group.GetNetworkProtocol();
  // The unit's lock covers the server pointer while ReadServer takes the server's own lock.
  KRTLock holdUnit(unit);
  snapshot.server = ReadServer(*unit->GetNTPServer());
  return snapshot;
}

PtpUnitSnapshot ReadPtpUnit(const KRTUnitGroup& group, int selected) {
  KRTLock hold(&group);
  PtpUnitSnapshot snapshot;
  const KRTUnit* unit = SelectedUnit(group, selected);
  if (unit == nullptr) return snapshot;
  snapshot.unitSelected = true;
  const KRTPTPParams* params = group.GetPTPParams();
  {
    KRTLock holdParams(params);
    // The view is chosen from parameters read under their lock, and it decides below which parts
    // of the unit are read.
    snapshot.view = ChoosePtpUnitView(params->GetTransmissionType(), params->GetClockMode());
    snapshot.configured = {params->GetAnnounceInterval(), params->GetSyncInterval(), params->GetDelayReqInterval()};
  }
  KRTLock holdUnit(unit);
  snapshot.portState = unit->GetPortState();
  // The master is read only for the two master views; otherwise it keeps its zero-address
  // defaults.
  if (snapshot.view == PtpUnitView::MasterMulticast || snapshot.view == PtpUnitView::MasterUnicast)
    snapshot.master = ReadMaster(*unit->GetPTPMaster());
  ReadUnitLists(*unit, &snapshot);
  return snapshot;
}

std::array<uint32_t, kKRTPortStateCount> ReadPortStateCounts(const KRTUnitGroup& group) {
  std::array<uint32_t, kKRTPortStateCount> counts{};
  // Counts start at zero. ReadPortStateCounts takes no lock of its own, and ReadStatusTick calls
  // it under the group's lock.
  group.GetPortStateCounts(counts.data());
  return counts;
}

std::optional<std::vector<PtpSlaveValues>> ReadPtpSlaves(const KRTUnitGroup& group, int selected) {
  KRTLock hold(&group);
  const KRTUnit* unit = SelectedUnit(group, selected);
  // Returns null for no unit, as opposed to an empty list for a unit serving no slaves.
  if (unit == nullptr) return std::nullopt;
  return ReadSlaves(*unit);
}

StatusTickSnapshot ReadStatusTick(const KRTUnitGroup& group, UnitChoiceState ntpChoice, UnitChoiceState ptpChoice,
                                  bool rowsDirty) {
  // The readers below take the same (recursive) lock again: this hold makes
  // them one snapshot.
  KRTLock hold(&group);
  StatusTickSnapshot tick;
  tick.kind = group.GetKind();
  // Other kinds return with only kind set, matching ChooseStatusParts, which shows no part for
  // them.
  if (tick.kind != kKRTKindNTP && tick.kind != kKRTKindPTP) return tick;
  // Each kind has its own unit choice, and only the matching one is used.
  const UnitChoiceState& choice = tick.kind == kKRTKindNTP ? ntpChoice : ptpChoice;
  tick.unitCount = group.GetUnitCount();
  tick.selected = choice.selected;
  if (NeedsUnitRefill(choice.itemCount, tick.unitCount, rowsDirty)) {
    tick.unitItems = ReadUnitItemTexts(group);
    // The selection is fitted to the refilled items, and that adjusted value drives the shared
    // unit and the unit snapshot below.
    tick.selected = SelectionAfterRefill(choice.selected, int(tick.unitItems->size()));
  }
  tick.unit = ShareSelectedUnit(group, tick.selected);
  if (tick.kind == kKRTKindNTP) {
    tick.ntp = ReadNtpUnit(group, tick.selected);
  } else {
    tick.ptp = ReadPtpUnit(group, tick.selected);
    tick.portStateCounts = ReadPortStateCounts(group);
  }
  return tick;
}
