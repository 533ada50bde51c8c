#pragma once
#include <cstdint>

#include "link/ConnectionStanding.h"  // the silence rule

// What the tick does to one connection: its new state, and whether a
// disconnect is queued because a logged-in service fell silent.
struct KRTAgeing {
  int32_t state;
  bool queueDisconnect;
};

// `silenceMicros` is the time since the service was last heard from, on the
// standing clock (KRTRemoteConnection::GetLastHeardMicros), which no step of
// the computer's clock moves; a negative value ages nothing, nor is a login
// in progress aged. A connection entered by hand or restored and not heard
// from since (`unheardByHand`) that is neither connecting nor connected
// shows "Unknown".
KRTAgeing AgeConnection(int32_t state, bool unheardByHand, int64_t silenceMicros);

// Whether the tick runs a row's connect action (the connect dialog) now, for
// a connection entered by hand or restored that is neither connecting nor
// connected: on the tick that makes its row, or, for a row made while a
// login of the start was under way, on the first tick after that login
// ended. `loginAwaited` is the row's own, kept from tick to tick.
bool TakesConnectDialog(bool newRow, bool& loginAwaited, bool enteredByHand, int32_t state);
