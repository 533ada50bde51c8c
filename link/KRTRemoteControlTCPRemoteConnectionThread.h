#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "link/ConnectionFlow.h"
#include "link/ConnectionQueues.h"
#include "link/FlowClock.h"
#include "link/FrameReassembler.h"
#include "link/Probes.h"
#include "model/KRTDefClass.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

class ConnectionOutgoing;
class KRTLiveThreads;
class KRTRemoteConnection;
class KRTRemoteControlPendingCmd;
class KRTTCPSock;

// The thread of one logged-in (or logging-in) connection (its pass here, its
// wait in ConnectionThreadWait.cpp, its end in ConnectionThreadEnding.cpp).
// It sends the login,
// then works in passes. A pass reads what the service's system has taken,
// builds what the flow's bounds let go (ConnectionFlow, link/FlowRules.h:
// the FIFO's oldest first, then the answers to the service's own requests
// and the statistics requests by turns, and a probe where frames wait on a
// proof) into one buffer, sends what the socket takes of it without
// waiting, and then hands the model a share of the frames the service sent
// (flow::kDispatchShare), or, with none left, sleeps until the earliest
// moment a rule of the flow may act (WaitLimit), a socket event or a wake-up,
// and reads what came. What the service sends is always read, however much
// waits to be sent and however slowly the service reads: each frame is
// matched against what it answers, which proves what the service read, and
// then handed to the model.
//
// How fast the service reads never ends the connection. The service's
// silence (the tick's rule), a socket the system reports broken, a login
// given up, the service's close and a goodbye do. A goodbye goes behind what
// was queued before it; until the service's system has taken it, the thread
// waits while that system takes what goes before it (and leaves a service
// that fell silent); once taken, it waits for the service's close
// flow::kGoodbyeCloseWait at most. A logout's deadline (flow::kLogoutLimit
// after it was asked for) and the program's close's
// (KRTRemoteConnection::EndBy) end it too; shortly before either, the
// goodbye goes ahead of what still waits. An allocation that fails ends the
// connection, never the program.
//
// At its end the thread counts the user's commands that did not reach the
// service (still queued, or not taken by its system) and, apart, those
// taken and not shown read (ConnectionOutgoing::Ending), resets the
// connection unless the service closed it (so that nothing more of it
// arrives later and the source port is free at once), empties the queues
// and lets go of the user, so that the next login needs its user set again.
class KRTRemoteControlTCPRemoteConnectionThread : public KRTDefClass {
 public:
  using Clock = FlowClock;

  // Starts the thread with the connected `socket`; the thread holds the
  // connection, the socket and itself until it ends. False when no thread
  // could be started.
  static bool Start(KRTRemoteConnection* owner, KRTTCPSock* socket);
  // Starts the thread of a login that connects on its own: it opens the TCP
  // connection from `sourcePort` to `servicePort` first (the connection's
  // state is 4 meanwhile; `stateBefore` again when that fails, and the
  // thread ends without touching the user or the FIFO), and gives up a
  // login that got no answer within the connection's login limit.
  static bool StartConnecting(KRTRemoteConnection* owner, uint16_t sourcePort, uint16_t servicePort,
                              int32_t stateBefore);

  // How long one wait for frames lasts while logging in (the login's limit
  // is checked between waits) and once logged in: commands and state
  // changes end a wait at once, so a logged-in connection need not wake.
  static constexpr std::chrono::milliseconds kReceiveWait{100};
  static constexpr std::chrono::milliseconds kLoggedInReceiveWait{1000};

 protected:
  ~KRTRemoteControlTCPRemoteConnectionThread() override;

