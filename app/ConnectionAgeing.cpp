#include "app/ConnectionAgeing.h"

#include "link/KRTRemoteConnection.h"
#include "link/LoginState.h"

KRTAgeing AgeConnection(int32_t state, bool unheardByHand, int64_t silenceMicros) {
  KRTAgeing result{state, false};
  // A login in progress is its own thread's to end (the login limit): the
  // start's logins run while the tick does.
  if (state == kKRTStateConnecting) return result;
  if (result.state < kKRTStateConnecting && unheardByHand) result.state = kKRTStateUnknown;
  if (silenceMicros < 0 || silenceMicros <= kKRTSilenceLimitMicros) return result;
  if (result.state < kKRTStateConnected)
    result.state = unheardByHand ? kKRTStateUnknown : kKRTStateOffline;
  else if (IsLoggedInState(result.state))
    result.queueDisconnect = true;
  return result;
}

bool TakesConnectDialog(bool newRow, bool& loginAwaited, bool enteredByHand, int32_t state) {
  if (state == kKRTStateConnecting) {
    loginAwaited = loginAwaited || newRow;
    return false;
  }
  if (!newRow && !loginAwaited) return false;
  loginAwaited = false;
  return enteredByHand && state < kKRTStateConnecting;
}
