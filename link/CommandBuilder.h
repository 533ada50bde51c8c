#pragma once
#include <cstddef>
#include <cstdint>

#include "link/FrameHeader.h"

class KRTDefClass;
class KRTRemoteConnection;

// Frames are built in a buffer of this size (the connection thread's send
// buffer); a frame itself never exceeds kKRTMaxFrameSize.
constexpr size_t kKRTFrameBufferSize = 65536;

// The login block that follows the header of a login frame:
//   0 anonymous (1 without a user)   1 not discovered   2..19 zero.
constexpr uint32_t kKRTLoginBlockSize = 20;

// Writes the frame of a queued command of `type` built from `payload` (the
// pending command's object) into `buffer` (kKRTFrameBufferSize bytes) and
// returns the number of bytes to send. 0 means nothing is to be sent: the
// type is 0x7FA4 or does not fit 16 bits, the payload is missing or of the
// wrong class, or a record does not fit the frame. Types without a payload, also unknown ones, give a
// bare header.
//
// Some types change the payload as they are built: statistics get stamped
// with the group's clock, a stop re-arms an applied leap second, and a
// configuration that fits its frame clears the daemon's settings-changed flag.
uint32_t BuildCommandFrame(uint8_t* buffer, int32_t type, KRTDefClass* payload);

// The first frame on every TCP connection: the login block, then the record
// of the connection's user unless the login is anonymous (no user). The user
// and the not-discovered flag are read under the connection's lock. 0 when
// the user's record cannot be written.
uint32_t BuildLoginFrame(uint8_t* buffer, const KRTRemoteConnection* connection);
