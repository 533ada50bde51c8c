// The link against the loopback test service:
//  - command-to-wire latency on an idle connection (target: median <= 2 ms,
//    99th percentile <= 5 ms);
//  - connect, login and download of a service with 256 unit groups
//    (target: <= 300 ms);
//  - the download of a service of 1,000, 5,000 and 65,536 one-unit groups
//    (no target: the time a group takes must not grow with the groups);
//  - a Start given while the statistics of 5,000 groups are being asked
//    (target: <= 100 ms);
//  - CPU of the controller's threads with 64 logged-in services announcing
//    every second (target: <= 3 % of one core);
//  - what a datagram of a flood of new senders costs the listener once the
//    list holds as many discovered services as it takes, none silent (a
//    figure to keep: before the cap's count was kept, each such datagram
//    locked every listed connection twice).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/TimeOfDay.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/StandingClockTestAccess.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

KRTRef<KRTNetAddr> Addr(const std::string& text) {
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), kKRTParseAny));
}

ConnectionRef NewConnection(const std::string& address) {
  return ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr(address).get(), nullptr, 0));
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void BM_CommandToWireLatency(benchmark::State& state) {
  FakeService service;
  if (!service.Start()) return state.SkipWithError("test service did not start");
  ConnectionRef connection = NewConnection("127.0.0.1");
  if (connection->Connect(0, service.TcpPort()) != 1) return state.SkipWithError("login failed");
  service.WaitForFrame(kKRTMsgRequestConfiguration, 1s);
  std::vector<double> latencies;
  size_t sent = service.CountFrames(kKRTMsgRequestAllUnitGroups);
  for (auto _ : state) {
    std::this_thread::sleep_for(3ms);  // idle: the thread is back in its wait
    const Clock::time_point start = Clock::now();
    connection->QueueCommand(kKRTMsgRequestAllUnitGroups, nullptr);
    if (!service.WaitForFrame(kKRTMsgRequestAllUnitGroups, 1s, ++sent)) return state.SkipWithError("lost");
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    latencies.push_back(took.count() * 1e3);
  }
  state.counters["median_ms"] = Percentile(latencies, 0.5);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
  connection->Disconnect(true);
}
BENCHMARK(BM_CommandToWireLatency)->UseManualTime()->Iterations(ShortRunIterations(400))->Unit(benchmark::kMillisecond);

// Group `id` of `units` units (up to 256) with addresses of its own.
KRTRef<KRTUnitGroup> Group(uint32_t id, uint32_t units = 100) {
  char mac[32], ip[32];
  std::snprintf(mac, sizeof mac, "02:00:00:%02x:%02x:00", id >> 8 & 0xFF, id & 0xFF);
  std::snprintf(ip, sizeof ip, "10.%u.%u.1", id >> 8 & 0xFF, id & 0xFF);
  const KRTRef<KRTNetAddr> firstMac = Addr(mac), firstIp = Addr(ip), gateway = Addr("10.0.0.1");
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "bench";
  settings.interfaceIndex = 1;
  settings.name = "group " + std::to_string(id);
  settings.macCacheTimeout = 0;
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = firstMac.get();
  parts.firstIPAddress = firstIp.get();
  parts.gateway = gateway.get();
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(settings, parts));
}

