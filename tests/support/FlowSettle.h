#pragma once
// For tests that hold the flow's clock and move it: waits until the
// connection's thread has caught up with the clock's present moment and the
// test service with the thread, so that a loaded machine sees the same
// moments as a quick one, only later.
#include <chrono>
#include <thread>

#include "fakesvc/FakeService.h"
#include "link/FlowClock.h"
#include "link/KRTRemoteConnection.h"
#include "support/ConnectionTestAccess.h"
#include "support/WaitUntil.h"

// The thread is woken at the clock's move, sends what the rules let go,
// the service answers and the thread hands the answers over: until the
// thread has made a pass at the clock's moment, the service has handled
// what it sent then, and a while more until the service gets nothing more.
inline void SettleAtTheClock(const KRTRemoteConnection& connection, const FakeService& service) {
  using namespace std::chrono_literals;
  const FlowClock::time_point moment = FlowClock::Now();
  // Generous limits: a sanitized build on a loaded machine takes seconds
  // over a pass of thousands of groups, and a limit passed moves the clock
  // on as if the service had not answered.
  WaitUntil([&] { return ConnectionTestAccess::LastPassAt(connection) >= moment; }, 5s);
  // A service thread slow to come round would look like one that answers
  // nothing: it has handled what was sent first.
  WaitUntil([&] { return service.HandledBytes() >= ConnectionTestAccess::LastPassSent(connection); }, 5s);
  uint64_t before = service.HandledBytes();
  for (const auto end = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(8ms);
    const uint64_t now = service.HandledBytes();
    if (now == before && service.UnreadBytes() == 0) return;
    before = now;
  }
}
