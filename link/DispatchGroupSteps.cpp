// The service's reports about its unit groups.
#include <array>

#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/FrameHeader.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTStats.h"
#include "model/KRTUnitGroup.h"

namespace {

// Fixed fields of a port-state counts frame: the group id and nine counts.
constexpr uint32_t kPortStateCountsSize = 4 + 4 * kKRTPortStateCount;

void MarkRowsDirty(KRTDaemon& daemon) { daemon.SetRowsDirty(1); }

enum class GroupChange { kStart, kStop, kDelete };

// Start, stop and delete work by the group's index, so the model's lock is
// held from the find to the change. (With the mark-only flag, which every
// connection of the controller has, the marks only flip the running flag.)
void ChangeGroup(DispatchContext& context, GroupChange change) {
  uint32_t id;
  if (!context.ReadU32(id)) return;
  KRTDaemon& daemon = context.Daemon();
  KRTRef<KRTUnitGroup> group;  // outlives the lock: a last release happens after it
  KRTLock hold(&daemon);
  // The answer to a delete the program asked is about the group that went
  // then, never about one that holds its id by now.
  if (change == GroupChange::kDelete && daemon.TakeDeleteAnswer(id)) return;
  size_t index = 0;
  group = KRTRef<KRTUnitGroup>::Share(daemon.FindUnitGroupById(id, &index));
  if (!group) return;
  const bool running = group->IsRunning();
  switch (change) {
    case GroupChange::kStart:
      if (!running) daemon.MarkGroupStarted(index, context.MarkOnly(), true);
      break;
    case GroupChange::kStop:
      if (running) daemon.MarkGroupStopped(index, context.MarkOnly());
      break;
    case GroupChange::kDelete:
      if (running) daemon.MarkGroupStopped(index, context.MarkOnly());
      daemon.RemoveUnitGroupAt(index);
      MarkRowsDirty(daemon);
      break;
  }
}

}  // namespace

// A group that would take the service's units past its MAC range is refused
// before a unit is built; the connection goes on.
void OnUnitGroup(DispatchContext& context) {
  KRTRef<KRTUnitGroup> received = context.ReadUnitGroupWithinLimit();
  if (!received) return;
  KRTDaemon& daemon = context.Daemon();
  KRTLock hold(&daemon);
  // A group whose delete waits for its answer: the service sent this before
  // it read the delete (the echo of an edit), and the group is gone.
  if (daemon.AwaitsDeleteAnswer(received->GetId())) return;
  if (!daemon.MergeUnitGroup(received.get(), context.MarkOnly())) daemon.AddUnitGroup(received.Detach());
  MarkRowsDirty(daemon);
}

void OnStatistics(DispatchContext& context) {
  uint32_t id;
  if (!context.ReadU32(id)) return;
  context.NoteStatisticsAnswered(id);
  KRTRef<KRTUnitGroup> group = context.FindGroup(id);
  if (!group) return;
  // The three sets are read from the frame first, then written with the
  // answer's time under one hold of the group, so that a reader holding the
  // group sees one answer whole. A record that is not there leaves its set
  // as it was.
  std::array<KRTRef<KRTStats>, 3> received;
  for (KRTRef<KRTStats>& set : received) set = context.Read<KRTStats>(kKRTClassStats);
  KRTLock hold(group.get());
  const std::array<KRTStats*, 3> targets = group->GetAllStats();
  for (size_t i = 0; i < targets.size(); ++i) {
    if (received[i]) targets[i]->CopyFrom(*received[i]);
  }
  group->NoteStatisticsReceived();
}

void OnResetStatistics(DispatchContext& context) {
  KRTRef<KRTUnitGroup> group = context.ReadGroup();
  if (!group) return;
  KRTLock hold(group.get());  // a reader holding the group sees all three reset or none
  for (KRTStats* stats : group->GetAllStats()) stats->Reset();
}

void OnPortStateCounts(DispatchContext& context) {
  RecordBlockView fields = context.Take(kPortStateCountsSize);
  if (!fields) return;
  KRTRef<KRTUnitGroup> group = context.FindGroup(fields.GetU32(0));
  if (!group) return;
  uint32_t counts[kKRTPortStateCount];
  for (int i = 0; i < kKRTPortStateCount; ++i) counts[i] = fields.GetU32(4 + 4 * uint32_t(i));
  group->SetPortStateCounts(counts);
}

void OnGroupStarted(DispatchContext& context) { ChangeGroup(context, GroupChange::kStart); }
void OnGroupStopped(DispatchContext& context) { ChangeGroup(context, GroupChange::kStop); }
void OnGroupDeleted(DispatchContext& context) { ChangeGroup(context, GroupChange::kDelete); }

void OnLeapSecondApplied(DispatchContext& context) {
  KRTRef<KRTUnitGroup> group = context.ReadGroup();
  if (!group) return;
  KRTRef<KRTDateSimParams> date = HoldMember(*group, &KRTUnitGroup::GetDateSimParams);
  if (!date->GetActive()) return;
  // A PTP group's leap second moves its UTC offset; an NTP group's moves
  // its simulated clock.
  KRTRef<KRTPTPParams> ptp;
  if (group->GetKind() == kKRTKindPTP) ptp = HoldMember(*group, &KRTUnitGroup::GetPTPParams);
  date->ApplyLeapSecond(ptp.get());
  context.Queue(kKRTMsgRequestStatistics, group.get());
}
