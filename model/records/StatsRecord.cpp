#include "model/KRTStats.h"
#include "model/records/ModelRecords.h"

// Class 10: one statistics set. Every counter carries its low 32 bits; those
// that can grow fastest also carry bits 32 to 39 in a byte of their own. The
// start time is not carried.
namespace stats_record {
namespace {

constexpr uint32_t kElapsed = 0, kSampleTime = 8;

struct CounterPlace {
  uint32_t low;   // offset of the low 32 bits
  uint32_t high;  // offset of bits 32 to 39, 0 for none
};

// By counter index (record order).
constexpr CounterPlace kPlaces[kKRTStatCount] = {
    {16, 0},   {20, 0},   {24, 140}, {28, 141}, {32, 142}, {36, 143}, {40, 144}, {44, 0},  {48, 0},
    {52, 0},   {56, 0},   {60, 0},   {64, 0},   {68, 145}, {72, 146}, {76, 147}, {80, 148}, {84, 149},
    {88, 0},   {92, 0},   {96, 0},   {100, 0},  {104, 0},  {108, 0},  {112, 0},  {116, 0},  {120, 0},
    {124, 150}, {128, 151}, {132, 0}, {136, 0}, {156, 152}, {160, 0}, {164, 0},  {168, 0},
};

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& stats = static_cast<const KRTStats&>(object);
  block.PutMicroseconds(kElapsed, stats.GetElapsed());
  block.PutMicroseconds(kSampleTime, stats.GetSampleTime());
  for (int i = 0; i < kKRTStatCount; ++i) {
    uint64_t value = stats.GetCounter(KRTStatsCounter(i));
    block.PutU32(kPlaces[i].low, uint32_t(value));
    if (kPlaces[i].high) block.PutU8(kPlaces[i].high, uint8_t(value >> 32));
  }
  return kKRTStatusSuccess;
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  auto* stats = new KRTStats;  // reset: start time now
  stats->SetElapsed(block.GetMicroseconds(kElapsed));
  stats->SetSampleTime(block.GetMicroseconds(kSampleTime));
  for (int i = 0; i < kKRTStatCount; ++i) {
    uint64_t value = block.GetU32(kPlaces[i].low);
    if (kPlaces[i].high) value |= uint64_t(block.GetU8(kPlaces[i].high)) << 32;
    stats->SetCounter(KRTStatsCounter(i), value);
  }
  return stats;
}

}  // namespace
}  // namespace stats_record

const RecordClass kStatsRecord = {172, stats_record::Write, stats_record::Read};
