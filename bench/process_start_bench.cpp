// The start as a user sees it, and the one start figure this project gives:
// krtrc against a minimal wx program (one empty frame, this program started
// with --minimal-frame), each started as a child under the same display with
// the same environment (a home of its own, no service) and timed from its
// fork to the moment an X client on the display sees its first top-level
// window mapped (the MapNotify of a child of the root). The two start in
// turn, a pair at a time, after one warm-up start of each; the figure is
// the median over the pairs of krtrc's time over the frame's, so that a
// change of load during the run moves both halves of a pair alike.
// Target: <= 1.35. Pin the run to two cores (taskset -c 0,1) for figures to
// compare. KRT_BENCH_SHORT=1 runs two pairs only.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "support/ControllerHome.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kMinimalFrame[] = "--minimal-frame";

class MinimalApp : public wxApp {
 public:
  bool OnInit() override {
    (new wxFrame(nullptr, wxID_ANY, "minimal"))->Show();
    return true;
  }
};

std::string SelfPath() {
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return length > 0 ? std::string(self, size_t(length)) : std::string();
}

// Milliseconds from the start of `argv` to its first window being mapped;
// negative when none was. The child is ended before this returns, so that
// the next start has the display and the cores to itself.
double MillisecondsToWindow(XSession& x, const std::vector<std::string>& argv) {
  x.ForgetEarlierEvents();
  ChildProcess child;
  const Clock::time_point start = Clock::now();
  if (!child.Start(argv)) return -1;
  if (x.WaitForMappedWindow(std::chrono::milliseconds(30000)) == 0) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartToWindowAgainstMinimalFrame(benchmark::State& state) {
  ControllerHome home;
  XSession x;
  if (!x.Ok()) return state.SkipWithError("no display");
  const int pairs = BenchShortMode() ? 2 : 15;
  // One start of each first: disk caches and fonts warm for both alike.
  MillisecondsToWindow(x, {ProgramPath()});
  MillisecondsToWindow(x, {SelfPath(), kMinimalFrame});
  for (auto _ : state) {
    std::vector<double> program, frame, ratios;
    for (int i = 0; i < pairs; ++i) {
      program.push_back(MillisecondsToWindow(x, {ProgramPath()}));
      frame.push_back(MillisecondsToWindow(x, {SelfPath(), kMinimalFrame}));
      if (program.back() < 0 || frame.back() < 0) return state.SkipWithError("a window was not shown");
      ratios.push_back(program.back() / frame.back());
    }
    const double ratio = Median(ratios);
    state.SetIterationTime(ratio);
    state.counters["krtrc_ms"] = Median(program);
    state.counters["minimal_frame_ms"] = Median(frame);
    state.counters["ratio"] = ratio;
    state.counters["pairs"] = pairs;
  }
  state.SetLabel("fork to first window mapped, median of pairs; target ratio <= 1.35");
}
BENCHMARK(BM_StartToWindowAgainstMinimalFrame)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kMinimalFrame) == 0) {
    wxApp::SetInstance(new MinimalApp);
    return wxEntry(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
