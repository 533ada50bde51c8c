#include <gtest/gtest.h>

#include "app/ConnectionAgeing.h"
#include "link/KRTRemoteConnection.h"

namespace {

struct AgeingCase {
  int32_t state;
  bool byHand;
  int64_t elapsed;
  int32_t expectedState;
  bool expectedDisconnect;
};

const int64_t kLimit = kKRTSilenceLimitMicros;

TEST(ConnectionAgeing, StatesByHandAndSilence) {
  const AgeingCase cases[] = {
      // Heard from recently: only a connection entered by hand and unheard
      // since that is not connecting or connected turns "Unknown".
      {kKRTStateError, false, 0, kKRTStateError, false},
      {kKRTStateError, true, 0, kKRTStateUnknown, false},
      {kKRTStateOffline, true, 10, kKRTStateUnknown, false},
      {kKRTStateOnline, false, kLimit, kKRTStateOnline, false},
      {kKRTStateOnline, true, kLimit, kKRTStateUnknown, false},
      {kKRTStateConnecting, true, kLimit, kKRTStateConnecting, false},
      {kKRTStateConnected, true, kLimit, kKRTStateConnected, false},
      // Exactly the limit changes nothing; one microsecond more does.
      {kKRTStateOnline, false, kLimit + 1, kKRTStateOffline, false},
      {kKRTStateOnline, true, kLimit + 1, kKRTStateUnknown, false},
      // A login in progress is left to its thread's login limit.
      {kKRTStateConnecting, false, kLimit + 1, kKRTStateConnecting, false},
      {kKRTStateConnecting, true, 100 * kLimit, kKRTStateConnecting, false},
      {kKRTStateError, false, kLimit + 1, kKRTStateOffline, false},
      // A silent logged-in service stays logged in and is sent a disconnect.
      {kKRTStateConnected, false, kLimit + 1, kKRTStateConnected, true},
      {kKRTStateConnected, true, 100 * kLimit, kKRTStateConnected, true},
      // A state outside the known ones is left alone.
      {7, false, kLimit + 1, 7, false},
      // Heard "after now" (a test's stamp ahead) ages nothing.
      {kKRTStateOnline, false, -1, kKRTStateOnline, false},
      {kKRTStateConnected, false, -5 * kLimit, kKRTStateConnected, false},
  };
  for (const AgeingCase& c : cases) {
    const KRTAgeing result = AgeConnection(c.state, c.byHand, c.elapsed);
    EXPECT_EQ(result.state, c.expectedState) << c.state << " " << c.byHand << " " << c.elapsed;
    EXPECT_EQ(result.queueDisconnect, c.expectedDisconnect) << c.state << " " << c.byHand << " " << c.elapsed;
  }
}

// A row's connect dialog: at once for a new row entered by hand that is not
// logging in; for a row made during a login of the start, once that login
// ended without getting in; never again after.
TEST(ConnectionAgeing, ConnectDialogOfARowAfterTheStartsLogin) {
  const struct {
    bool newRow, awaited, byHand;
    int32_t state;
    bool dialog, awaitedAfter;
  } cases[] = {
      {true, false, true, kKRTStateUnknown, true, false},
      {true, false, false, kKRTStateOnline, false, false},  // discovered
      {true, false, true, kKRTStateConnected, false, false},
      {true, false, true, kKRTStateConnecting, false, true},  // the start's login runs
      {false, true, true, kKRTStateConnecting, false, true},
      {false, true, true, kKRTStateUnknown, true, false},  // it failed
      {false, true, true, kKRTStateConnected, false, false},
      {false, true, false, kKRTStateOffline, false, false},
      {false, false, true, kKRTStateUnknown, false, false},  // only once
  };
  for (const auto& c : cases) {
    bool awaited = c.awaited;
    EXPECT_EQ(TakesConnectDialog(c.newRow, awaited, c.byHand, c.state), c.dialog)
        << c.newRow << c.awaited << c.byHand << " " << c.state;
    EXPECT_EQ(awaited, c.awaitedAfter) << c.newRow << c.awaited << c.byHand << " " << c.state;
  }
}

}  // namespace
