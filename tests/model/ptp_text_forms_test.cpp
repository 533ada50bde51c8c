/*
 * Tests the text and byte forms of PTP values: parsing and formatting 8-byte clock identities,
 * reading an identity from raw bytes, and naming log intervals and delay mechanisms. Parsing
 * returns 0 for every malformed input, which is the same value an all-zero identity parses to.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/PTPTextForms.h"

namespace {

TEST(PTPTextForms, ParseClockIdentity) {
  // A valid identity needs all eight hex groups with a single kind of separator. Each group keeps
  // only its low 8 bits, so 123 gives 0x23 and 1ff gives 0xFF. Text after the eighth group is
  // ignored. Seven groups, mixed or trailing separators, empty text and non-hex digits all give 0.
  const struct {
    const char* text;
    uint64_t identity;
  } cases[] = {
      {"00:1B:19:FF:FE:00:12:34", 0x001B19FFFE001234ull},
      {"00-1b-19-ff-fe-00-12-34", 0x001B19FFFE001234ull},  // dashes, lower case
      {"ff:ff:ff:ff:ff:ff:ff:ff", ~0ull},
      {"1:2:3:4:5:6:7:8 and more", 0x0102030405060708ull},  // text after the eighth group
      {"123:0:0:0:0:0:0:1ff", 0x23000000000000FFull},       // each group keeps its low 8 bits
      {"00:1B:19:FF:FE:00:12", 0},                          // seven groups
      {"00-1B-19-FF-FE-00-12", 0},
      {"00:1B:19:FF-FE:00:12:34", 0},  // mixed separators
      {"00:1B:19:FF:FE:00:12:", 0},
      {"", 0},
      {"garbage", 0},
      {"zz:1B:19:FF:FE:00:12:34", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseClockIdentity(c.text), c.identity);
    // The std::string overload must agree with the char* overload on every case.
    EXPECT_EQ(ParseClockIdentity(std::string(c.text)), c.identity);
  }
  // A null pointer gives 0, like malformed text.
  EXPECT_EQ(ParseClockIdentity(nullptr), 0u);
}

TEST(PTPTextForms, FormatClockIdentityRoundTrips) {
  // Formatting writes eight upper-case two-digit groups joined by colons, and parsing that text
  // gives the identity back.
  const struct {
    uint64_t identity;
    const char* text;
  } cases[] = {
      {0x001B19FFFE001234ull, "00:1B:19:FF:FE:00:12:34"},
      {0, "00:00:00:00:00:00:00:00"},
      {~0ull, "FF:FF:FF:FF:FF:FF:FF:FF"},
      {0xA0B0C0D0E0F00102ull, "A0:B0:C0:D0:E0:F0:01:02"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatClockIdentity(c.identity), c.text);
    EXPECT_EQ(ParseClockIdentity(c.text), c.identity);
  }
  // Dashed, lower-case input comes out in the colon, upper-case form.
  EXPECT_EQ(FormatClockIdentity(ParseClockIdentity("00-1b-19-ff-fe-00-12-34")), "00:1B:19:FF:FE:00:12:34");
}

TEST(PTPTextForms, ReadClockIdentity) {
  const uint8_t bytes[8] = {0x00, 0x1B, 0x19, 0xFF, 0xFE, 0x00, 0x12, 0x34};
  // The bytes are read big-endian, so byte 0 (0x00) becomes the top byte and byte 7 (0x34) the
  // bottom.
  EXPECT_EQ(ReadClockIdentity(bytes), 0x001B19FFFE001234ull);
  EXPECT_EQ(ReadClockIdentity(nullptr), 0u);
}

TEST(PTPTextForms, LogInterval) {
  // A value n means an interval of 2^n seconds. Negative values are shown as a rate, so -3 gives
  // 8/s and 3 gives 8s. Only -7 through 7 are named; -8, 8 and the int8 extremes give Invalid.
  const struct {
    int value;
    const char* text;
  } cases[] = {
      {-8, "Invalid"}, {-7, "128/s"}, {-6, "64/s"}, {-5, "32/s"}, {-4, "16/s"}, {-3, "8/s"},
      {-2, "4/s"},     {-1, "2/s"},   {0, "1s"},    {1, "2s"},    {2, "4s"},    {3, "8s"},
      {4, "16s"},      {5, "32s"},    {6, "64s"},   {7, "128s"},  {8, "Invalid"}, {-128, "Invalid"},
      {127, "Invalid"},
  };
  for (const auto& c : cases) EXPECT_STREQ(PTPLogIntervalToString(c.value), c.text) << c.value;
}

TEST(PTPTextForms, DelayMechanism) {
  // 0 and 1 are the only named mechanisms. Any other value, including -1, gives Invalid.
  EXPECT_STREQ(PTPDelayMechanismToString(0), "P2P");
  EXPECT_STREQ(PTPDelayMechanismToString(1), "E2E");
  EXPECT_STREQ(PTPDelayMechanismToString(2), "Invalid");
  EXPECT_STREQ(PTPDelayMechanismToString(-1), "Invalid");
}

}  // namespace
