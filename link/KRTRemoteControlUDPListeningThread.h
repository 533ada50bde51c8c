#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/KRTDefClass.h"

class KRTLiveThreads;
class KRTNetAddr;
class KRTRemoteControl;
class KRTUDPSock;
class KRTWakeEvent;

// One discovery listener: a thread that receives the services' UDP
// announcements on one local address and hands each datagram to the remote
// control. It holds a reference to the remote control and its socket for its
// whole life and sleeps until a datagram comes or the remote control wakes
// it (KRTRemoteControl::WakeListeners): then it rebinds when the listening
// port has changed, or ends once the remote control stops running.
class KRTRemoteControlUDPListeningThread : public KRTDefClass {
 public:
  // Starts a listener on `localAddress` (numeric text) at the UDP listening
  // port. The thread keeps the only reference to the listener and releases
  // it when it ends; false when no thread could be started.
  static bool Start(KRTRemoteControl* owner, const char* localAddress);

  // How long one pass waits for a datagram when the system gave no wake
  // event: the port and the end are then noticed by this time.
  static constexpr std::chrono::milliseconds kPassLength{100};
  // Room for the largest frame there is (its length field has 16 bits), and
  // so for any datagram UDP carries (65,507 bytes over IPv4): a service with
  // many users announces far more than 4 KiB, and a cut announcement would
  // be dropped and the service never found.
  static constexpr size_t kDatagramCapacity = 65536;

 protected:
  ~KRTRemoteControlUDPListeningThread() override;

 private:
  KRTRemoteControlUDPListeningThread(KRTRemoteControl* owner, KRTNetAddr* localAddress);
  void Run(std::shared_ptr<KRTLiveThreads> live);
  void RebindIfPortChanged();
  // Tells the remote control whether the socket listens, and if not, why.
  void ReportSocket();
  // Waits for a datagram or a wake and hands over the datagram that came.
  void ReceiveOrWake(uint8_t* buffer);
  void Receive(uint8_t* buffer);

  KRTRemoteControl* owner = nullptr;
  KRTUDPSock* socket = nullptr;
  std::shared_ptr<KRTWakeEvent> wake;
  size_t slot = 0;
};
