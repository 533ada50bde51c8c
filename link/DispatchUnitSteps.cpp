// The service's reports about single units.
#include <vector>

#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/FrameBlocks.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTUnit.h"

namespace {

// Of an interval the service reports the rate and what is left of the
// duration; when the duration began stays the unit's own.
KRTPTPIntervalInfo ReportedInterval(KRTPTPIntervalInfo own, const KRTPTPIntervalInfo& reported) {
  own.logInterval = reported.logInterval;
  own.durationUs = reported.durationUs;
  return own;
}

// Every reported value but the extra words and byte, which stay as they were.
void CopyPTPMaster(KRTPTPMaster& target, const KRTPTPMaster& source) {
  KRTLock hold(&target);
  target.GetAddress()->Assign(source.GetAddress());
  target.SetClockIdentity(source.GetClockIdentity());
  target.SetPriority1(source.GetPriority1());
  target.SetClockClass(source.GetClockClass());
  target.SetClockAccuracy(source.GetClockAccuracy());
  target.SetPriority2(source.GetPriority2());
  target.SetClockVariance(source.GetClockVariance());
  target.SetGrandmasterIdentity(source.GetGrandmasterIdentity());
  target.SetAnnounceInfo(ReportedInterval(target.GetAnnounceInfo(), source.GetAnnounceInfo()));
  target.SetSyncInfo(ReportedInterval(target.GetSyncInfo(), source.GetSyncInfo()));
  target.SetDelayReqInfo(ReportedInterval(target.GetDelayReqInfo(), source.GetDelayReqInfo()));
  target.SetAnnounceIntervalValid(source.GetAnnounceIntervalValid());
  target.SetSyncIntervalValid(source.GetSyncIntervalValid());
  target.SetDelayIntervalValid(source.GetDelayIntervalValid());
}

}  // namespace

void OnNTPUnitDetails(DispatchContext& context) {
  KRTFoundUnit found = context.ReadUnit();
  RecordBlockView flag = context.Take(kKRTUnitFlagSize);
  if (!found || !flag) return;
  KRTRef<KRTNTPServer> server = context.Read<KRTNTPServer>(kKRTClassNTPServer);
  found.unit->SetNtpDetailFlag(flag.GetU32(0) != 0);
  // Every reported value replaces the unit's; the unit keeps its own objects.
  if (server) found.unit->GetNTPServer()->Assign(*server);
}

void OnPTPUnitDetails(DispatchContext& context) {
  KRTFoundUnit found = context.ReadUnit();
  RecordBlockView block = context.Take(KRTPTPUnitBlock::kSize);
  if (!found || !block) return;
  // Everything is read before the unit is locked; the counts are bounded by
  // the records that are really there.
  KRTRef<KRTPTPMaster> master = context.Read<KRTPTPMaster>(kKRTClassPTPMaster);
  auto masters = context.ReadList<KRTPTPUnicastControlledMaster>(kKRTClassPTPUnicastControlledMaster,
                                                                  block.GetU32(KRTPTPUnitBlock::kControlledMasters));
  auto slaves = context.ReadList<KRTPTPUnicastSlave>(kKRTClassPTPUnicastSlave, block.GetU32(KRTPTPUnitBlock::kUnicastSlaves));

  KRTUnit& unit = *found.unit;
  KRTLock hold(&unit);  // the views see the whole update at once
  unit.SetPortState(block.GetU8(KRTPTPUnitBlock::kPortState));
  unit.SetPortStateTime(block.GetU32(KRTPTPUnitBlock::kSeconds) +
                        block.GetU32(KRTPTPUnitBlock::kMilliseconds) / 1000.0);
  unit.SetPortStateValue(block.GetU32(KRTPTPUnitBlock::kPortStateValue));
  if (master) CopyPTPMaster(*unit.GetPTPMaster(), *master);
  unit.ClearControlledMasters();
  for (auto& entry : masters) unit.AddControlledMaster(entry.Detach());
  unit.ClearUnicastSlaves();
  for (auto& entry : slaves) unit.AddUnicastSlave(entry.Detach());
}
