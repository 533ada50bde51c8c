/*
 * Fills a zeroed sockaddr_storage as sockaddr_in or sockaddr_in6 from a locked network address,
 * with the port in network byte order.
 */
#include "model/SockAddr.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "model/KRTNetAddr.h"

socklen_t ToSockAddr(const KRTNetAddr* address, uint16_t port, sockaddr_storage* out) {
  std::memset(out, 0, sizeof *out);
  if (!address) return 0;
  KRTLock hold(address);  // type and bytes from one state
  uint8_t raw[16] = {};
  address->GetRaw(raw);
  switch (address->GetType()) {
    case kKRTAddrIPv4: {
      auto* in = reinterpret_cast<sockaddr_in*>(out);
      in->sin_family = AF_INET;
      in->sin_port = htons(port);
      // IPv4 uses only the first 4 of the 16 raw bytes.
      std::memcpy(&in->sin_addr, raw, 4);
      return sizeof *in;
    }
    case kKRTAddrIPv6: {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(out);
      in6->sin6_family = AF_INET6;
      in6->sin6_port = htons(port);
      std::memcpy(&in6->sin6_addr, raw, 16);
      return sizeof *in6;
    }
    // Other types leave `out` zeroed and give 0, as a null address does.
    default: return 0;
  }
}