void BM_ConnectLoginDownload256Groups(benchmark::State& state) {
  FakeService service;
  for (uint32_t id = 1; id <= 256; ++id) service.Model()->AddUnitGroup(Group(id).Detach());
  if (!service.Start()) return state.SkipWithError("test service did not start");
  std::vector<double> times;
  for (auto _ : state) {
    ConnectionRef connection = NewConnection("127.0.0.1");
    KRTDaemon* model = connection->GetDaemon();
    const Clock::time_point start = Clock::now();
    if (connection->Connect(0, service.TcpPort()) != 1) return state.SkipWithError("login failed");
    // Downloaded: every group and the configuration (which sets the flag).
    while (model->GetUnitGroupCount() < 256 || !model->GetSettingsChanged()) {
      if (Clock::now() - start > 5s) return state.SkipWithError("download incomplete");
      std::this_thread::sleep_for(100us);
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    times.push_back(took.count() * 1e3);
    connection->Disconnect(true);
  }
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["max_ms"] = Percentile(times, 1.0);
}
BENCHMARK(BM_ConnectLoginDownload256Groups)->UseManualTime()->Iterations(ShortRunIterations(10))->Unit(benchmark::kMillisecond);

// Each group received at the login is weighed against the units of the
// groups before it and looked for among them by id: a pass over them for
// each made the download grow with the square of the groups (minutes for
// 65,536). The link and the model alone, no window.
void BM_LoginDownloadOfManyGroups(benchmark::State& state) {
  const uint32_t count = uint32_t(state.range(0));
  FakeService service;
  for (uint32_t id = 1; id <= count; ++id) service.Model()->AddUnitGroup(Group(id, 1).Detach());
  if (!service.Start()) return state.SkipWithError("test service did not start");
  for (auto _ : state) {
    ConnectionRef connection = NewConnection("127.0.0.1");
    KRTDaemon* model = connection->GetDaemon();
    const Clock::time_point start = Clock::now();
    if (connection->Connect(0, service.TcpPort()) != 1) return state.SkipWithError("login failed");
    while (model->GetUnitGroupCount() < count) {
      if (Clock::now() - start > 600s) return state.SkipWithError("download incomplete after 10 minutes");
      std::this_thread::sleep_for(1ms);
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    state.counters["us_per_group"] = took.count() * 1e6 / count;
    connection->Disconnect(true);
  }
}
BENCHMARK(BM_LoginDownloadOfManyGroups)
    ->Apply([](benchmark::internal::Benchmark* run) {
      run->Arg(1000);
      if (!BenchShortMode()) run->Arg(5000)->Arg(65536);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A Start given while a service's 5,000 groups have their statistics asked
// (every group every second, as the service's page asks): the time until
// the service has it, which no backlog of requests may hold up.
void BM_StartWhileStatisticsOf5000GroupsAreAsked(benchmark::State& state) {
  constexpr uint32_t kGroups = 5000;
  FakeServiceOptions options;
  options.keepFrames = false;
  FakeService service(options);
  for (uint32_t id = 1; id <= kGroups; ++id) service.Model()->AddUnitGroup(Group(id, 1).Detach());
  if (!service.Start()) return state.SkipWithError("test service did not start");
  ConnectionRef connection = NewConnection("127.0.0.1");
  if (connection->Connect(0, service.TcpPort()) != 1) return state.SkipWithError("login failed");
  KRTDaemon* model = connection->GetDaemon();
  if (!WaitUntil([&] { return model->GetUnitGroupCount() == kGroups; }, 30s))
    return state.SkipWithError("download incomplete");
  std::vector<KRTRef<KRTUnitGroup>> groups;
  for (size_t i = 0; i < kGroups; ++i) groups.push_back(KRTRef<KRTUnitGroup>::Share(model->GetUnitGroup(i)));
  std::atomic<bool> asking{true};
  std::thread page([&] {
    while (asking) {
      connection->QueueStatisticsRequests(groups);
      std::this_thread::sleep_for(1s);
    }
  });
  std::this_thread::sleep_for(2s);  // a backlog has built up
  std::vector<double> latencies;
  size_t started = service.CountFrames(kKRTMsgStartUnitGroup);
  for (auto _ : state) {
    std::this_thread::sleep_for(47ms);  // not in step with the page's second
    const Clock::time_point start = Clock::now();
    connection->QueueCommand(kKRTMsgStartUnitGroup, groups[0].get());
    if (!service.WaitForFrame(kKRTMsgStartUnitGroup, 5s, ++started)) return state.SkipWithError("lost");
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    latencies.push_back(took.count() * 1e3);
  }
  asking = false;
  page.join();
  state.counters["median_ms"] = Percentile(latencies, 0.5);
  state.counters["max_ms"] = Percentile(latencies, 1.0);
  state.counters["waiting"] = double(ConnectionTestAccess::Waiting(*connection));
  state.SetLabel("target: max_ms <= 100");
  connection->Disconnect(true);
}
BENCHMARK(BM_StartWhileStatisticsOf5000GroupsAreAsked)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// CPU time, in nanoseconds, of this process's threads whose names start with
// `prefix` ("krt-": the controller's listeners and connection threads).
uint64_t ThreadsCpuNs(const char* prefix) {
  uint64_t total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    std::string name;
    std::getline(std::ifstream(task + "/comm"), name);
    if (name.compare(0, strlen(prefix), prefix) != 0) continue;
    uint64_t onCpu = 0;
    std::ifstream(task + "/schedstat") >> onCpu;
    total += onCpu;
  }
  closedir(tasks);
  return total;
}

// What `threads` threads cost that do nothing but wait 100 ms at a time, as
// an idle connection thread does: the floor that the machine sets.
double IdleWakeFloorPercent(int threads) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> waiters;
  for (int i = 0; i < threads; ++i) {
    waiters.emplace_back([&stop] {
      pthread_setname_np(pthread_self(), "floor-waiter");
      pollfd none{-1, 0, 0};
      while (!stop) poll(&none, 1, 100);
    });
  }
  std::this_thread::sleep_for(200ms);
  const uint64_t before = ThreadsCpuNs("floor-");
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(3s);
  const std::chrono::duration<double, std::nano> wall = Clock::now() - start;
  const uint64_t used = ThreadsCpuNs("floor-") - before;
  stop = true;
  for (std::thread& waiter : waiters) waiter.join();
  return 100.0 * double(used) / wall.count();
}

void BM_SixtyFourAnnouncingServicesCpu(benchmark::State& state) {
  constexpr int kServices = 64;
  ControllerHome home;
  auto link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
  std::vector<std::unique_ptr<FakeService>> services;
  for (int i = 0; i < kServices; ++i) {
    FakeServiceOptions options;
    options.bindAddress = "127.0.0." + std::to_string(2 + i);
    options.announcePort = home.UdpPort();
    options.announceIntervalMs = 1000;
    services.push_back(std::make_unique<FakeService>(options));
    if (!services.back()->Start()) return state.SkipWithError("test service did not start");
  }
  if (!WaitUntil([&] { return link->GetConnectionCount() == kServices; }, 5s)) {
    return state.SkipWithError("services not discovered");
  }
  for (const ConnectionRef& connection : link->GetConnections()) {
    if (connection->Connect(0, connection->GetDaemon()->GetTcpPort()) != 1) return state.SkipWithError("login failed");
  }
  double percent = 0, listeners = 0;
  for (auto _ : state) {
    const uint64_t cpuBefore = ThreadsCpuNs("krt-");
    const uint64_t listenBefore = ThreadsCpuNs("krt-listen");
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(3s);
    const std::chrono::duration<double, std::nano> wall = Clock::now() - start;
    percent = 100.0 * double(ThreadsCpuNs("krt-") - cpuBefore) / wall.count();
    listeners = 100.0 * double(ThreadsCpuNs("krt-listen") - listenBefore) / wall.count();
  }
  state.counters["cpu_percent_of_one_core"] = percent;
  state.counters["listeners_percent"] = listeners;
  state.counters["floor_percent"] = IdleWakeFloorPercent(kServices);
  link->Shutdown();
}
BENCHMARK(BM_SixtyFourAnnouncingServicesCpu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_NewSenderPastTheCap(benchmark::State& state) {
  ControllerHome home;
  auto link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
  const std::vector<uint8_t> announcement = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(4000).get());
  const size_t limit = KRTRemoteControl::kDiscoveredServiceLimit;
  for (size_t i = 0; i < limit; ++i)
    link->HandleDatagram(announcement.data(), announcement.size(), LabAddress(i).get(), 0);
  // Heard an hour ahead: none falls silent, none gives its place.
  for (const ConnectionRef& connection : link->GetConnections())
    StandingClockTestAccess::HeardAgo(*connection, -3600 * kMicrosPerSecond);
  std::vector<KRTRef<KRTNetAddr>> senders;
  for (size_t i = 0; i < 4000; ++i) senders.push_back(LabAddress(limit + i));
  size_t next = 0;
  for (auto _ : state) {
    link->HandleDatagram(announcement.data(), announcement.size(), senders[next].get(), 0);
    next = (next + 1) % senders.size();
  }
  if (link->GetConnectionCount() != limit) state.SkipWithError("a new sender was listed");
  link->Shutdown();
}
BENCHMARK(BM_NewSenderPastTheCap)->Unit(benchmark::kMicrosecond);

}  // namespace
