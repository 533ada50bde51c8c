// Discovery as a large lab's LAN meets the whole program: krtrc started as a
// child under the same display, with a home of its own whose settings give
// it a UDP listening port of its own.
//
// BM_Burst: N sources on 127.20.x.y that announce themselves at once and
// every second after, as services do. Figures, each with its target:
//   rows_s         from the burst until every source is heard and
//                  a tick has begun their rows (see below)        <= 2 s
//   worst_ping_ms  the longest the window took to answer a ping    <= 100 ms
//   peak_threads   the most threads the program ran at once        < 64
//   rss_growth_mb  peak RSS above the RSS before the burst         <= 150 MB
//   close_ms       SIGTERM to exit, with the rows shown            <= 1 s
// A wait that reaches its limit gives the limit as its figure (and
// rows_timed_out or close_timed_out 1): the figure is at least that.
//
// What rows_s measures, from outside the program: once one round of
// announcements has reached the listener whole (none dropped by its socket,
// whose queue and drop count the kernel shows in /proc/net/udp, and its
// queue read empty), every source is in the program's list, and the window's
// next tick (every 250 ms) starts making their rows. The figure is that
// moment and a tick more; the passes that make the rest of a burst's rows
// come after it, and gui_rows_burst_bench times them inside one process.
//
// The main thread's latency: the window is pinged every 10 ms with
// _NET_WM_PING (the toolkit answers it between two events on the main
// thread); a ping not yet answered counts with its age so far.
//
// BM_FloodThenService: a flood of 5,000 spoofed senders on 127.20.x.y, each
// announcing every second for 10 s, far past the 1,024 discovered services
// the program lists; then the flood stops and one real service (127.21.0.1)
// announces every second. Figures, each with its target:
//   listed_s       from the flood's end until the program shows the real
//                  service's row (see below)                      <= 5 s
//   worst_ping_ms  the longest the window took to answer a ping
//                  during the flood                               <= 100 ms
// The flood's senders are listed up to the limit and never silent while it
// lasts: every later sender, the real service too, is ignored. Once it has
// stopped they fall silent, and 3 s (the silence rule) after its last round
// the next announcement of the real service takes the place of one of them.
// What listed_s measures, from outside the program: the flood's end is when
// its last round has been read whole (as rows_s's "heard"); the program
// lays its rows out again, and draws its window whole, only when rows come
// or go (a refresh of rows or of the status text draws only those), which
// the X server reports (XDamage). After the flood nothing but the real
// service's coming makes rows come or go: the first whole drawing of the
// window after the flood's end is the real service's row shown.
//
// BM_NewSendersFlood: senders never heard before, 5,000 a second for 60 s,
// each announcing once: past the 1,024 listed, every new sender takes the
// place of one fallen silent, and the window's rows follow. Figures, each
// with its target:
//   main_cpu_percent   the main thread's CPU, per cent of a core, over the
//                      flood                                      <= 10
//   worst_ping_ms      the longest the window took to answer a ping <= 100
// and the whole process's CPU (process_cpu_percent), for what the link's
// threads take.
//
// BM_DescriptorsAfterBurst: the program started under a limit of 1,024
// descriptors (soft and hard, as a desktop's usual soft limit), then a burst
// of 1,100 spoofed senders announcing every second. Figure, with its target:
//   descriptors_free   1,024 less the descriptors the program holds once
//                      its rows are made                          >= 64
// so that a later login and the close's save find theirs.
//
// Pin the run to two cores (taskset -c 0,1) for figures to compare.
// KRT_BENCH_SHORT=1 makes it a check that it works: 8 sources only for
// BM_Burst, 1,100 flooding for 4 s for BM_FloodThenService, and shorter
// limits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "WindowPinger.h"
#include "link/FrameHeader.h"
#include "support/ControllerHome.h"

namespace discovery_bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kTick(250);
constexpr milliseconds kAnnounceEvery(1000);

