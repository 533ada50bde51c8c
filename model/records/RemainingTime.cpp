/*
 * Turns a live duration into what is left of it at write time, split into whole seconds and
 * microseconds, and reads that back as the duration alone.
 */
#include "model/records/RemainingTime.h"

void PutRemainingTime(RecordBlock& block, uint32_t offset, uint64_t durationUs, const KRTTimeOfDay& start,
                      int64_t nowMicros) {
  // 128 bits: a start and a duration from outside may be anything.
  KRTWideMicros end = ToWideMicroseconds(start) + durationUs;
  KRTWideMicros left = end - nowMicros;
  // Example: an end of 5,000,000 µs at a now of 3,500,000 leaves 1,500,000, written as 1 and
  // 500,000; an end already passed writes zeros.
  if (durationUs == 0 || left <= 0) left = 0;
  block.PutU32(offset, uint32_t(left / kMicrosPerSecond));
  block.PutU32(offset + 4, uint32_t(left % kMicrosPerSecond));
}

void PutInterval(RecordBlock& block, uint32_t logOffset, uint32_t timeOffset, const KRTPTPIntervalInfo& info,
                 int64_t nowMicros) {
  block.PutU8(logOffset, uint8_t(info.logInterval));
  PutRemainingTime(block, timeOffset, info.durationUs, info.durationStart, nowMicros);
}

KRTPTPIntervalInfo GetInterval(const RecordBlockView& block, uint32_t logOffset, uint32_t timeOffset) {
  KRTPTPIntervalInfo info;
  info.logInterval = block.GetS8(logOffset);
  info.durationUs = block.GetMicroseconds(timeOffset);
  return info;
}
