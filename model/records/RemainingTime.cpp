#include "model/records/RemainingTime.h"

int64_t RecordNowMicros() {
  KRTTimeOfDay now;
  GetCurrentTimeOfDay(&now);
  return now.seconds * 1000000 + now.microseconds;
}

void PutRemainingTime(RecordBlock& block, uint32_t offset, uint64_t durationUs, const KRTTimeOfDay& start,
                      int64_t nowMicros) {
  // 128 bits: a start and a duration from outside may be anything.
  __int128 end = __int128(start.seconds) * 1000000 + start.microseconds + durationUs;
  __int128 left = end - nowMicros;
  if (durationUs == 0 || left <= 0) left = 0;
  block.PutU32(offset, uint32_t(left / 1000000));
  block.PutU32(offset + 4, uint32_t(left % 1000000));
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