struct Limits {
  milliseconds rows;          // from the burst until the rows are shown
  milliseconds watchedAfter;  // pings and threads watched on after that
  milliseconds close;
};

Limits LimitsOfRun() {
  if (BenchShortMode()) return {milliseconds(30000), milliseconds(300), milliseconds(5000)};
  return {milliseconds(60000), milliseconds(1000), milliseconds(10000)};
}

// What the kernel shows of the program's listening sockets on `port`:
// bytes waiting to be read and datagrams dropped for want of room.
struct ListenerQueue {
  bool found = false;
  uint64_t waiting = 0;
  uint64_t dropped = 0;
};

ListenerQueue ReadListenerQueue(uint16_t port) {
  ListenerQueue queue;
  char portText[8];
  std::snprintf(portText, sizeof portText, ":%04X", unsigned(port));
  for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
    std::ifstream file(table);
    std::string line;
    std::getline(file, line);  // the heading
    while (std::getline(file, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode, refs, pointer, drops;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode >> refs >>
          pointer >> drops;
      if (drops.empty() || local.size() < 5 || local.compare(local.size() - 5, 5, portText) != 0) continue;
      queue.found = true;
      queue.waiting += std::stoull(queues.substr(queues.find(':') + 1), nullptr, 16);
      queue.dropped += std::stoull(drops);
    }
  }
  return queue;
}

// The sources: one address each, announcing in rounds, every source once a
// round, as fast as the sockets go. Notes when a round first reached the
// listener whole.
class AnnouncingSources {
 public:
  // The sources are `network`.0.1, .0.2, ... .0.250, .1.1, ...
  AnnouncingSources(int count, uint16_t port, const std::string& network = "127.20") : port(port) {
    for (int i = 0; i < count; ++i) {
      addresses.push_back(network + "." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250));
      frames.push_back(RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(uint16_t(20000 + i)).get()));
    }
  }
  ~AnnouncingSources() { Stop(); }
  AnnouncingSources(const AnnouncingSources&) = delete;
  AnnouncingSources& operator=(const AnnouncingSources&) = delete;

  void Start() {
    thread = std::thread([this] { Run(); });
  }
  // Ends the rounds; the last one sent has been read whole, or its wait
  // for that has ended, when it returns.
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      stopping = true;
    }
    stop.notify_all();
    if (thread.joinable()) thread.join();
  }

  // When the first round that lost nothing had been read; false so far.
  bool AllHeard(Clock::time_point* when) const {
    const int64_t at = heardAt.load();
    if (at == 0) *when = Clock::time_point();
    else *when = Clock::time_point(Clock::duration(at));
    return at != 0;
  }
  int RoundsUntilHeard() const { return heardInRound.load(); }
  // When the last round sent had been read (or its wait for that ended).
  Clock::time_point LastRoundRead() const { return Clock::time_point(Clock::duration(lastRoundRead.load())); }
  uint64_t Dropped() const { return dropped.load(); }
  bool SendFailed() const { return sendFailed.load(); }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(mutex);
    auto next = Clock::now();
    for (int round = 1; !stopping; ++round) {
      hold.unlock();
      const ListenerQueue before = ReadListenerQueue(port);
      bool whole = SendRound();
      const ListenerQueue after = AwaitDrained(next + kAnnounceEvery);
      lastRoundRead = Clock::now().time_since_epoch().count();
      dropped = after.dropped;
      whole = whole && after.found && after.waiting == 0 && after.dropped == before.dropped;
      if (whole && heardAt.load() == 0) {
        heardInRound = round;
        heardAt = Clock::now().time_since_epoch().count();
      }
      hold.lock();
      next += kAnnounceEvery;
      stop.wait_until(hold, next, [this] { return stopping; });
    }
  }

  bool SendRound() {
    bool all = true;
    for (size_t i = 0; i < frames.size(); ++i)
      if (!SendDatagram(addresses[i].c_str(), port, frames[i])) all = false;
    if (!all) sendFailed = true;
    return all;
  }

  // The listener's queue once read empty, or as it stands at `limit`.
  ListenerQueue AwaitDrained(Clock::time_point limit) const {
    for (;;) {
      const ListenerQueue queue = ReadListenerQueue(port);
      if ((queue.found && queue.waiting == 0) || Clock::now() >= limit) return queue;
      std::this_thread::sleep_for(milliseconds(1));
    }
  }

  const uint16_t port;
  std::vector<std::string> addresses;
  std::vector<std::vector<uint8_t>> frames;
  std::atomic<int64_t> heardAt{0};
  std::atomic<int> heardInRound{0};
  std::atomic<int64_t> lastRoundRead{0};
  std::atomic<uint64_t> dropped{0};
  std::atomic<bool> sendFailed{false};
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  std::thread thread;
};

