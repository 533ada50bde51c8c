#pragma once
// What the benchmarks of the whole program on a service of many groups
// share: krtrc started as a child under the same display, with a home of
// its own whose saved connections make it log in at start to a test service
// hosted here, and the service's probe of the program's command queue.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "OneUnitGroup.h"
#include "WindowPinger.h"
#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetIf.h"
#include "support/ControllerHome.h"

// The service holds `groups` one-unit groups and sends its daemon record
// every second over the connection, announcing nothing; its frames are only
// counted. Start() returns why the program could not be watched, or null
// once its window answers pings and its login was answered.
class ProgramLoggedIn {
 public:
  ProgramLoggedIn() {
    options.bindAddress = "127.0.0.2";
    options.announcePort = 0;
    options.tcpDaemonRecords = true;
    options.keepFrames = false;  // a minute's thousands of frames are only counted
    service = std::make_unique<FakeService>(options);
  }

  const char* Start(int groups) {
    {
      KRTDaemon* model = service->Model();
      KRTLock hold(model);
      model->InsertInterfaceSorted(new KRTNetIf("eth1", 3, "Test LAN"));
      for (int id = 1; id <= groups; ++id) model->AddUnitGroup(NewOneUnitGroup(uint32_t(id)));
    }
    if (!service->Start()) return "the test service did not start";
    const std::vector<uint8_t> saved = SavedConnection(options.bindAddress, service->TcpPort());
    std::ofstream(home.File("rc_connec.krtc"), std::ios::binary)
        .write(reinterpret_cast<const char*>(saved.data()), std::streamsize(saved.size()));
    if (!x.Ok() || !x.CanPing() || !x.CanType()) return "no display, or it cannot ping or type";
    if (!program.Start({ProgramPath()})) return "the program did not start";
    window = x.WaitForMappedWindow(std::chrono::milliseconds(30000));
    if (window == 0) return "the program showed no window";
    pinger = std::make_unique<Pinger>(x, window);
    if (!AwaitAnswer(*pinger, std::chrono::milliseconds(30000))) return "the window does not answer pings";
    if (!service->WaitForLoginsAnswered(1, std::chrono::milliseconds(30000))) return "no login";
    return nullptr;
  }

  ControllerHome home{true};
  FakeServiceOptions options;
  std::unique_ptr<FakeService> service;
  XSession x;
  ChildProcess program;
  XSession::Window window = 0;
  std::unique_ptr<Pinger> pinger;
};

// The service asks the program for a unit's details every so often and
// notes how long the answer took to come back: the answer leaves through
// the queue a command takes.
class CommandProbe {
 public:
  CommandProbe(FakeService& service, KRTDefClass* unit, std::chrono::milliseconds every)
      : thread([this, &service, unit, every] {
          using Clock = std::chrono::steady_clock;
          size_t answers = service.CountFrames(kKRTMsgNTPUnitDetails);
          std::unique_lock<std::mutex> hold(mutex);
          while (!stop.wait_for(hold, every, [this] { return stopping; })) {
            hold.unlock();
            const Clock::time_point asked = Clock::now();
            service.Send(kKRTMsgRequestNTPUnitDetails, unit);
            const bool answered =
                service.WaitForFrame(kKRTMsgNTPUnitDetails, std::chrono::milliseconds(5000), ++answers).has_value();
            const double took = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            hold.lock();
            worst = std::max(worst, answered ? took : 5000.0);
            ++probes;
          }
        }) {}
  ~CommandProbe() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      stopping = true;
    }
    stop.notify_all();
    thread.join();
  }
  CommandProbe(const CommandProbe&) = delete;
  CommandProbe& operator=(const CommandProbe&) = delete;

  double WorstMilliseconds() {
    std::lock_guard<std::mutex> hold(mutex);
    return worst;
  }
  int Probes() {
    std::lock_guard<std::mutex> hold(mutex);
    return probes;
  }

 private:
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  double worst = 0;
  int probes = 0;
  std::thread thread;
};
