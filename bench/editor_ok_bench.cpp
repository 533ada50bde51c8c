#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "editor/NtpKeyText.h"
#include "editor/ServiceSnapshot.h"
#include "editor/UnitGroupForm.h"
#include "editor/UnitGroupFormCheck.h"
#include "editor/UnitGroupFormSave.h"
#include "model/KRTDaemon.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

// The editor's OK without a display: the service gathered, the form checked
// against the service's other groups and saved into the working group. The
// targets: a 65,536-unit group on a service of 256 groups checked and saved
// in 40 ms (re-addressed, grown from 10 or shrunk to 10); the checks alone
// against 1,024 groups in 1 ms.
namespace {

using GroupRef = KRTRef<KRTUnitGroup>;

constexpr uint32_t kLargeGroup = 65536;

GroupRef NewGroup(uint32_t id, uint32_t units, const std::string& mac, const std::string& ip) {
  auto first = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(mac.c_str(), kKRTParseMAC));
  auto firstIp = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(ip.c_str(), kKRTParseIPv4));
  auto ntp = KRTRef<KRTNTPParams>::Adopt(new KRTNTPParams);
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "bench";
  settings.interfaceIndex = 1;
  settings.name = "group " + std::to_string(id);
  settings.prefixLength = 8;
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = first.get();
  parts.firstIPAddress = firstIp.get();
  parts.ntpParams = ntp.get();
  return GroupRef::Adopt(new KRTUnitGroup(settings, parts));
}

// A service with wide limits and `groups` groups of ten units, one after
// another from 02:4B:52:00:00:00 and 10.0.0.1.
KRTRef<KRTDaemon> NewService(uint32_t groups) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 8, 0, 0, 0, 0, ""));
  daemon->GetMinMacAddress()->Parse("02:4B:52:00:00:00", kKRTParseMAC);
  daemon->GetMaxMacAddress()->Parse("02:4B:52:FF:FF:FF", kKRTParseMAC);
  daemon->GetMinIPv4Address()->Parse("10.0.0.1", kKRTParseIPv4);
  daemon->GetMaxIPv4Address()->Parse("10.255.255.254", kKRTParseIPv4);
  for (uint32_t i = 0; i < groups; ++i) {
    char mac[32], ip[32];
    snprintf(mac, sizeof mac, "02:4B:52:00:%02X:%02X", (i * 16) >> 8 & 0xFF, (i * 16) & 0xFF);
    snprintf(ip, sizeof ip, "10.0.%u.%u", (i * 16 + 1) >> 8 & 0xFF, (i * 16 + 1) & 0xFF);
    daemon->AddUnitGroup(NewGroup(i, 10, mac, ip).Detach());
  }
  return daemon;
}

// The edited group's pages: `units` units behind the service's groups, with
// failure simulation on (a draw per unit) and a keyed NTP client.
UnitGroupForm Form(uint32_t units, const char* firstMac, const char* firstIp) {
  UnitGroupForm form;
  MainForm& main = form.main;
  main.mode = 0;
  main.name = "edited";
  main.units = std::to_string(units);
  main.macCache = 0;
  main.macCacheTimeout = "60";
  main.protocol = 0;
  main.firstMac = firstMac;
  main.firstIPv4 = firstIp;
  main.maskBits = "8";
  main.gateway = true;
  main.gatewayIPv4 = "10.255.255.254";
  main.dscpClass = 0;
  main.ttl = "64";
  main.requestTimeout = "1000";
  SpecialForm& special = form.special;
  special.failure = true;
  special.tbfFrom = "300";
  special.tbfTo = "360";
  special.ttrFrom = "30";
  special.ttrTo = "35";
  NtpForm& ntp = form.ntp;
  ntp.stratum = 1;
  ntp.precision = 20;
  ntp.rootDelay = ntp.rootDispersion = "1000";
  ntp.refIdType = 3;
  ntp.sourcePort = 0;
  ntp.authentication = true;
  ntp.keys = std::string(kNtpKeyCommentBlock) + "1 MD5 abc\n2 SHA1 0102030405\n";
  ntp.clientSimulation = true;
  ntp.serverIPv4 = "10.255.0.1";
  ntp.polling = 0;
  ntp.customInterval = "1000";
  ntp.keyId = "2";
  return form;
}

const FormAsk kNoQuestions = [](const FormQuestion&) { return true; };

// Gather, check and save, as OK does (the boxes aside).
void Ok(UnitGroupForm& form, const KRTDaemon& daemon, KRTUnitGroup& working) {
  const ServiceSnapshot service = GatherServiceSnapshot(daemon, &working);
  const FormCheck check = ValidateUnitGroupForm(form, service, kNoQuestions);
  if (check.failure) throw std::runtime_error(check.failure->text + check.failure->label);
  SaveUnitGroupForm(form, check.keys, "bench", working);
}

void RunOk(benchmark::State& state, uint32_t unitsBefore, uint32_t unitsAfter) {
  KRTRef<KRTDaemon> daemon = NewService(256);
  for (auto _ : state) {
    state.PauseTiming();
    GroupRef working = NewGroup(999, unitsBefore, "02:4B:52:10:00:00", "10.16.0.1");
    daemon->AddUnitGroup(KRTRef<KRTUnitGroup>::Share(working.get()).Detach());  // edited in the model
    UnitGroupForm form = Form(unitsAfter, "02:4B:52:20:00:00", "10.32.0.1");
    state.ResumeTiming();
    Ok(form, *daemon, *working);
    state.PauseTiming();
    daemon->RemoveUnitGroupAt(daemon->GetUnitGroupCount() - 1);
    working = GroupRef();
    state.ResumeTiming();
  }
  state.counters["units"] = unitsAfter;
}

void BM_OkReaddressed(benchmark::State& state) { RunOk(state, kLargeGroup, kLargeGroup); }
BENCHMARK(BM_OkReaddressed)->Unit(benchmark::kMillisecond);

void BM_OkGrownFrom10(benchmark::State& state) { RunOk(state, 10, kLargeGroup); }
BENCHMARK(BM_OkGrownFrom10)->Unit(benchmark::kMillisecond);

void BM_OkShrunkTo10(benchmark::State& state) { RunOk(state, kLargeGroup, 10); }
BENCHMARK(BM_OkShrunkTo10)->Unit(benchmark::kMillisecond);

// The checks alone, with the service gathered, against 1,024 groups.
void BM_ChecksOnly(benchmark::State& state) {
  KRTRef<KRTDaemon> daemon = NewService(uint32_t(state.range(0)));
  GroupRef working = NewGroup(999, kLargeGroup, "02:4B:52:10:00:00", "10.16.0.1");
  UnitGroupForm form = Form(kLargeGroup, "02:4B:52:20:00:00", "10.32.0.1");
  for (auto _ : state) {
    const ServiceSnapshot service = GatherServiceSnapshot(*daemon, working.get());
    FormCheck check = ValidateUnitGroupForm(form, service, kNoQuestions);
    benchmark::DoNotOptimize(check);
  }
  state.counters["groups"] = double(state.range(0));
}
BENCHMARK(BM_ChecksOnly)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
