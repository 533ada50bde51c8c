#pragma once
#include <cstdint>

#include "model/KRTPTPIntervalInfo.h"
#include "model/RecordBlock.h"
#include "model/RecordBlockView.h"
#include "model/TimeOfDay.h"

// Live durations travel as what is left of them when the record is written:
// whole seconds (low 32 bits) and the remaining microseconds. A duration of 0,
// or one that has run out, is written as zeros. Read back, the duration is
// what was left and its start is 0. A writer takes the current time once per
// record (GetCurrentTimeOfDayMicros) and hands it to each field.

void PutRemainingTime(RecordBlock& block, uint32_t offset, uint64_t durationUs, const KRTTimeOfDay& start,
                      int64_t nowMicros);

// A message kind's log interval (signed byte) and its remaining time.
void PutInterval(RecordBlock& block, uint32_t logOffset, uint32_t timeOffset, const KRTPTPIntervalInfo& info,
                 int64_t nowMicros);
KRTPTPIntervalInfo GetInterval(const RecordBlockView& block, uint32_t logOffset, uint32_t timeOffset);
