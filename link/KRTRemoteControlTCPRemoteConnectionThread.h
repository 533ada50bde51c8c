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
// then the connection's queued commands, one per pass and oldest first, with
// a pause of 1 ms after each so that a burst leaves at about one per
// millisecond. While none is queued it waits up to 100 ms for the service's
// frames, which go to the dispatcher; a queued command ends that wait at once.
// It ends once the connection's state is below 4 after a pass (a disconnect
// was sent, the service closed, a send failed, the login was given up),
// emptying the FIFO and letting go of the user, so that the next login needs
// its user set again.
class KRTRemoteControlTCPRemoteConnectionThread : public KRTDefClass {
 public:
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
  static constexpr std::chrono::milliseconds kPassPause{1};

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
  // Gives up the login once its answer is later than the login limit.
  void EndLoginWhenLate(std::chrono::steady_clock::time_point deadline);
  void SendLogin();
  // Sends the oldest queued command; false when none was queued.
  bool SendNextCommand();
  // Waits for the service's bytes or a wake-up and dispatches what is whole.
  void ReceiveFrames();
  void Finish();

  KRTRemoteConnection* owner = nullptr;
  KRTTCPSock* socket = nullptr;
  // Where a thread started without a socket connects to.
  uint16_t sourcePort = 0;
  uint16_t servicePort = 0;
  int32_t stateBefore = 0;
  std::vector<uint8_t> sendBuffer;
  KRTFrameReassembler received;
};
