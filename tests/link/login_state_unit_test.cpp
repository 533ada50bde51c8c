/*
 * Checks that only state 5 counts as logged in, and that IsLoggedIn follows a connection's state
 * and is false for null.
 */
#include <gtest/gtest.h>

#include "link/KRTRemoteConnection.h"
#include "link/LoginState.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

namespace {

TEST(LoginState, OnlyConnectedIsLoggedIn) {
  for (int32_t state = -1; state <= 7; ++state) EXPECT_EQ(IsLoggedInState(state), state == 5) << state;
  EXPECT_FALSE(IsLoggedIn(nullptr));
  // 0x7F000001 is 127.0.0.1.
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x7F000001u));
  auto connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(nullptr, address.get(), nullptr, 0));
  EXPECT_FALSE(IsLoggedIn(connection.get()));
  connection->SetState(kKRTStateConnected);
  EXPECT_TRUE(IsLoggedIn(connection.get()));
  connection->SetState(6);
  EXPECT_FALSE(IsLoggedIn(connection.get()));
}

}  // namespace