 private:
  KRTRemoteControlTCPRemoteConnectionThread(KRTRemoteConnection* owner, KRTTCPSock* socket);
  static bool Launch(KRTRemoteControlTCPRemoteConnectionThread* thread);
  void Run(std::shared_ptr<KRTLiveThreads> live);
  // Opens the socket of a thread started without one; false when no TCP
  // connection was made.
  bool OpenSocket();
  void Serve();
  bool IsLoggingInOrIn() const;
  // Bounds the bytes the socket keeps unsent.
  void KeepLittleUnsent();
  // Gives up the login once its answer is later than the login limit.
  void EndLoginWhenLate(Clock::time_point deadline);
  void SendLogin();
  void RunPass();
  // Whether the pass may build into the outbox: it was handed whole, no
  // goodbye was built, the first bound admits more.
  bool MayBuild() const;
  // Builds into the outbox what the flow lets go: stops for want of room in
  // the outbox (`batchFull`) or on the read bound (`blockedOnRead`).
  void FillOutbox(Clock::time_point now);
  // Builds `command` into the outbox and notes it in the flow: sent; not,
  // when it could not be built (noted as unsent); merged, a request whose
  // question is on its way and not late (ConnectionFlow::MayAsk), which is
  // not sent; asked later, one whose question is late but was answered a
  // moment ago, not sent either. `asked`, when given, gets what answers the
  // frame sent.
  enum class Built { kSent, kNot, kMerged, kAskedLater };
  Built Build(const KRTRemoteControlPendingCmd& command, ConnectionFlow::Kind kind, bool isAnswer,
              Clock::time_point now, FrameAnswer* asked = nullptr);
  // A probe behind what was built, when the probes want one; `framesWait`:
  // more waits to go than the read bound or the pass lets go.
  void ProbeWhenWanted(Clock::time_point now, bool framesWait);
  // Sends what the socket takes of the outbox now.
  void SendOutbox();
  // Notes in the flow what the service's system has taken, and now and then
  // the path's round trip.
  void ReadTaken(Clock::time_point now);
  // Hands the connection the groups whose statistics requests may be asked
  // again (read past unanswered, or late).
  void HandOverAskAgain();
  // The goodbye's part of the pass: ends the connection once the service
  // had its while to close it or fell silent, or at the deadline of a
  // logout or of the program's close; the service's close ends it
  // otherwise.
  void EndAfterGoodbye(Clock::time_point now);
  // When the goodbye's rules act next (time_point::max() for none).
  Clock::time_point EndingNextAt(Clock::time_point now) const;
  // Near the deadline, the goodbye goes ahead of what still waits, behind
  // what the outbox holds, handed or not.
  void BuildGoodbyeAhead(Clock::time_point now);
  // Tells the connection how the service takes what is sent.
  void PublishFlow(Clock::time_point now);
  // What the flow lets go now: within the read bound when `bounded` (a
  // command by its floor more, everything once a goodbye is queued:
  // link/FlowRules.h), or as if it were open.
  ConnectionQueues::Let WhatMayGo(Clock::time_point now, bool bounded);
  // Whether something waits on the service's system taking bytes on the
  // network, which no socket event tells.
  bool WaitsOnTaken() const;
  // How long the pass may sleep: until the earliest moment a rule that held
  // something back may let it go, asked as the pass asked it; nothing only
  // while something may go now or received frames wait to be handed over.
  std::chrono::milliseconds WaitLimit(Clock::time_point now);
  // Whether the socket holds enough unsent that it tells when the service
  // took most of it (flow::kUnsentLowWater).
  bool UnsentPastLowWater() const;
  // Hands over a share of the frames read before; with none left, waits up
  // to `limit` for the service's bytes (or for the socket to move on while
  // the outbox or the socket holds some) or a wake-up, and reads what
  // came.
  void AwaitAndReceive(std::chrono::milliseconds limit);
  // Reads what the socket holds and hands over a share of what is whole.
  void ReceiveWaiting();
  void HandReceivedShare();
  // One frame of the service's: what it answers, then the model.
  void TakeFrame(const uint8_t* frame, size_t length);
  // The stream offset the service's system took; what the service proved
  // read when the system cannot tell.
  uint64_t TakenUpTo() const;
  // Gives what is on the network a moment to be taken before a reset.
  void AwaitTakenBeforeReset();
  void Finish();
  // Whether the outbox holds nothing more for the socket.
  bool AllHanded() const { return outboxSent == outboxEnd; }
  // Where the stream stands at the outbox's end.
  uint64_t StreamAt() const { return outboxStreamStart + outboxEnd; }

  KRTRemoteConnection* owner = nullptr;
  // What the owner queued, which the thread takes from and accounts to.
  ConnectionOutgoing& outgoing;
  KRTTCPSock* socket = nullptr;
  // Where a thread started without a socket connects to.
  uint16_t sourcePort = 0;
  uint16_t servicePort = 0;
  int32_t stateBefore = 0;
  // Frames built and not yet sent: [outboxSent, outboxEnd) of a buffer with
  // room for a batch and one frame more.
  std::vector<uint8_t> outbox;
  size_t outboxSent = 0;
  size_t outboxEnd = 0;
  // The bytes of the stream before the outbox's first.
  uint64_t outboxStreamStart = 0;
  ConnectionFlow flow;
  Probes probes;
  Clock::time_point nextRoundTripLook{};
  // The last fill stopped for want of room in the outbox, or on the read
  // bound with frames waiting.
  bool batchFull = false;
  bool blockedOnRead = false;
  // An answer for every group waits that has not begun to leave; a goodbye
  // is queued (as the pass began).
  bool groupSetWaits = false;
  bool loggingOut = false;
  // The disconnect is in the outbox: nothing is built behind it. Where it
  // ends, and when the service's system took it.
  bool goodbyeBuilt = false;
  uint64_t goodbyeEnd = 0;
  Clock::time_point goodbyeTakenAt{};
  // The service closed its end of the connection.
  bool serviceClosed = false;
  // Since when the service has read nothing, as the flow says and on the
  // StandingClock.
  Clock::time_point readingNothingSince{};
  int64_t readingNothingSinceMicros = 0;
  // The groups whose statistics requests may be asked again, handed over;
  // the groups of the commands waiting, which a probe may ask about.
  std::vector<uint32_t> askAgain;
  std::vector<KRTRef<KRTUnitGroup>> groupsAhead;
  KRTFrameReassembler received;
  // Whole frames read and not handed over yet.
  bool framesWaiting = false;
  bool outOfMemory = false;
};
