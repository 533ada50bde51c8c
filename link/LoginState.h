#pragma once
// "Logged in" has one meaning everywhere: the connection's state is Connected
// (5). Values above 5 are not states at all, so a test for "5 or higher" is
// this same test written loosely.
#include <cstdint>

#include "link/KRTRemoteConnection.h"

inline bool IsLoggedInState(int32_t state) { return state == kKRTStateConnected; }

// Reads the state under the connection's lock; null is not logged in.
inline bool IsLoggedIn(const KRTRemoteConnection* connection) {
  return connection != nullptr && IsLoggedInState(connection->GetState());
}