// The time every source had been heard and a tick more had run, told by two
// pings: the first one sent a tick (and 50 ms) after every source was heard
// is answered once that tick is over, or in the same pass of the main loop
// as the tick; the answer to a ping sent after that answer comes after the
// tick.
class RowsShown {
 public:
  // Called after every answered ping, with when all sources were heard (if
  // they were).
  void Answered(std::pair<Clock::time_point, Clock::time_point> ping, bool heard, Clock::time_point heardAt) {
    if (shown || !heard) return;
    if (!afterTick && ping.first >= heardAt + kTick + milliseconds(50)) {
      afterTick = ping.second;
      return;
    }
    if (afterTick && ping.first >= *afterTick) shown = ping.second;
  }
  const std::optional<Clock::time_point>& When() const { return shown; }

 private:
  std::optional<Clock::time_point> afterTick;
  std::optional<Clock::time_point> shown;
};

// Starts the program and waits until it listens and its window answers
// pings, and a moment more: the figures are those of what follows, not of
// the start. Its window, or 0 with the state's error set.
XSession::Window StartSettled(benchmark::State& state, uint16_t udpPort, XSession& x, ChildProcess& program,
                              const std::vector<std::string>& launcher = {}) {
  const auto failed = [&state](const char* why) {
    state.SkipWithError(why);
    return XSession::Window(0);
  };
  if (!x.Ok() || !x.CanPing()) return failed("no display, or it cannot ping");
  std::vector<std::string> argv = launcher;
  argv.push_back(ProgramPath());
  if (!program.Start(argv)) return failed("the program did not start");
  const XSession::Window window = x.WaitForMappedWindow(milliseconds(30000));
  if (window == 0) return failed("the program showed no window");
  if (!WaitUntil([&] { return ReadListenerQueue(udpPort).found; }, milliseconds(30000)))
    return failed("the program does not listen on its UDP port");
  Pinger pinger(x, window);
  if (!AwaitAnswer(pinger, milliseconds(30000))) return failed("the window does not answer pings");
  AwaitAnswer(pinger, milliseconds(30000));
  std::this_thread::sleep_for(milliseconds(500));
  return window;
}

