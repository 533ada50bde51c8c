// Reading unit-group files: legacy text files and configuration files grow
// linearly with their size, also when the text is mostly elements that give
// no group; a file far larger than a service's groups could fill (a sparse
// file of 2 GiB) is refused, in a process of its own: the wall time from
// the open to the message's text, and the growth of the process's peak
// resident memory. Targets: <= 1 s, <= 20 MB. And a file within that size
// that holds 65,536 groups of one unit, more than a service of 1,000 units
// may hold, is refused the same way: target <= 1 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupConfigFile.h"
#include "panel/GroupFileActions.h"
#include "panel/LegacyGroupReader.h"

#include "ChildProcess.h"
#include "MeasureInChild.h"

namespace {

KRTRef<KRTDaemon> NewService() {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 0, 4, 0, 0, 0, 0, ""));
  daemon->InsertInterfaceSorted(new KRTNetIf("eth0", 2, ""));
  return daemon;
}

LegacyGroupContext ContextFor(const KRTDaemon& daemon) {
  LegacyGroupContext context;
  context.daemon = &daemon;
  context.owner = "Anonymous";
  context.maxUnits = UnitCountLimit(daemon);
  return context;
}

// `groups` NTP groups of one unit each, nine elements without a group
// between two of them.
std::vector<uint8_t> LegacyText(int groups) {
  std::string text = "<ntp>\n";
  for (int i = 0; i < groups; ++i) {
    text += "<id=\"" + std::to_string(i) +
            "\" cntUnits=\"1\" isIPv4=\"1\" firstMACAddress=\"02:4B:52:FF:00:01\" firstIPAddress=\"10.0.0.1\""
            " serverIPAddress=\"10.9.9.9\" stratum=\"3\" pollInterval=\"6\" />\n";
    for (int j = 0; j < 9; ++j) text += "<note text=\"no group here\" />\n";
  }
  text += "</ntp>\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

void BM_LegacyFile(benchmark::State& state) {
  KRTRef<KRTDaemon> daemon = NewService();
  const std::vector<uint8_t> data = LegacyText(int(state.range(0)));
  for (auto _ : state) {
    auto groups = DecodeGroupFile(data, GroupFileKind::kLegacyNTP, ContextFor(*daemon));
    benchmark::DoNotOptimize(groups.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LegacyFile)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

void BM_ConfigurationFile(benchmark::State& state) {
  KRTRef<KRTDaemon> daemon = NewService();
  std::vector<KRTRef<KRTUnitGroup>> groups;
  for (int i = 0; i < state.range(0); ++i) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x52FF0000u + uint32_t(i) * 16, 0x024B));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001u + uint32_t(i) * 16));
    groups.push_back(KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(uint32_t(i), "bench", 2, mac.get(), ip.get())));
  }
  const std::vector<uint8_t> data = EncodeGroupFile(groups).bytes;
  for (auto _ : state) {
    auto decoded = DecodeGroupFile(data, GroupFileKind::kConfiguration, ContextFor(*daemon));
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConfigurationFile)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in bytes.
double StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::strtod(line.c_str() + key.size(), nullptr) * 1024;
  return 0;
}

struct Refusal {
  double seconds = -1;
  double peakGrowth = 0;
};

// The peak set back to what the process holds now, then the file opened as
// the page opens it for a service that may hold `maxUnits` units (none: its
// MAC range); refused with a message that says `why`.
Refusal Refuse(const std::string& path, const char* why, uint32_t maxUnits = 0) {
  std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak
  KRTRef<KRTDaemon> daemon = NewService();
  LegacyGroupContext context = ContextFor(*daemon);
  if (maxUnits != 0) context.maxUnits = maxUnits;
  const double before = StatusBytes("VmRSS:");
  const auto start = std::chrono::steady_clock::now();
  const LoadedGroups loaded = LoadGroupConfiguration(path, context);
  Refusal refusal;
  refusal.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  refusal.peakGrowth = StatusBytes("VmHWM:") - before;
  if (loaded.outcome.ok || loaded.outcome.message.find(why) == std::string::npos) refusal.seconds = -1;
  return refusal;
}

void BM_TwoGiBFileRefused(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/group_file_bench.XXXXXX.krt";
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0 || ftruncate(fd, off_t(2) << 30) != 0) return state.SkipWithError("no sparse file");
  close(fd);
  double growth = 0;
  for (auto _ : state) {
    const Refusal refusal = MeasureInChild([&] { return Refuse(path, "too large"); }, Refusal());
    if (refusal.seconds < 0) {
      state.SkipWithError("the file was not refused");
      break;
    }
    state.SetIterationTime(refusal.seconds);
    growth = refusal.peakGrowth;
  }
  unlink(path.c_str());
  state.counters["peak_growth_MB"] = growth / 1e6;
  state.SetLabel("wall; targets <= 1000 ms, <= 20 MB");
}
BENCHMARK(BM_TwoGiBFileRefused)->UseManualTime()->Iterations(ShortRunIterations(5))->Unit(benchmark::kMillisecond);

void BM_65536GroupsRefused(benchmark::State& state) {
  // The short run checks that it works: a sanitizer's allocator makes a
  // large file's count take a minute.
  const uint32_t count = BenchShortMode() ? 2000 : 65536;
  const std::string said = "holds " + std::to_string(count) + " unit groups";
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/group_file_bench.XXXXXX.krt";
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return state.SkipWithError("no file");
  close(fd);
  {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (uint32_t id = 1; id <= count; ++id) {
      auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x52FF0000u + id, 0x024B));
      auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
      KRTUnitGroupSettings settings;
      settings.id = id;
      settings.owner = "bench";
      settings.interfaceIndex = 1;
      settings.name = "g";
      settings.prefixLength = 8;
      settings.macCacheTimeout = 0;
      KRTUnitGroupParts parts;
      parts.unitCount = 1;
      parts.firstMacAddress = mac.get();
      parts.firstIPAddress = ip.get();
      groups.push_back(KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(settings, parts)));
    }
    if (!SaveGroupConfiguration(path, groups, kMaxUnitsPerGroup).ok) return state.SkipWithError("no file");
  }
  for (auto _ : state) {
    const Refusal refusal = MeasureInChild([&] { return Refuse(path, said.c_str(), 1000); }, Refusal());
    if (refusal.seconds < 0) {
      state.SkipWithError("the file was not refused");
      break;
    }
    state.SetIterationTime(refusal.seconds);
  }
  unlink(path.c_str());
  state.SetLabel("wall; target <= 1000 ms");
}
BENCHMARK(BM_65536GroupsRefused)->UseManualTime()->Iterations(ShortRunIterations(3))->Unit(benchmark::kMillisecond);

}  // namespace
