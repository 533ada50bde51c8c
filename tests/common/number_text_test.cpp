/*
 * Checks the number readers of the dialogs. ParseDecimal reads an unsigned text whole against a
 * maximum, ParseSignedDecimal against a range, and ParseHex reads hex digits. CheckPort turns a
 * port field's text into a port or an error text.
 */
#include <gtest/gtest.h>

#include "common/NumberText.h"

TEST(NumberText, DecimalIsReadWhole) {
  struct Case {
    std::string text;
    uint64_t max;
    std::optional<uint64_t> expected;
  };
  // Only bare digits count: no sign, no spaces, no empty text. Leading zeros are allowed, and a
  // value over the maximum, even one past UINT64_MAX, fails instead of wrapping.
  const Case cases[] = {
      {"0", 255, 0},
      {"255", 255, 255},
      {"256", 255, std::nullopt},
      {"300", 255, std::nullopt},       // never its low bits (44)
      {"063625", 65535, 63625},
      {"", 65535, std::nullopt},
      {"-1", 1048576, std::nullopt},
      {"+1", 10, std::nullopt},
      {" 1", 10, std::nullopt},
      {"1 ", 10, std::nullopt},
      {"18446744073709551615", UINT64_MAX, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, std::nullopt},
      {"99999999999999999999999", 65535, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text, c.max), c.expected) << c.text;
}

TEST(NumberText, SignedAndHex) {
  EXPECT_EQ(ParseSignedDecimal("-4000", -32768, 32767), -4000);
  EXPECT_EQ(ParseSignedDecimal("-32768", -32768, 32767), -32768);
  EXPECT_EQ(ParseSignedDecimal("-32769", -32768, 32767), std::nullopt);
  EXPECT_EQ(ParseSignedDecimal("32768", -32768, 32767), std::nullopt);
  // A minus followed by digits is accepted, so -0 reads as 0, and INT64_MIN reads although its
  // magnitude exceeds INT64_MAX.
  EXPECT_EQ(ParseSignedDecimal("-0", -5, 5), 0);
  EXPECT_EQ(ParseSignedDecimal("-", -5, 5), std::nullopt);
  EXPECT_EQ(ParseSignedDecimal("-9223372036854775808", INT64_MIN, INT64_MAX), INT64_MIN);
  EXPECT_EQ(ParseSignedDecimal("1-2", -5, 5), std::nullopt);
  // Hex digits of either case are read, with no 0x prefix and the same rule for the maximum.
  EXPECT_EQ(ParseHex("3F", 0x3F), 0x3Fu);
  EXPECT_EQ(ParseHex("3f", 0x3F), 0x3Fu);
  EXPECT_EQ(ParseHex("40", 0x3F), std::nullopt);
  EXPECT_EQ(ParseHex("0x1", 0xFF), std::nullopt);
  EXPECT_EQ(ParseHex("", 0xFF), std::nullopt);
}

TEST(NumberText, ConnectDialogPort) {
  struct Case {
    std::wstring text;
    bool ok;
    uint16_t port;
    std::string error;
  };
  // Non-digits are dropped before reading, so 8a0 gives 80. An empty field gives the default
  // passed in, 4000 here, and a value over 65535 fails with an error naming the digits.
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
    // The port of a failed check is not compared; its error text is.
    if (c.ok) {
      EXPECT_EQ(check.port, c.port);
    }
    EXPECT_EQ(check.error, c.error);
  }
}