void BM_Burst(benchmark::State& state) {
  const Limits limits = LimitsOfRun();
  const int sources = int(state.range(0));
  ControllerHome home;
  XSession x;
  ChildProcess program;
  const XSession::Window window = StartSettled(state, home.UdpPort(), x, program);
  if (window == 0) return;
  Pinger pinger(x, window);
  const long restingRss = ReadProcessStatus(program.Pid(), "VmRSS");
  long peakThreads = ReadProcessStatus(program.Pid(), "Threads");

  for (auto _ : state) {
    AnnouncingSources announcing(sources, home.UdpPort());
    const Clock::time_point burst = Clock::now();
    announcing.Start();
    RowsShown rows;
    Clock::time_point end = burst + limits.rows;
    bool rowsTimedOut = true;
    while (Clock::now() < end) {
      if (!program.Running()) {
        // As a burst's threads can make it do (a toolkit's "Error creating
        // thread" under a limit on address space): when, and the most threads
        // seen (sampled every few milliseconds, so at least that many).
        const std::string ended =
            "the program ended (" + program.HowItEnded() + ") " + std::to_string(std::chrono::duration<double>(Clock::now() - burst).count()) +
            " s after the burst (threads seen: up to " + std::to_string(peakThreads) + ")";
        return state.SkipWithError(ended.c_str());
      }
      peakThreads = std::max(peakThreads, ReadProcessStatus(program.Pid(), "Threads"));
      if (!pinger.Step(kPingEvery)) continue;
      Clock::time_point heardAt;
      const bool heard = announcing.AllHeard(&heardAt);
      rows.Answered(pinger.LastAnswer(), heard, heardAt);
      if (rows.When() && rowsTimedOut) {
        rowsTimedOut = false;
        end = Clock::now() + limits.watchedAfter;  // what the new rows cost after they are shown
      }
    }
    const double rowsSeconds = rowsTimedOut ? std::chrono::duration<double>(limits.rows).count()
                                            : std::chrono::duration<double>(*rows.When() - burst).count();
    state.SetIterationTime(rowsSeconds);
    state.counters["sources"] = sources;
    state.counters["rows_s"] = rowsSeconds;
    state.counters["rows_timed_out"] = rowsTimedOut ? 1 : 0;
    state.counters["rounds_until_heard"] = announcing.RoundsUntilHeard();
    state.counters["datagrams_dropped"] = double(announcing.Dropped());
    state.counters["worst_ping_ms"] = pinger.WorstMilliseconds();
    state.counters["peak_threads"] = double(peakThreads);
    state.counters["rss_growth_mb"] = double(ReadProcessStatus(program.Pid(), "VmHWM") - restingRss) / 1024.0;
    if (announcing.SendFailed()) return state.SkipWithError("a source could not send its announcement");
    // Closing with the rows shown (or as far as they got), the sources still
    // announcing.
    const double closed = program.Stop(limits.close);
    state.counters["close_ms"] = closed < 0 ? double(limits.close.count()) : closed;
    state.counters["close_timed_out"] = closed < 0 ? 1 : 0;
  }
  state.SetLabel("targets: rows_s <= 2, worst_ping_ms <= 100, peak_threads < 64, rss_growth_mb <= 150, close_ms <= 1000");
}
BENCHMARK(BM_Burst)
    ->Apply([](benchmark::internal::Benchmark* run) {
      // The short run is a check that it works: a few sources are enough.
      if (BenchShortMode()) run->Arg(8);
      else run->Arg(250)->Arg(1000)->Arg(2000);
    })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

struct FloodRun {
  int senders;
  milliseconds flood;
  milliseconds listedLimit;
};

// How long before the flood's end its rows must be all there.
constexpr milliseconds kRowsSettled(1000);

FloodRun FloodOfRun() {
  if (BenchShortMode()) return {1100, milliseconds(4000), milliseconds(15000)};
  return {5000, milliseconds(10000), milliseconds(20000)};
}

