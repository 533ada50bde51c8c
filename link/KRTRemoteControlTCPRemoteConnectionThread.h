#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "link/FlowWindow.h"
#include "link/FrameReassembler.h"
#include "model/KRTDefClass.h"

class KRTLiveThreads;
class KRTRemoteConnection;
class KRTRemoteControlPendingCmd;
class KRTTCPSock;

// The thread of one logged-in (or logging-in) connection. It sends the login,
// then works in passes. A pass builds what waits (the FIFO's oldest first,
// then the statistics requests their allowance lets go, then the answers
// to the service's own requests) into one buffer while the flow window
// admits it (FlowWindow, link/FlowRules.h: what the service has not yet
// shown it read stays small), sends what the socket takes of it without
// waiting, and then hands the model a share of the frames the service sent
// (flow::kDispatchShare), or, with none left, waits for the service's
// bytes, for room in the socket, for a queued command or for the
// statistics allowance, whichever comes first, and reads what came. What
// the service sends is always read, however much waits to be sent and
// however slowly the service reads: each frame is matched against what it
// answers, which moves the window, and then handed to the model.
//
// How fast the service reads never ends the connection. The service's
// silence (the tick's rule), a socket the system reports broken, a login
// given up, the service's close and a goodbye do. A goodbye goes behind
// what was queued before it for as long as the service reads; it is
// overdue once the service fell silent, has read nothing for
// flow::kGoodbyeStallLimit, or the close's deadline passed
// (KRTRemoteConnection::EndBy; shortly before it, the goodbye goes ahead of
// what still waits). Once the service has shown it read everything before
// the goodbye the thread waits briefly for it to close the connection. An
// allocation that fails ends the connection, never the program.
//
// At its end the thread counts the user's commands that did not reach the
// service (still queued, or sent and not shown read:
// KRTRemoteConnection::TakeEnding), resets the connection unless the
// service closed it (so that nothing more of it arrives later and the
// source port is free at once), empties the queues and lets go of the
// user, so that the next login needs its user set again.
class KRTRemoteControlTCPRemoteConnectionThread : public KRTDefClass {
 public:
  using Clock = std::chrono::steady_clock;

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
  // How often a connection with frames on their way looks at its window
  // (probes) and at a goodbye's standing.
  static constexpr std::chrono::milliseconds kFlowLook{50};
  // A pass handing received frames to the model for longer than this looks
  // at the socket before it is done: bytes that arrived meanwhile were
  // received then, not when the thread gets to read them.
  static constexpr std::chrono::milliseconds kLongHandling{100};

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
  // Builds into the outbox what the window admits; true when it stopped
  // for want of room in the outbox with more admitted.
  bool FillOutbox();
  // Builds `command` into the outbox and notes it in the window; false
  // when it could not be built (noted as unsent).
  bool Build(const KRTRemoteControlPendingCmd& command, bool isAnswer, bool isProbe);
  // A probe ahead of what waits, when the window wants one.
  void ProbeWhenWanted(Clock::time_point now);
  // Sends what the socket takes of the outbox now.
  void SendOutbox();
  // The goodbye's part of the pass: ends the connection once the service
  // has read everything before it, or it is overdue.
  void EndAfterGoodbye(Clock::time_point now);
  bool GoodbyeOverdue(Clock::time_point now) const;
  // Near the close's deadline, the goodbye goes ahead of what still waits.
  void BuildGoodbyeAhead(Clock::time_point now);
  // Tells the connection how the service reads.
  void PublishFlow();
  // How long the pass may wait: nothing while more can be sent at once or
  // received frames wait to be handed over.
  std::chrono::milliseconds WaitLimit(bool moreToBuild) const;
  // Hands over a share of the frames read before; with none left, waits up
  // to `limit` for the service's bytes (or room in the socket while the
  // outbox holds some) or a wake-up, and reads what came.
  void AwaitAndReceive(std::chrono::milliseconds limit);
  // Reads what the socket holds and hands over a share of what is whole.
  void ReceiveWaiting();
  void HandReceivedShare();
  // One frame of the service's: what it answers, then the model.
  void TakeFrame(const uint8_t* frame, size_t length);
  // The stream offset the service's system acknowledged; what the service
  // proved read when the system cannot tell.
  uint64_t AcknowledgedUpTo() const;
  void Finish();

  KRTRemoteConnection* owner = nullptr;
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
  FlowWindow window;
  // When the window last moved, on the StandingClock.
  int64_t progressMicros = 0;
  // The disconnect is in the outbox: nothing is built behind it. Once the
  // system has taken it whole, and since when the service has shown it
  // read every command before it.
  bool goodbyeBuilt = false;
  bool goodbyeHanded = false;
  Clock::time_point allReadAt{};
  // The service closed its end of the connection.
  bool serviceClosed = false;
  KRTFrameReassembler received;
  // Whole frames read and not handed over yet.
  bool framesWaiting = false;
  bool outOfMemory = false;
};
