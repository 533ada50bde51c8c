#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "link/FrameReassembler.h"
#include "model/KRTDefClass.h"

class KRTLiveThreads;
class KRTRemoteConnection;
class KRTTCPSock;

// The thread of one logged-in (or logging-in) connection. It sends the login,
// then works in passes. A pass builds the queued commands into one buffer
// (the FIFO's oldest first, then the statistics requests their allowance
// lets go), sends what the socket takes of it without waiting, and then
// hands the model a share of the frames the service sent (kDispatchShare),
// or, with none left, waits for the service's bytes, for room in the
// socket, for a queued command or for the statistics allowance, whichever
// comes first, and reads what came. What the service sends is read on
// every pass that has handed over what was read before, however much of
// the program's own waits to be sent, so that no backlog starves its
// frames or its silence clock; and the service's requests, however many,
// leave the program's own commands their turn. Only while the answers to
// the service's own requests are over their bound (DispatchAnswers) is
// nothing read or handed over.
//
// How fast the service reads never ends the connection: a service at work
// reads in bursts, and TCP holds the program back meanwhile. The service's
// silence (the tick's rule), a socket the system reports broken, a goodbye
// sent or overdue (KRTRemoteConnection::kGoodbyeLimit) and a login given up
// do. An allocation that fails ends the connection, never the program. With
// nothing to do it waits up to 100 ms while logging in, 1 s once logged in
// (a queued command or a state change ends the wait at once). It ends once
// the connection's state is below 4 after a pass, noting the user's
// commands it could not send (KRTRemoteConnection::TakeEnding), emptying
// the queues and letting go of the user, so that the next login needs its
// user set again.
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

  // The frames of one send: as many as fit this, and the one that passes it.
  static constexpr size_t kOutboxBatch = 65536;
  // How long one wait for frames lasts while logging in (the login's limit
  // is checked between waits) and once logged in: commands and state
  // changes end a wait at once, so a logged-in connection need not wake.
  static constexpr std::chrono::milliseconds kReceiveWait{100};
  static constexpr std::chrono::milliseconds kLoggedInReceiveWait{1000};
  // A pass handing received frames to the model for longer than this looks
  // at the socket before it is done: bytes that arrived meanwhile were
  // received then, not when the thread gets to read them.
  static constexpr std::chrono::milliseconds kLongHandling{100};
  // How long one pass hands received frames to the model before the
  // program's own commands and requests get their turn: a read brings up
  // to 64 KiB, some two thousand of a service's requests.
  static constexpr std::chrono::milliseconds kDispatchShare{5};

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
  // Ends the connection once a goodbye queued has not left in its time.
  void EndWhenGoodbyeLate();
  void SendLogin();
  void RunPass();
  // Builds queued commands into the outbox while it has room for a whole
  // frame; true when it stopped for want of room with commands left.
  bool FillOutbox();
  // Sends what the socket takes of the outbox now; the goodbye, once it has
  // left, ends the connection.
  void SendOutbox();
  // The user's commands in the outbox not wholly sent.
  uint32_t UserCommandsInOutbox() const;
  // Tells the connection how the service takes what is sent.
  void NoteSending();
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
  // While reading is held back: bytes waiting unread count as heard.
  void NoteHeldBackBytes();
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
  // Where each of the user's commands in the outbox ends, in order, and how
  // many of them have left whole.
  std::vector<size_t> userCommandEnds;
  size_t userCommandsSent = 0;
  // The disconnect is in the outbox: nothing is built behind it.
  bool goodbyeBuilt = false;
  // When the service last took bytes of the outbox, or the outbox was
  // filled (StandingClock).
  int64_t lastSendProgressMicros = 0;
  KRTFrameReassembler received;
  // Whole frames read and not handed over yet.
  bool framesWaiting = false;
  bool outOfMemory = false;
};
