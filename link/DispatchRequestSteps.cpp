// Requests from a peer, answered from the model with the builder's formats.
#include <vector>

#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/FrameHeader.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

void AnswerAllUnitGroups(DispatchContext& context) {
  // Gathered under the model's lock, queued after giving it back.
  std::vector<KRTRef<KRTUnitGroup>> groups;
  {
    KRTDaemon& daemon = context.Daemon();
    KRTLock hold(&daemon);
    for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i)
      groups.push_back(KRTRef<KRTUnitGroup>::Share(daemon.GetUnitGroup(i)));
  }
  for (auto& group : groups) context.Queue(kKRTMsgUnitGroup, group.get());
}

void AnswerStatistics(DispatchContext& context) {
  if (KRTRef<KRTUnitGroup> group = context.ReadGroup()) context.Queue(kKRTMsgStatistics, group.get());
}

void AnswerNTPUnitDetails(DispatchContext& context) {
  if (KRTFoundUnit found = context.ReadUnit(kKRTKindNTP)) context.Queue(kKRTMsgNTPUnitDetails, found.unit.get());
}

void AnswerPortStateCounts(DispatchContext& context) {
  KRTRef<KRTUnitGroup> group = context.ReadGroup();
  if (group && group->GetKind() == kKRTKindPTP) context.Queue(kKRTMsgPortStateCounts, group.get());
}

void AnswerPTPUnitDetails(DispatchContext& context) {
  if (KRTFoundUnit found = context.ReadUnit(kKRTKindPTP)) context.Queue(kKRTMsgPTPUnitDetails, found.unit.get());
}

void AnswerConfiguration(DispatchContext& context) {
  context.Queue(kKRTMsgConfiguration, &context.Daemon());
}