void BM_FloodThenService(benchmark::State& state) {
  const FloodRun run = FloodOfRun();
  ControllerHome home;
  XSession x;
  ChildProcess program;
  const XSession::Window window = StartSettled(state, home.UdpPort(), x, program);
  if (window == 0) return;
  if (!x.WatchWholeWindowDrawn(window)) return state.SkipWithError("the display cannot report what is drawn");
  Pinger pinger(x, window);

  for (auto _ : state) {
    std::optional<AnnouncingSources> flood;
    flood.emplace(run.senders, home.UdpPort());
    flood->Start();
    // The short run, slow as its build is, floods on until the rows are all
    // there.
    const Clock::time_point floodStart = Clock::now();
    const auto flooding = [&] {
      const Clock::time_point now = Clock::now();
      if (now < floodStart + run.flood) return true;
      return BenchShortMode() && now < floodStart + run.listedLimit && x.LastWholeWindowDrawn() > now - kRowsSettled;
    };
    while (flooding()) pinger.Step(kPingEvery);
    const double floodWorst = pinger.WorstMilliseconds();
    const uint64_t dropped = flood->Dropped();
    const bool floodSent = !flood->SendFailed();
    flood->Stop();
    const Clock::time_point floodEnd = flood->LastRoundRead();
    flood.reset();
    pinger.ForgetWorst();
    if (!floodSent) return state.SkipWithError("a flooding sender could not send its announcement");
    // Rows still coming or going as the flood ends (rows not all made yet, or
    // senders that fell silent and gave their places) would be drawn after
    // it too, and taken for the real service's.
    if (x.LastWholeWindowDrawn() > floodEnd - kRowsSettled)
      return state.SkipWithError("the flood's rows were still coming or going as it ended");

    AnnouncingSources service(1, home.UdpPort(), "127.21");
    service.Start();
    bool timedOut = true;
    const Clock::time_point end = floodEnd + run.listedLimit;
    while (Clock::now() < end && program.Running()) {
      pinger.Step(kPingEvery);
      if (x.LastWholeWindowDrawn() > floodEnd) {
        timedOut = false;
        break;
      }
    }
    if (!program.Running()) return state.SkipWithError(("the program ended (" + program.HowItEnded() + ")").c_str());
    const double listed = timedOut ? std::chrono::duration<double>(run.listedLimit).count()
                                   : std::chrono::duration<double>(x.LastWholeWindowDrawn() - floodEnd).count();
    state.SetIterationTime(listed);
    state.counters["senders"] = run.senders;
    state.counters["flood_s"] = std::chrono::duration<double>(floodEnd - floodStart).count();
    state.counters["listed_s"] = listed;
    state.counters["listed_timed_out"] = timedOut ? 1 : 0;
    state.counters["worst_ping_ms"] = floodWorst;
    state.counters["worst_ping_after_ms"] = pinger.WorstMilliseconds();
    state.counters["datagrams_dropped"] = double(dropped);
    if (service.SendFailed()) return state.SkipWithError("the real service could not send its announcement");
  }
  state.SetLabel("targets: listed_s <= 5, worst_ping_ms <= 100");
}
BENCHMARK(BM_FloodThenService)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// utime + stime of one thread of `pid` so far, in seconds; negative once
// gone. The fields after the command name, which may hold spaces, start at
// ")": utime and stime are the 12th and 13th of them.
double ThreadCpuSeconds(pid_t pid, pid_t thread) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 0; i < 13 && fields >> field; ++i)
    if (i >= 11) ticks += std::stod(field);
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// Descriptors the program holds now; -1 once gone.
long OpenDescriptors(pid_t pid) {
  std::error_code error;
  long count = 0;
  for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && entry != end; entry.increment(error))
    ++count;
  return error ? -1 : count;
}

// Sources never heard before, `perSecond` a second, each announcing once,
// from 127.64.0.0 on.
class NewSenders {
 public:
  NewSenders(int perSecond, uint16_t port) : perSecond(perSecond), port(port) {}
  ~NewSenders() { Stop(); }
  NewSenders(const NewSenders&) = delete;
  NewSenders& operator=(const NewSenders&) = delete;

  void Start() {
    thread = std::thread([this] { Run(); });
  }
  void Stop() {
    stopping = true;
    if (thread.joinable()) thread.join();
  }
  uint64_t Sent() const { return sent.load(); }
  bool SendFailed() const { return sendFailed.load(); }

 private:
  static constexpr milliseconds kSlice{50};

  void Run() {
    const std::vector<uint8_t> frame = RecordFrame(kKRTMsgDaemonRecord, AnnouncedDaemon(20000).get());
    const int perSlice = int(perSecond * kSlice.count() / 1000);
    auto next = Clock::now();
    uint32_t index = 0;
    while (!stopping) {
      for (int i = 0; i < perSlice; ++i, ++index) {
        const std::string from = "127." + std::to_string(64 + (index >> 16)) + "." +
                                 std::to_string((index >> 8) & 255) + "." + std::to_string(index & 255);
        if (SendDatagram(from.c_str(), port, frame)) ++sent;
        else sendFailed = true;
      }
      next += kSlice;
      std::this_thread::sleep_until(next);
    }
  }

