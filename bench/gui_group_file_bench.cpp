// Reading unit-group files: legacy text files and configuration files grow
// linearly with their size, also when the text is mostly elements that give
// no group.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupConfigFile.h"
#include "panel/LegacyGroupReader.h"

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

}  // namespace
