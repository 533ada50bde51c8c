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

  static constexpr std::chrono::milliseconds kReceiveWait{100};
  static constexpr std::chrono::milliseconds kPassPause{1};

 protected:
  ~KRTRemoteControlTCPRemoteConnectionThread() override;

 private:
  KRTRemoteControlTCPRemoteConnectionThread(KRTRemoteConnection* owner, KRTTCPSock* socket);
  void Run(std::shared_ptr<KRTLiveThreads> live);
  bool IsLoggingInOrIn() const;
  void SendLogin();
  // Sends the oldest queued command; false when none was queued.
  bool SendNextCommand();
  // Waits for the service's bytes or a wake-up and dispatches what is whole.
  void ReceiveFrames();
  void Finish();

  KRTRemoteConnection* owner = nullptr;
  KRTTCPSock* socket = nullptr;
  std::vector<uint8_t> sendBuffer;
  KRTFrameReassembler received;
};