  const int perSecond;
  const uint16_t port;
  std::atomic<bool> stopping{false};
  std::atomic<uint64_t> sent{0};
  std::atomic<bool> sendFailed{false};
  std::thread thread;
};

void BM_NewSendersFlood(benchmark::State& state) {
  const int perSecond = BenchShortMode() ? 1100 : 5000;
  const milliseconds flood = BenchShortMode() ? milliseconds(4000) : milliseconds(60000);
  ControllerHome home;
  XSession x;
  ChildProcess program;
  const XSession::Window window = StartSettled(state, home.UdpPort(), x, program);
  if (window == 0) return;
  Pinger pinger(x, window);
  const pid_t pid = program.Pid();

  for (auto _ : state) {
    NewSenders senders(perSecond, home.UdpPort());
    const double mainBefore = ThreadCpuSeconds(pid, pid), processBefore = program.CpuSeconds();
    const Clock::time_point start = Clock::now();
    senders.Start();
    while (Clock::now() < start + flood && program.Running()) pinger.Step(kPingEvery);
    const double mainAfter = ThreadCpuSeconds(pid, pid), processAfter = program.CpuSeconds();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    senders.Stop();
    if (!program.Running()) return state.SkipWithError(("the program ended (" + program.HowItEnded() + ")").c_str());
    if (senders.SendFailed()) return state.SkipWithError("a sender could not send its announcement");
    state.SetIterationTime(seconds);
    state.counters["senders_per_s"] = perSecond;
    state.counters["sent"] = double(senders.Sent());
    state.counters["main_cpu_percent"] = 100.0 * (mainAfter - mainBefore) / seconds;
    state.counters["process_cpu_percent"] = 100.0 * (processAfter - processBefore) / seconds;
    state.counters["worst_ping_ms"] = pinger.WorstMilliseconds();
  }
  state.SetLabel("targets: main_cpu_percent <= 10, worst_ping_ms <= 100");
}
BENCHMARK(BM_NewSendersFlood)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_DescriptorsAfterBurst(benchmark::State& state) {
  constexpr long kLimit = 1024;
  const int senders = 1100;
  ControllerHome home;
  XSession x;
  ChildProcess program;
  const XSession::Window window =
      StartSettled(state, home.UdpPort(), x, program, {"/usr/bin/prlimit", "--nofile=1024:1024", "--"});
  if (window == 0) return;
  Pinger pinger(x, window);
  const pid_t pid = program.Pid();
  const long before = OpenDescriptors(pid);

  for (auto _ : state) {
    AnnouncingSources announcing(senders, home.UdpPort());
    const Clock::time_point start = Clock::now();
    announcing.Start();
    // Every sender listed or turned away, and its row made: the descriptors
    // a listed service holds are held by then.
    const milliseconds settle = BenchShortMode() ? milliseconds(8000) : milliseconds(5000);
    long most = before;
    while (Clock::now() < start + settle && program.Running()) {
      pinger.Step(kPingEvery);
      most = std::max(most, OpenDescriptors(pid));
    }
    const long after = OpenDescriptors(pid);
    announcing.Stop();
    if (!program.Running()) return state.SkipWithError(("the program ended (" + program.HowItEnded() + ")").c_str());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["senders"] = senders;
    state.counters["descriptors_before"] = double(before);
    state.counters["descriptors_after"] = double(after);
    state.counters["descriptors_most"] = double(most);
    state.counters["descriptors_free"] = double(kLimit - most);
    state.counters["worst_ping_ms"] = pinger.WorstMilliseconds();
  }
  state.SetLabel("targets: descriptors_free >= 64 (under a limit of 1,024)");
}
BENCHMARK(BM_DescriptorsAfterBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace discovery_bench
