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
// then works in passes. A pass reads what the service's system has
// acknowledged, builds what waits (the FIFO's oldest first, then the
// answers to the service's own requests and the statistics requests by
// turns) into one buffer while the flow window admits it (FlowWindow,
// link/FlowRules.h: what this computer holds unacknowledged stays small),
// sends what the socket takes of it without waiting, and then hands the
// model a share of the frames the service sent (flow::kDispatchShare), or,
// with none left, waits for the service's bytes, for the socket to move
// on, for a queued command or for the statistics allowance, whichever
// comes first, and reads what came. What the service sends is always read,
// however much waits to be sent and however slowly the service reads: each
// frame is matched against what it answers, which proves what the service
// read, and then handed to the model.
//
// How fast the service reads never ends the connection. The service's
// silence (the tick's rule), a socket the system reports broken, a login
// given up, the service's close and a goodbye do. A goodbye goes behind
// what was queued before it; the thread then waits for the service to
// close the connection for as long as the service shows life (bytes heard,
// or its system taking more), and ends it itself once the service has
// shown none for flow::kGoodbyeLifeLimit since the logout, or at the
// close's deadline (KRTRemoteConnection::EndBy; shortly before it, the
// goodbye goes ahead of what still waits). An allocation that fails ends
// the connection, never the program.
//
// At its end the thread counts the user's commands that did not reach the
// service (still queued, or sent and not acknowledged by its system:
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
  bool Build(const KRTRemoteControlPendingCmd& command, FlowWindow::Kind kind, bool isAnswer);
  // A probe ahead of what waits, when the window wants one.
  void ProbeWhenWanted(Clock::time_point now);
  // Sends what the socket takes of the outbox now.
  void SendOutbox();
  // Notes in the window what the service's system has acknowledged.
  void ReadAcknowledged(Clock::time_point now);
  // The goodbye's part of the pass: ends the connection once the service
  // has shown no life for long since the logout, or at the close's
  // deadline; the service's close ends it otherwise.
  void EndAfterGoodbye(Clock::time_point now);
  // Near the close's deadline, the goodbye goes ahead of what still waits.
  void BuildGoodbyeAhead(Clock::time_point now);
  // Tells the connection how the service takes what is sent.
  void PublishFlow();
  // How long the pass may wait: nothing while more can be sent at once or
  // received frames wait to be handed over.
  std::chrono::milliseconds WaitLimit(bool moreToBuild) const;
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
  // The stream offset the service's system acknowledged; what the service
  // proved read when the system cannot tell.
  uint64_t AcknowledgedUpTo() const;
  void Finish();
  // Whether the outbox and the socket hold nothing more for the service.
  bool AllHanded() const { return outboxSent == outboxEnd; }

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
  // The disconnect is in the outbox: nothing is built behind it.
  bool goodbyeBuilt = false;
  // When bytes of the service last arrived.
  Clock::time_point lastReceived{};
  // Since when the service's system has taken nothing, as the window says
  // and on the StandingClock.
  Clock::time_point stalledSince{};
  int64_t stalledSinceMicros = 0;
  // The service closed its end of the connection.
  bool serviceClosed = false;
  KRTFrameReassembler received;
  // Whole frames read and not handed over yet.
  bool framesWaiting = false;
  bool outOfMemory = false;
};
