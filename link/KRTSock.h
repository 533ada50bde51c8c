#pragma once
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>

#include "model/KRTStatus.h"
#include "model/KRTDefClass.h"
#include "model/KRTNetAddr.h"

// A system socket bound to a local address (IPv4 or IPv6), created, set up
// and bound by the constructor of its kind and closed when its last reference
// goes. A socket whose set-up failed is closed at once (GetHandle() < 0) and
// every later operation on it fails.
//
// Only the local address and the port are guarded by the object's lock; the
// handle is used by one thread at a time (its creator, then its owner).
class KRTSock : public KRTDefClass {
 public:
  // Makes a new system socket on the stored address and binds it with the
  // given length, closing an open one first; on failure the socket is closed.
  virtual KRTStatus Open(socklen_t addressLength) = 0;
  // Shuts the socket down both ways and closes it, at once: a connection's
  // thread sees its last frames to the service before it lets go of its
  // socket (KRTTCPSock::Abort for one that must not deliver them later).
  void Close();
  // Drops the local-address reference; the socket stays open and bound.
  void Reset();

  // Sends what the socket takes now of the buffer, without waiting:
  // `sent` (0 when it takes nothing) is how much. Never raises SIGPIPE.
  KRTStatus SendAvailable(const void* data, size_t length, size_t* sent);
  // Waits up to timeoutMs for data (or an error or hang-up to read); a wait
  // cut short by a signal goes on for the time that remains.
  KRTStatus WaitReadable(int timeoutMs, bool* ready) const;

  void SetLocalAddress(KRTNetAddr* address);
  KRTNetAddr* GetLocalAddress() const;  // borrowed
  uint16_t GetPort() const;
  int GetHandle() const { return handle; }
  // The system's error number of a set-up, bind or connect that failed,
  // else 0.
  int GetOpenError() const { return openError; }
  // Bind length of the stored address: 16 for IPv4, 28 for IPv6, else 0.
  socklen_t GetAddressLength() const;

  // The reverse of ToSockAddr (model/SockAddr.h); another family gives an
  // address of unknown type and port 0.
  static void FromSockAddr(const sockaddr_storage& in, KRTNetAddr* address, uint16_t* port);

 protected:
  KRTSock(KRTNetAddr* localAddress, uint16_t port);
  ~KRTSock() override;

  // The set-up both kinds share, with the kind's own step in SetUpKind.
  KRTStatus OpenAs(int socketType, socklen_t addressLength);
  virtual KRTStatus SetUpKind() = 0;
  KRTStatus SetOption(int level, int name, int32_t value = 1);
  // Closes a socket whose set-up failed.
  KRTStatus Fail(KRTStatus status);
  // Fail for a failed step of the set-up, keeping the system's reason.
  KRTStatus FailOpen(KRTStatus status, int error);
  KRTStatus WaitFor(short events, int timeoutMs, bool* ready) const;

  int handle = -1;
  sockaddr_storage addressStorage{};

 private:
  KRTNetAddr* localAddress = nullptr;
  uint16_t port = 0;
  int openError = 0;
};
