#pragma once
// The end of a connection as the test service sees it, for the benchmarks
// that count what it read of what the program sent.
#include <chrono>
#include <cstdint>
#include <thread>

#include "fakesvc/FakeService.h"
#include "support/PumpEvents.h"

// Runs the window until the service found its connection ended (at most
// `limit`) and has read everything of `type` it will: its count steady for
// a second.
inline void AwaitServiceDone(FakeService& service, uint16_t type, std::chrono::milliseconds limit) {
  PumpUntil([&] { return service.OpenConnections() == 0; }, int(limit.count()));
  size_t seen = service.CountFrames(type);
  for (int quiet = 0; quiet < 10;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t now = service.CountFrames(type);
    quiet = now == seen ? quiet + 1 : 0;
    seen = now;
  }
}
