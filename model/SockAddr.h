#pragma once
#include <sys/socket.h>

#include <cstdint>

class KRTNetAddr;

// The socket address of an IPv4 or IPv6 address and a port, type and bytes
// taken from one state of the address. Gives its length, or 0 (with `out`
// zeroed) for no address or one of another type.
socklen_t ToSockAddr(const KRTNetAddr* address, uint16_t port, sockaddr_storage* out);
