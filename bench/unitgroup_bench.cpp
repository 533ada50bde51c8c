#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"

// Decoding a unit-group record builds every unit (in blocks the group's
// units share, each unit's addresses inside it); the targets are 50 ms and
// 1,024 bytes per unit for a group of 65,536 units. What a connection thread
// pays for such a group in fresh memory is unitgroup_fresh_bench's figure.
//
// Freed memory stays with the process between iterations, as it does in a
// running controller between groups, so the decode figures measure the
// decode; what fresh memory adds is unitgroup_fresh_bench's.
namespace {

using GroupRef = KRTRef<KRTUnitGroup>;

GroupRef NewGroup(uint32_t id, uint32_t units, const char* firstIp) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4b:52:00:00:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(firstIp, kKRTParseIPv4));
  auto ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams);
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "bench";
  settings.interfaceIndex = 1;
  settings.name = "bench";
  settings.prefixLength = 8;
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.ntpParams = ntp.get();
  return GroupRef::Adopt(new KRTUnitGroup(settings, parts));
}

std::vector<uint8_t> Record(uint32_t units, const char* firstIp = "10.0.0.1") {
  std::vector<uint8_t> bytes(kRecordLimit);
  uint32_t position = 0;
  SerializeObject(bytes.data(), uint32_t(bytes.size()), position, NewGroup(1, units, firstIp).get());
  bytes.resize(position);
  return bytes;
}

GroupRef Decode(const std::vector<uint8_t>& bytes) {
  uint32_t remaining = uint32_t(bytes.size()), position = 0;
  return DeserializeAs<KRTUnitGroup>(bytes.data(), remaining, position, kKRTClassUnitGroup);
}

// What a decoded group takes: the resident memory the first decode adds
// (whole pages: a small group may show none). Called outside the timed loops.
size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_DecodeUnitGroup(benchmark::State& state) {
  const uint32_t units = uint32_t(state.range(0));
  const std::vector<uint8_t> bytes = Record(units);
  const size_t residentBefore = ResidentBytes();
  GroupRef measured = Decode(bytes);
  const size_t residentAfter = ResidentBytes();
  const size_t heldBytes = residentAfter > residentBefore ? residentAfter - residentBefore : 0;
  measured = GroupRef();
  for (auto _ : state) {
    GroupRef group = Decode(bytes);
    benchmark::DoNotOptimize(group.get());
    state.PauseTiming();
    group = GroupRef();
    state.ResumeTiming();
  }
  state.counters["units"] = units;
  state.counters["resident_bytes"] = double(heldBytes);
  state.counters["bytes_per_unit"] = double(heldBytes) / units;
  state.counters["peak_rss_KiB"] = double(PeakRssKiB());
  state.SetItemsProcessed(int64_t(state.iterations()) * units);
}
BENCHMARK(BM_DecodeUnitGroup)->Arg(10)->Arg(1000)->Arg(65536)->Unit(benchmark::kMillisecond);

// A received group of the same size at other addresses, merged into the
// model's group: every unit re-addressed in place.
void BM_MergeUnitGroup(benchmark::State& state) {
  const uint32_t units = uint32_t(state.range(0));
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 8, 0, 0, 0, 0, ""));
  daemon->AddUnitGroup(Decode(Record(units)).Detach());
  GroupRef received[2] = {Decode(Record(units, "10.1.0.1")), Decode(Record(units, "10.2.0.1"))};
  size_t turn = 0;
  for (auto _ : state) benchmark::DoNotOptimize(daemon->MergeUnitGroup(received[turn++ % 2].get(), true));
  state.SetItemsProcessed(int64_t(state.iterations()) * units);
}
BENCHMARK(BM_MergeUnitGroup)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_ReleaseUnitGroup(benchmark::State& state) {
  const uint32_t units = uint32_t(state.range(0));
  const std::vector<uint8_t> bytes = Record(units);
  for (auto _ : state) {
    state.PauseTiming();
    GroupRef group = Decode(bytes);
    state.ResumeTiming();
    group = GroupRef();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * units);
}
BENCHMARK(BM_ReleaseUnitGroup)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
