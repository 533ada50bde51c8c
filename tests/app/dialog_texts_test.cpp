#include <gtest/gtest.h>

#include "app/ConnectFailureText.h"
#include "app/DisconnectQuestion.h"
#include "app/PortField.h"

TEST(DisconnectQuestion, WordingFollowsTheCounts) {
  EXPECT_EQ(FormatDisconnectQuestion(0, 0), "");
  EXPECT_EQ(FormatDisconnectQuestion(1, 40), "1 Group (40 Devices) is still running.\nDo you really want to disconnect?");
  EXPECT_EQ(FormatDisconnectQuestion(2, 1), "2 Groups (1 Device) are still running.\nDo you really want to disconnect?");
  EXPECT_EQ(FormatDisconnectQuestion(1, 0), "1 Group (0 Device) is still running.\nDo you really want to disconnect?");
  EXPECT_EQ(FormatDisconnectQuestion(3, 8589934590ULL),
            "3 Groups (8589934590 Devices) are still running.\nDo you really want to disconnect?");
}

TEST(PortField, KeepsDigitsAndMovesTheCaret) {
  struct Case {
    std::wstring text;
    long from, to, insertion;
    std::wstring expected;
    long expectedFrom, expectedTo, expectedInsertion;
  };
  const Case cases[] = {
      {L"636a", 4, 4, 4, L"636", 3, 3, 3},           // a letter typed at the end
      {L"6x36", 2, 2, 2, L"636", 1, 1, 1},           // typed in the middle
      {L"a1b", 3, 3, 3, L"1", 1, 1, 1},              // caret stays after the last digit
      {L"12345", 1, 3, 3, L"12345", 1, 3, 3},        // nothing to remove
      {L"-1-2-", 0, 5, 5, L"12", 0, 2, 2},           // selection shrinks with the text
      {L"\u0661\u0662", 2, 2, 2, L"", 0, 0, 0},      // other scripts' digits are not 0-9
  };
  for (const Case& c : cases) {
    std::wstring text = c.text;
    long from = c.from, to = c.to, insertion = c.insertion;
    KeepDigitsOnly(text, &from, &to, &insertion);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(from, c.expectedFrom);
    EXPECT_EQ(to, c.expectedTo);
    EXPECT_EQ(insertion, c.expectedInsertion);
  }
}

TEST(PortField, PortCheck) {
  struct Case {
    std::wstring text;
    bool ok;
    uint16_t port;
    std::string error;
  };
  const Case cases[] = {
      {L"63624", true, 63624, ""},
      {L"0", true, 0, ""},
      {L"65535", true, 65535, ""},
      {L"65536", false, 0, "65536 is not a valid TCP port!"},
      {L"99999", false, 0, "99999 is not a valid TCP port!"},
      {L"", true, 4000, ""},          // empty: the service model's port
      {L"8a0", true, 80, ""},         // pasted non-digits are ignored like typed ones
      {L"00080", true, 80, ""},
  };
  for (const Case& c : cases) {
    const KRTPortCheck check = CheckPort(c.text, 4000);
    EXPECT_EQ(check.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(check.port, c.port);
    }
    EXPECT_EQ(check.error, c.error);
  }
}

TEST(ConnectFailureText, ReasonsByLoginPath) {
  EXPECT_EQ(AnonymousLoginFailureText(true),
            "Could not connect.\nPossible reasons:\n  - Daemon not running\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login deactivated\n");
  EXPECT_EQ(AnonymousLoginFailureText(false),
            "Could not connect.\nPossible reasons:\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login deactivated\n");
  EXPECT_EQ(UserLoginFailureText(),
            "Could not connect.\nPossible reasons:\n  - Daemon not running\n  - Network is unreachable\n"
            "  - Wrong destination port\n  - Anonymous login activated\n  - Invalid user or password\n"
            "  - User already logged in\n");
  EXPECT_EQ(DiscoveredLoginFailureText(), "Could not connect.\nNetwork unreachable?");
}
