#pragma once
#include <sys/socket.h>

#include <cstdint>
#include <string>

// The few socket calls the test service needs, in plain POSIX. Every socket
// is non-blocking and closed on exec; failures are told on stderr and give -1.

// The socket address of a numeric IPv4 or IPv6 text (with a scope for a
// link-local IPv6 address); 0 when it is neither.
socklen_t FakeSockAddr(const std::string& address, uint16_t port, sockaddr_storage* out);
// The loopback address of the family of `address` (127.0.0.1 or ::1).
std::string FakeLoopbackFor(const std::string& address);

// A TCP socket listening on the address and port; `receiveBuffer` (when not
// 0) is the SO_RCVBUF the accepted connections inherit.
int FakeListen(const std::string& address, uint16_t port, int receiveBuffer);
// A UDP socket bound to the address at an ephemeral port, so that its
// datagrams come from that address.
int FakeDatagramSocket(const std::string& address);
// The next waiting connection (non-blocking, no send delay), or -1.
int FakeAccept(int listener, sockaddr_storage* peer);
uint16_t FakeBoundPort(int fd);
void FakeClose(int& fd);
// Asks the system to acknowledge what arrives on `fd` at once, for now.
void FakeSetQuickAck(int fd);
