// Requests from a peer, answered from the model with the builder's formats.
// What waits to be answered is bounded: see DispatchAnswers.
#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/FrameHeader.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

namespace {

// An answer about a unit carries a copy of it as it is when asked: queued
// as the unit itself, it would carry the addresses the unit has when the
// answer leaves, which a group sent anew (at other addresses) changes
// meanwhile. One waits per unit as the service named it.
void AnswerUnitDetails(DispatchContext& context, int32_t kind, int32_t type) {
  if (const KRTFoundUnit found = context.ReadUnit(kind)) context.AnswerUnit(type, found);
}

}  // namespace

void AnswerAllUnitGroups(DispatchContext& context) { context.AnswerAllGroups(); }

void AnswerStatistics(DispatchContext& context) {
  if (KRTRef<KRTUnitGroup> group = context.ReadGroup()) context.Answer(kKRTMsgStatistics, group.get());
}

void AnswerNTPUnitDetails(DispatchContext& context) { AnswerUnitDetails(context, kKRTKindNTP, kKRTMsgNTPUnitDetails); }

void AnswerPortStateCounts(DispatchContext& context) {
  KRTRef<KRTUnitGroup> group = context.ReadGroup();
  if (group && group->GetKind() == kKRTKindPTP) context.Answer(kKRTMsgPortStateCounts, group.get());
}

void AnswerPTPUnitDetails(DispatchContext& context) { AnswerUnitDetails(context, kKRTKindPTP, kKRTMsgPTPUnitDetails); }

void AnswerConfiguration(DispatchContext& context) { context.Answer(kKRTMsgConfiguration, &context.Daemon()); }
