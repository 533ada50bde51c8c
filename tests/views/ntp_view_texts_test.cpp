// The NTP part's texts from the values of a unit and its group.
#include <gtest/gtest.h>

#include "views/NtpViewTexts.h"

namespace {

// A selected unit in default polling mode whose server has answered, with the values the test
// AnsweredUnit expects; each other test changes one field of it.
NtpUnitSnapshot Answered() {
  NtpUnitSnapshot unit;
  unit.unitSelected = true;
  unit.pollMode = 2;
  unit.requestIntervalUs = 64000000;
  unit.networkProtocol = 1;
  unit.server.addressZero = false;
  unit.server.address = "10.0.0.9";
  unit.server.port = 123;
  unit.server.leapIndicator = 0;
  unit.server.version = 4;
  unit.server.stratum = 2;
  unit.server.precision = -20;
  unit.server.rootDelay = 1500;
  unit.server.rootDispersion = 250;
  unit.server.referenceId = 0x0A000001;
  return unit;
}

// Chooses the polling type from the mode, with mode 1 always shown as Fast Sync. The interval is
// shown in ms or s as the cases expect, for example 64000000 us as "64s", and in 1500 us the
// integer division drops the 500, giving "1ms". An invalid mode leaves the interval empty.
TEST(NtpViewTexts, PollingRows) {
  struct Case {
    int32_t mode;
    bool fastSyncPhase;
    uint64_t intervalUs;
    const char* type;
    const char* interval;  // null: left as it is
  };
  const Case cases[] = {
      {0, false, 1000000, "Custom", "1000ms"}, {2, false, 64000000, "Default", "64s"},  // poll exponent 6
      {1, true, 100000, "Fast Sync", "100ms"}, {1, false, 16000000, "Fast Sync", "16s"},
      {0, false, 1500, "Custom", "1ms"},  // integer division
      {3, false, 5000000, "Invalid", nullptr}, {-1, false, 0, "Invalid", nullptr},
  };
  for (const Case& c : cases) {
    NtpUnitSnapshot unit = Answered();
    unit.pollMode = c.mode;
    unit.fastSyncPhase = c.fastSyncPhase;
    unit.requestIntervalUs = c.intervalUs;
    const NtpViewTexts texts = FormatNtpView(unit);
    EXPECT_EQ(texts[kNtpPollingType], c.type) << c.mode;
    // A null in the table means the interval slot must hold no value at all, which is not the same
    // as a dash.
    if (c.interval)
      EXPECT_EQ(texts[kNtpPollingInterval], c.interval) << c.mode;
    else
      EXPECT_FALSE(texts[kNtpPollingInterval].has_value()) << c.mode;
  }
}

TEST(NtpViewTexts, AnsweredUnit) {
  const NtpViewTexts texts = FormatNtpView(Answered());
  EXPECT_EQ(texts[kNtpAddress], "10.0.0.9");
  EXPECT_EQ(texts[kNtpSourcePort], "123");
  EXPECT_EQ(texts[kNtpLeap], "-");
  EXPECT_EQ(texts[kNtpVersion], "NTPv4");
  EXPECT_EQ(texts[kNtpStratum], "2");
  // A precision of -20 gives "1us", and 0 gives "1s", as LeapAndPrecision shows; a positive
  // exponent is Invalid.
  EXPECT_EQ(texts[kNtpPrecision], "1us");
  EXPECT_EQ(texts[kNtpRootDelay], "1500us");
  EXPECT_EQ(texts[kNtpRootDispersion], "250us");
  EXPECT_EQ(texts[kNtpReferenceId], "10.0.0.1");
}

// Only the two polling rows survive a server address of zero; every value from the address on
// shows a dash.
TEST(NtpViewTexts, NoReplyYetShowsDashesBelowThePolling) {
  NtpUnitSnapshot unit = Answered();
  unit.server.addressZero = true;
  const NtpViewTexts texts = FormatNtpView(unit);
  EXPECT_EQ(texts[kNtpPollingType], "Default");
  EXPECT_EQ(texts[kNtpPollingInterval], "64s");
  for (int value = kNtpAddress; value < kNtpValueCount; ++value) EXPECT_EQ(texts[value], "-") << value;
}

// With no unit selected, even the polling rows show a dash.
TEST(NtpViewTexts, NoUnitShowsDashesEverywhere) {
  NtpUnitSnapshot unit = Answered();
  unit.unitSelected = false;
  const NtpViewTexts texts = FormatNtpView(unit);
  for (int value = 0; value < kNtpValueCount; ++value) EXPECT_EQ(texts[value], "-") << value;
}

TEST(NtpViewTexts, LeapAndPrecision) {
  EXPECT_EQ(LeapText(0), "-");
  EXPECT_EQ(LeapText(1), "+1");
  EXPECT_EQ(LeapText(2), "-1");
  EXPECT_EQ(LeapText(3), "!");
  // Values outside 0 to 3 fall back to a dash, the same as 0.
  EXPECT_EQ(LeapText(4), "-");
  NtpUnitSnapshot unit = Answered();
  unit.server.precision = 5;
  EXPECT_EQ(FormatNtpView(unit)[kNtpPrecision], "Invalid");
  unit.server.precision = 0;
  EXPECT_EQ(FormatNtpView(unit)[kNtpPrecision], "1s");
}

TEST(NtpViewTexts, ReferenceIdByStratumAndProtocol) {
  // The letters G, P and S fill the three high bytes, and the low byte is zero.
  const uint32_t gps = uint32_t('G') << 24 | uint32_t('P') << 16 | uint32_t('S') << 8;
  struct Case {
    uint32_t id;
    uint8_t stratum;
    int32_t protocol;
    const char* text;
  };
  // At stratum 0 or 1 the id is shown as text. At higher strata, protocol 1 shows it as four
  // decimal bytes and protocols 2 and 3 as eight hex digits. An id of zero reads Unsynchronized at
  // any stratum, and 0x7F000001 at protocol 1 reads localhost.
  const Case cases[] = {
      {gps, 1, 1, "GPS"},          {gps, 0, 2, "GPS"},          {gps, 2, 1, "71.80.83.0"},
      {gps, 2, 2, "47505300"},     {gps, 2, 3, "47505300"},     {0x0000BEEF, 3, 2, "0000BEEF"},
      {0, 1, 1, "Unsynchronized"}, {0, 5, 2, "Unsynchronized"}, {0x7F000001, 3, 1, "localhost"},
      {0x00475053, 1, 1, ""},  // the text ends at the first zero byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReferenceIdText(c.id, c.stratum, c.protocol), c.text) << std::hex << c.id << " " << int(c.stratum);
}

}  // namespace
