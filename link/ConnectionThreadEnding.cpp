// The end of a connection thread's life: the goodbye and its deadlines, and
// what the thread counts and lets go of when it ends
// (KRTRemoteControlTCPRemoteConnectionThread.h says when it ends).
#include <algorithm>
#include <chrono>
#include <thread>

#include "link/ConnectionOutgoing.h"
#include "link/ConnectionStanding.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControlTCPRemoteConnectionThread.h"
#include "link/KRTTCPSock.h"

namespace {

// The silence rule is looked at this long after its limit, so that the
// standing clock has passed it when the thread wakes.
constexpr std::chrono::microseconds kPastTheSilenceLimit{1000};
// How often what is on the network is looked at while it may still be
// taken before a reset: a few looks within flow::kTakenBeforeReset.
constexpr std::chrono::milliseconds kTakenLookBeforeReset{5};

}  // namespace

void KRTRemoteControlTCPRemoteConnectionThread::EndAfterGoodbye(Clock::time_point now) {
  // The service closes the connection once it has read the goodbye, which
  // ends the thread on its own. One that talks on is given a while; a
  // logout and the program's close, their deadline.
  if (now >= outgoing.EndingDue()) {
    owner->SetState(kKRTStateOnline);
    return;
  }
  if (goodbyeTakenAt != Clock::time_point()) {
    if (now - goodbyeTakenAt >= flow::kGoodbyeCloseWait) owner->SetState(kKRTStateOnline);
    return;
  }
  // Until its system takes the goodbye, the service is waited for while it
  // is heard, up to the deadline.
  if (IsSilentPastLimit(owner->GetLastHeardMicros(), StandingClock::NowMicros())) owner->SetState(kKRTStateOnline);
}

KRTRemoteControlTCPRemoteConnectionThread::Clock::time_point KRTRemoteControlTCPRemoteConnectionThread::EndingNextAt(
    Clock::time_point now) const {
  if (!goodbyeBuilt && !outgoing.GoodbyeQueued()) return Clock::time_point::max();
  const Clock::time_point due = outgoing.EndingDue();
  if (goodbyeTakenAt != Clock::time_point()) return std::min(due, goodbyeTakenAt + flow::kGoodbyeCloseWait);
  // The goodbye goes ahead of what waits a while before the deadline,
  // whatever the outbox holds (BuildGoodbyeAhead).
  const Clock::time_point ahead = goodbyeBuilt ? Clock::time_point::max() : due - flow::kGoodbyeAheadBefore;
  // The silence rule reads the standing clock: its limit, counted from now.
  const int64_t silentFor = StandingClock::NowMicros() - owner->GetLastHeardMicros();
  const int64_t untilSilent = std::max<int64_t>(0, kKRTSilenceLimitMicros - silentFor);
  return std::min({due, ahead, now + std::chrono::microseconds(untilSilent) + kPastTheSilenceLimit});
}

void KRTRemoteControlTCPRemoteConnectionThread::BuildGoodbyeAhead(Clock::time_point now) {
  const Clock::time_point due = outgoing.EndingDue();
  if (goodbyeBuilt || due == Clock::time_point::max() || now < due - flow::kGoodbyeAheadBefore) return;
  // Behind what the outbox holds, which left the queues already, and ahead
  // of everything that still waits in them, which is counted at the end.
  WriteFrameHeader(outbox.data() + outboxEnd, kKRTMsgDisconnect, uint16_t(kKRTFrameHeaderSize));
  outboxEnd += kKRTFrameHeaderSize;
  flow.NoteSent(StreamAt(), FrameAnswer(), FrameAnswer(), ConnectionFlow::Kind::kOther, now);
  goodbyeBuilt = true;
  goodbyeEnd = StreamAt();
}

void KRTRemoteControlTCPRemoteConnectionThread::AwaitTakenBeforeReset() {
  // Only what is on the network may still be taken: what the socket holds
  // unsent waits for a window the service does not open.
  const auto until = std::chrono::steady_clock::now() + flow::kTakenBeforeReset;
  for (;;) {
    size_t notTaken = 0;
    size_t unsent = 0;
    if (!socket->UnacknowledgedBytes(&notTaken) || !socket->UnsentBytes(&unsent) || notTaken <= unsent) return;
    if (std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(kTakenLookBeforeReset);
  }
}

void KRTRemoteControlTCPRemoteConnectionThread::Finish() {
  // What the service's system took reached it: it reads that even after
  // the reset below. What had only left this computer has not, and the
  // reset stops its retransmission: it is counted with what never left.
  if (serviceClosed) {
    ReadTaken(Clock::Now());
    // It closed once it had read the goodbye: everything before it was read.
    if (goodbyeBuilt && flow.Taken() >= goodbyeEnd) flow.NoteReadThrough(goodbyeEnd, Clock::Now());
    socket->Close();
  } else {
    AwaitTakenBeforeReset();
    ReadTaken(Clock::Now());
    socket->Abort();
  }
  outgoing.NoteEnding(flow.UserCommandsNotTaken(), flow.UserCommandsTakenUnread(), flow.UserCommandsShownCarriedOut(),
                      outOfMemory);
  outgoing.ClearPendingCommands();
  owner->SetUser(nullptr);
  owner->wake.Close();
  Release();  // lets go of the connection and the socket
}
