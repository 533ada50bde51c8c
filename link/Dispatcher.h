#pragma once
#include <cstddef>
#include <cstdint>

class KRTRemoteConnection;

// How a frame reached the controller. Over UDP a service sends nothing but
// its daemon record, and a datagram's sender address can be forged, so a
// datagram is acted on only when it is a daemon record, and it never
// completes a login: only the connection's own TCP stream does.
enum KRTTransport : int32_t {
  kKRTTransportTCP = 0,
  kKRTTransportUDP = 1,
};

// Applies one received frame (`length` bytes are there) to the model of
// `connection`'s service: updates its daemon, users, interfaces, groups,
// units and statistics, moves the connection's state and queues answers and
// follow-up requests on the connection. A frame that fails the header
// check, names nothing the model holds, or ends before a fixed field it
// carries changes nothing. Runs on a connection thread and on a listener
// thread at once; takes the connection's lock only while holding no model
// lock.
void DispatchFrame(const uint8_t* buffer, size_t length, KRTRemoteConnection* connection,
                   KRTTransport transport);
