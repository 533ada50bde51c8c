// krt_testsvc: the test service as a program, to try krtrc without a lab.
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "fakesvc/TestServiceArguments.h"
#include "fakesvc/TestServiceModel.h"
#include "fakesvc/TestServiceSwitches.h"

namespace {

// Builds the start-up line from the settings; the frame delay, read rate, answer delay and goodbye
// parts show only when set. For example, least 50 and most 200 give "; answers 50 to 200 ms late",
// and 100 and 100 give "; answers 100 ms late". A most of 0 prints nothing, whatever the least is.
std::string Summary(const TestServiceSettings& settings) {
  std::string text = "krt_testsvc: listening on 127.0.0.1:" + std::to_string(settings.tcpPort) + "; ";
  text += settings.announcePort ? "announcing to 127.0.0.1:" + std::to_string(settings.announcePort) + " every second"
                                : std::string("no announcements");
  text += "; " + std::to_string(settings.groups) + " unit groups; anonymous logins ";
  text += settings.anonymous ? "allowed" : "off";
  text += "; users:";
  for (const TestServiceUser& user : settings.users) text += " " + user.name;
  // An empty user list prints " none", so the line never ends on a bare "users:".
  if (settings.users.empty()) text += " none";
  if (settings.msPerFrame > 0) text += "; " + std::to_string(settings.msPerFrame) + " ms over each frame";
  if (settings.socketBytesPerSecond > 0)
    text += "; reads at most " + std::to_string(settings.socketBytesPerSecond) + " bytes a second";
  if (settings.answerDelayMostMs > 0) {
    text += "; answers " + std::to_string(settings.answerDelayLeastMs);
    if (settings.answerDelayMostMs > settings.answerDelayLeastMs)
      text += " to " + std::to_string(settings.answerDelayMostMs);
    text += " ms late";
  }
  if (settings.keepAfterGoodbye) text += "; ignores the goodbye";
  return text + "\nkrt_testsvc: a test service, not a krtd; Ctrl+C ends it\n";
}

using Clock = std::chrono::steady_clock;

// Waits for an end signal until `until`; true when one came.
bool EndSignalUntil(const sigset_t& endSignals, Clock::time_point until) {
  for (;;) {
    // The time left is worked out again on each pass from the steady clock, so a wait cut short by
    // EINTR goes on with only the rest of the span.
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - Clock::now());
    // A deadline already passed, such as a step at 0 s, returns at once and the step is turned
    // without waiting.
    if (left.count() <= 0) return false;
    // Splits the nanoseconds into seconds and a remainder: 2,500,000,000 ns gives {2, 500000000}.
    const timespec wait{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
    if (sigtimedwait(&endSignals, nullptr, &wait) >= 0) return true;
    // On EAGAIN (timeout) the loop goes round again and the next pass returns false on the spent
    // deadline. Any error other than EINTR or EAGAIN also counts as the deadline reached.
    if (errno != EINTR && errno != EAGAIN) return false;
  }
}

// Turns the timed switches as they fall due, until an end signal comes.
void RunUntilEndSignal(FakeService& service, const sigset_t& endSignals, const std::vector<TestServiceStep>& steps,
                       Clock::time_point started) {
  // Each deadline counts from `started`, not from the previous step, so a step whose time has
  // already passed is turned at once.
  for (const TestServiceStep& step : steps) {
    // An end signal during any wait skips the steps still to come; main then stops the service.
    if (EndSignalUntil(endSignals, started + step.at)) return;
    step.turn(service);
    std::printf("krt_testsvc: at %lld s: %s\n", static_cast<long long>(step.at.count()), step.what.c_str());
    std::fflush(stdout);
  }
  // After the last step, this blocks until SIGINT or SIGTERM arrives.
  int received = 0;
  sigwait(&endSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
  const TestServiceArguments arguments = ReadTestServiceArguments(std::vector<std::string>(argv + 1, argv + argc));
  // Help is checked before the error, so asking for help exits 0 even when other arguments fail to
  // parse.
  if (arguments.help) {
    std::fputs(TestServiceUsage().c_str(), stdout);
    return 0;
  }
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "krt_testsvc: %s\n%s", arguments.error.c_str(), TestServiceUsage().c_str());
    // Exit codes: 2 for bad arguments, 1 when the port cannot be bound, 0 after an end signal.
    return 2;
  }
  // Blocked before the service's thread starts, so that only sigwait sees them.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  // The model is filled and the switches are turned before Start, as their headers require.
  FakeService service(MakeTestServiceOptions(arguments.settings));
  FillTestServiceModel(*service.Model(), arguments.settings);
  ApplyTestServiceSwitches(service, arguments.settings);
  if (!service.Start()) {
    std::fprintf(stderr, "krt_testsvc: could not listen on 127.0.0.1:%u (another service there?)\n",
                 unsigned(arguments.settings.tcpPort));
    return 1;
  }
  // Step times count from here, after the service is listening.
  const Clock::time_point started = Clock::now();
  std::fputs(Summary(arguments.settings).c_str(), stdout);
  std::fflush(stdout);
  RunUntilEndSignal(service, endSignals, TestServiceSteps(arguments.settings), started);
  service.Stop();
  return 0;
}
