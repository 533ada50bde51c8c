// One unit group of 65,536 units received into fresh memory, as a
// connection thread of a controller that has not held such a group before
// receives it: each measurement runs in a process of its own (a fork), whose
// new thread decodes the group's record and builds every unit. Reported: that
// thread's CPU time (user and system, page faults included) and the memory
// the group takes per unit (the growth of the process's resident pages).
// Targets: <= 60 ms and <= 512 bytes per unit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"

#include "MeasureInChild.h"

namespace {

constexpr uint32_t kUnits = 65536;

std::vector<uint8_t> Record(uint32_t units) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4b:52:00:00:00", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.1", kKRTParseIPv4));
  auto ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams);
  KRTUnitGroupSettings settings;
  settings.id = 1;
  settings.owner = "bench";
  settings.interfaceIndex = 1;
  settings.name = "bench";
  settings.prefixLength = 8;
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.ntpParams = ntp.get();
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(settings, parts));
  std::vector<uint8_t> bytes(kRecordLimit);
  uint32_t position = 0;
  SerializeObject(bytes.data(), uint32_t(bytes.size()), position, group.get());
  bytes.resize(position);
  return bytes;
}

struct Figures {
  double cpuSeconds = -1;
  double heapBytes = 0;
};

double ResidentBytes() {
  long size = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
  std::fclose(statm);
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// In the child: a new thread (with a malloc arena of its own, as a
// connection thread has) decodes the record once.
Figures DecodeOnFreshThread(const std::vector<uint8_t>& bytes) {
  Figures figures;
  std::thread([&] {
    const double before = ResidentBytes();
    const double start = ThreadCpuSeconds();
    uint32_t remaining = uint32_t(bytes.size()), position = 0;
    KRTRef<KRTUnitGroup> group = DeserializeAs<KRTUnitGroup>(bytes.data(), remaining, position, kKRTClassUnitGroup);
    figures.cpuSeconds = ThreadCpuSeconds() - start;
    if (!group || group->GetUnitCount() != kUnits) figures.cpuSeconds = -1;
    figures.heapBytes = ResidentBytes() - before;
  }).join();
  return figures;
}

void BM_LargeGroupIntoFreshMemory(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Record(kUnits);
  double heap = 0;
  for (auto _ : state) {
    const Figures figures = MeasureInChild([&] { return DecodeOnFreshThread(bytes); }, Figures());
    if (figures.cpuSeconds < 0) return state.SkipWithError("the group was not decoded");
    state.SetIterationTime(figures.cpuSeconds);
    heap = figures.heapBytes;
  }
  state.counters["units"] = kUnits;
  state.counters["bytes_per_unit"] = heap / kUnits;
  state.SetLabel("thread CPU; targets <= 60 ms, <= 512 bytes per unit");
}
BENCHMARK(BM_LargeGroupIntoFreshMemory)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
