/*
 * Checks fixed dialog wording: the question asked before disconnecting while groups still run,
 * whose nouns and verb follow its two counts, and the texts shown when a login fails, which differ
 * by how the login was reached. An empty string is expected when no group runs.
 */
#include <gtest/gtest.h>

#include "app/ConnectFailureText.h"
#include "app/DisconnectQuestion.h"

TEST(DisconnectQuestion, WordingFollowsTheCounts) {
  EXPECT_EQ(FormatDisconnectQuestion(0, 0), "");
  EXPECT_EQ(FormatDisconnectQuestion(1, 40), "1 Group (40 Devices) is still running.\nDo you really want to disconnect?");
  EXPECT_EQ(FormatDisconnectQuestion(2, 1), "2 Groups (1 Device) are still running.\nDo you really want to disconnect?");
  // Only a count above one takes the plural, so zero devices still reads "Device".
  EXPECT_EQ(FormatDisconnectQuestion(1, 0), "1 Group (0 Device) is still running.\nDo you really want to disconnect?");
  // A device count above 32 bits is printed in full.
  EXPECT_EQ(FormatDisconnectQuestion(3, 8589934590ULL),
            "3 Groups (8589934590 Devices) are still running.\nDo you really want to disconnect?");
}

TEST(ConnectFailureText, ReasonsByLoginPath) {
  EXPECT_EQ(AnonymousLoginFailureText(true),
            "Could not connect.\nPossible reasons:\n  - Daemon not running\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login deactivated\n");
  // Passing false drops only the "Daemon not running" line.
  EXPECT_EQ(AnonymousLoginFailureText(false),
            "Could not connect.\nPossible reasons:\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login deactivated\n");
  EXPECT_EQ(UserLoginFailureText(),
            "Could not connect.\nPossible reasons:\n  - Daemon not running\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login activated\n  - Invalid user or password\n"
            "  - User already logged in\n");
  EXPECT_EQ(DiscoveredLoginFailureText(), "Could not connect.\nNetwork unreachable?");
}
