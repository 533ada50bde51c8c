// krt_testsvc: the test service as a program, to try krtrc without a lab.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "fakesvc/TestServiceArguments.h"
#include "fakesvc/TestServiceModel.h"

namespace {

std::string Summary(const TestServiceSettings& settings) {
  std::string text = "krt_testsvc: listening on 127.0.0.1:" + std::to_string(settings.tcpPort) + "; ";
  text += settings.announcePort ? "announcing to 127.0.0.1:" + std::to_string(settings.announcePort) + " every second"
                                : std::string("no announcements");
  text += "; " + std::to_string(settings.groups) + " unit groups; anonymous logins ";
  text += settings.anonymous ? "allowed" : "off";
  text += "; users:";
  for (const TestServiceUser& user : settings.users) text += " " + user.name;
  if (settings.users.empty()) text += " none";
  return text + "\nkrt_testsvc: a test service, not a krtd; Ctrl+C ends it\n";
}

}  // namespace

int main(int argc, char** argv) {
  const TestServiceArguments arguments = ReadTestServiceArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.help) {
    std::fputs(TestServiceUsage().c_str(), stdout);
    return 0;
  }
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "krt_testsvc: %s\n%s", arguments.error.c_str(), TestServiceUsage().c_str());
    return 2;
  }
  // Blocked before the service's thread starts, so that only sigwait sees them.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  FakeService service(MakeTestServiceOptions(arguments.settings));
  FillTestServiceModel(*service.Model(), arguments.settings);
  if (!service.Start()) {
    std::fprintf(stderr, "krt_testsvc: could not listen on 127.0.0.1:%u (another service there?)\n",
                 unsigned(arguments.settings.tcpPort));
    return 1;
  }
  std::fputs(Summary(arguments.settings).c_str(), stdout);
  std::fflush(stdout);
  int received = 0;
  sigwait(&endSignals, &received);
  service.Stop();
  return 0;
}
