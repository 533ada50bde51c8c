/*
 * Maps socket errno values to KRTStatus codes; related errors share one code, and any value not
 * listed gives kKRTStatusOther.
 */
#include "link/SocketError.h"

KRTStatus MapSocketError(int error) {
  switch (error) {
    case ENOMEM: return kKRTStatusOutOfMemory;
    case EINVAL: return kKRTStatusInvalid;
    case EBADF: return kKRTStatusBadSocket;
    case EACCES:
    case EPERM: return kKRTStatusAccessDenied;
    case EMFILE:
    case ENFILE: return kKRTStatusTooManySockets;
    case EMSGSIZE: return kKRTStatusMessageTooLong;
    case ENOBUFS: return kKRTStatusNoBufferSpace;
    case ENOTCONN: return kKRTStatusNotConnected;
    default: return kKRTStatusOther;
  }
}
