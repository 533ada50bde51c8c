// Requests from a peer, answered from the model with the builder's formats.
// What waits to be answered is bounded: see DispatchAnswers.
#include "link/DispatchContext.h"
#include "link/DispatchSteps.h"
#include "link/FrameHeader.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"

void AnswerAllUnitGroups(DispatchContext& context) { context.AnswerAllGroups(); }

void AnswerStatistics(DispatchContext& context) {
  if (KRTRef<KRTUnitGroup> group = context.ReadGroup()) context.Answer(kKRTMsgStatistics, group.get());
}

void AnswerNTPUnitDetails(DispatchContext& context) {
  if (KRTFoundUnit found = context.ReadUnit(kKRTKindNTP)) context.Answer(kKRTMsgNTPUnitDetails, found.unit.get());
}

void AnswerPortStateCounts(DispatchContext& context) {
  KRTRef<KRTUnitGroup> group = context.ReadGroup();
  if (group && group->GetKind() == kKRTKindPTP) context.Answer(kKRTMsgPortStateCounts, group.get());
}

void AnswerPTPUnitDetails(DispatchContext& context) {
  if (KRTFoundUnit found = context.ReadUnit(kKRTKindPTP)) context.Answer(kKRTMsgPTPUnitDetails, found.unit.get());
}

void AnswerConfiguration(DispatchContext& context) { context.Answer(kKRTMsgConfiguration, &context.Daemon()); }
