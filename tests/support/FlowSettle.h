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
// thread has made a pass at the clock's moment, and then until the two are
// even and stay so for a while: the service has handled all that the
// thread sent, and the thread all that the service wrote, with a pass
// after it. A loaded machine would otherwise read a quarter's answers in
// the next quarter, and the flow would take the service for a slow one.
inline void SettleAtTheClock(const KRTRemoteConnection& connection, const FakeService& service) {
  using namespace std::chrono_literals;
  const FlowClock::time_point moment = FlowClock::Now();
  // Generous limits: a sanitized build on a loaded machine takes seconds
  // over a pass of thousands of groups, and a limit passed moves the clock
  // on as if the service had not answered.
  WaitUntil([&] { return ConnectionTestAccess::LastPass(connection).at >= moment; }, 5s);
  struct Mark {
    uint64_t handled = 0, written = 0;
    bool even = false;
    bool operator==(const Mark& other) const {
      return handled == other.handled && written == other.written && even == other.even;
    }
  };
  const auto mark = [&] {
    const ConnectionOutgoing::PassMark pass = ConnectionTestAccess::LastPass(connection);
    Mark now;
    now.handled = service.HandledBytes();
    now.written = service.WrittenBytes();
    now.even = now.handled >= pass.sent && pass.handed >= now.written && service.UnreadBytes() == 0;
    return now;
  };
  Mark before = mark();
  WaitUntil(
      [&] {
        std::this_thread::sleep_for(8ms);
        const Mark now = mark();
        const bool settled = now.even && now == before;
        before = now;
        return settled;
      },
      5s);
}
