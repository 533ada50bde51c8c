// How long a connection thread's pass may sleep, and its sleep: until the
// earliest moment a rule of the flow that held something back may let it go
// (link/FlowMoment.h), a socket event or a wake-up.
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "link/ConnectionOutgoing.h"
#include "link/ConnectionStanding.h"
#include "link/FlowRules.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlTCPRemoteConnectionThread.h"
#include "link/KRTTCPSock.h"

bool KRTRemoteControlTCPRemoteConnectionThread::UnsentPastLowWater() const {
  size_t unsent = 0;
  return socket->UnsentBytes(&unsent) && unsent >= size_t(flow::kUnsentLowWater);
}

ConnectionQueues::Let KRTRemoteControlTCPRemoteConnectionThread::WhatMayGo(Clock::time_point now, bool bounded) {
  ConnectionQueues::Let let;
  // Once a goodbye is queued, what goes before it goes as the service's
  // system takes it.
  if (bounded && !loggingOut) {
    let.commands = flow.ReadRoom(true);
    let.answers = flow.ReadRoom(false);
  }
  let.statisticsGate = flow.StatisticsRoom(now);
  let.groupSetFrom = flow.GroupSetMayBeginAt();
  return let;
}

bool KRTRemoteControlTCPRemoteConnectionThread::WaitsOnTaken() const {
  if (flow.AllTaken()) return false;
  if (goodbyeBuilt || outgoing.GoodbyeQueued()) return true;
  if (groupSetWaits && flow.GroupSetMayBeginAt() == Clock::time_point::max()) return true;
  return !flow.WindowAdmits() && outgoing.HasWaiting();
}

std::chrono::milliseconds KRTRemoteControlTCPRemoteConnectionThread::WaitLimit(Clock::time_point now) {
  using std::chrono::milliseconds;
  // Frames read wait to be handed over, or the outbox was full and handed:
  // the next pass has work at once.
  if (framesWaiting || (MayBuild() && batchFull)) return milliseconds(0);
  const bool wakes = owner->wake.GetHandle() >= 0;
  const milliseconds idle = wakes && owner->GetState() == kKRTStateConnected ? kLoggedInReceiveWait : kReceiveWait;
  Clock::time_point until = std::min(now + idle, EndingNextAt(now));
  // What the rules let go next, asked as the pass asked them: a rule that
  // holds something back says when it may let it go, an event (a command
  // queued, the socket writable, bytes taken, a proof) wakes the thread
  // otherwise.
  if (MayBuild()) {
    until = std::min(until, outgoing.NextToSendAt(WhatMayGo(now, true), now));
    const FlowMoment probe = probes.Moment(flow, blockedOnRead, groupSetWaits, now);
    until = std::min(until, probe.now ? now : probe.next);
  }
  // Bytes on the network announce no acknowledgement; bytes waiting unsent
  // in the socket do (POLLOUT, AwaitAndReceive).
  if (WaitsOnTaken() && AllHanded() && !UnsentPastLowWater()) until = std::min(until, flow.NextTakenLook());
  if (until <= now) return milliseconds(0);  // something may go now: the next pass sends it
  return std::chrono::ceil<milliseconds>(until - now);
}

void KRTRemoteControlTCPRemoteConnectionThread::AwaitAndReceive(std::chrono::milliseconds limit) {
  if (framesWaiting) {
    HandReceivedShare();
    return;
  }
  short events = POLLIN;
  // The outbox waits for room in the socket; what waits on the service's
  // system, for the socket to send what it holds.
  if (!AllHanded() || (WaitsOnTaken() && UnsentPastLowWater())) events |= POLLOUT;
  pollfd waits[2] = {{socket->GetHandle(), events, 0}, {owner->wake.GetHandle(), POLLIN, 0}};
  const bool wakes = waits[1].fd >= 0;
  const int count = poll(waits, wakes ? 2 : 1, int(limit.count()));
  if (count <= 0) return;  // the time is up, or a signal cut the wait short
  if (wakes && (waits[1].revents & POLLIN)) owner->wake.Drain();
  if (waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReceiveWaiting();
}
