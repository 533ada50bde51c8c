#include "link/KRTUDPSock.h"

#include <netinet/in.h>
#include <sys/uio.h>

#include "link/SocketError.h"

KRTUDPSock::KRTUDPSock(KRTNetAddr* localAddress, uint16_t port) : KRTSock(localAddress, port) {
  Open(GetAddressLength());
}

KRTStatus KRTUDPSock::Open(socklen_t addressLength) { return OpenAs(SOCK_DGRAM, addressLength); }

KRTStatus KRTUDPSock::SetUpKind() {
  if (KRTStatus status = SetOption(SOL_SOCKET, SO_BROADCAST)) return status;
  // A lab's services announce at about the same moment: the default queue
  // (about 200 KB) held a few hundred announcements and dropped the rest
  // while the listener worked through them. The system cuts the size down
  // to its own maximum (net.core.rmem_max).
  return SetOption(SOL_SOCKET, SO_RCVBUF, kReceiveQueueBytes);
}

KRTStatus KRTUDPSock::ReceiveFrom(uint8_t* buffer, size_t capacity, size_t* received, KRTNetAddr* sender,
                                  uint16_t* senderPort, uint32_t* senderScopeId) {
  *received = 0;
  if (handle < 0) return kKRTStatusBadSocket;
  if (!buffer) return kKRTStatusInvalid;
  sockaddr_storage from{};
  iovec part{buffer, capacity};
  msghdr message{};
  message.msg_name = &from;
  message.msg_namelen = sizeof from;
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  ssize_t count = recvmsg(handle, &message, MSG_DONTWAIT);
  if (count < 0) {
    int error = errno;
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR ? kKRTStatusSuccess : MapSocketError(error);
  }
  // A cut datagram would be parsed as a shorter frame than the one sent.
  if (message.msg_flags & MSG_TRUNC) return kKRTStatusMessageTooLong;
  FromSockAddr(from, sender, senderPort);
  if (senderScopeId) {
    *senderScopeId = from.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&from)->sin6_scope_id : 0;
  }
  *received = size_t(count);
  return kKRTStatusSuccess;
}
