// The PTP views' texts: port states, the master view by its rules, time
// spans, slave details and the controlled-master rows.
#include <gtest/gtest.h>

#include "views/PtpViewTexts.h"

namespace {

// A master whose announce, sync and delay request entries each hold a log interval, a time span in
// microseconds and a flag; its sync entry is set so that it shows a dash in both views.
PtpMasterValues KnownMaster() {
  PtpMasterValues master;
  master.addressZero = false;
  master.address = "10.0.0.254";
  master.clockIdentity = 0x001B19FFFE001234;
  master.priority1 = 128;
  master.clockClass = 6;
  master.clockAccuracy = 33;
  master.priority2 = 127;
  master.clockVariance = 65535;
  master.grandmasterIdentity = 0x0102030405060708;
  master.announce = {1, 2500000, true};
  master.sync = {-1, 0, false};
  master.delayRequest = {0, 1000000, true};
  return master;
}

// The configured log intervals for announce, sync and delay request, in that order: 1, -1 and 0
// give "2s", "2/s" and "1s".
const PtpConfiguredIntervals kConfigured{1, -1, 0};

TEST(PtpViewTexts, PortStates) {
  const char* const names[] = {"Initializing", "Faulty",  "Disabled",     "Listening", "Pre-Master",
                               "Master",       "Passive", "Uncalibrated", "Slave"};
  // The nine names follow the state numbers 0 to 8, and any number outside that range reads
  // Unknown.
  for (int state = 0; state < 9; ++state) EXPECT_EQ(PortStateText(state), names[state]);
  EXPECT_EQ(PortStateText(9), "Unknown");
  EXPECT_EQ(PortStateText(-1), "Unknown");
}

TEST(PtpViewTexts, TimeSpans) {
  // The first part comes from the log interval, 2^1 = 2 s, and the bracket from the span, 2500000
  // us = 2.5 s. A negative log interval becomes a rate, 2^-(-3) = 8 per second. A log interval of
  // 9 reads Invalid, but the span is still shown.
  EXPECT_EQ(TimeSpanText(1, 2500000), "2s (2.5 sec)");
  EXPECT_EQ(TimeSpanText(0, 1000000), "1s (1.0 sec)");
  EXPECT_EQ(TimeSpanText(0, 999999), "1s (0.9 sec)");  // tenths cut, not rounded
  EXPECT_EQ(TimeSpanText(-3, 0), "8/s (0.0 sec)");
  EXPECT_EQ(TimeSpanText(9, 12300000), "Invalid (12.3 sec)");
  EXPECT_EQ(GrantedIntervalText({0, 0, true}), "-");
  EXPECT_EQ(GrantedIntervalText({-1, 900000, false}), "2/s (0.9 sec)");
}

TEST(PtpViewTexts, KnownMasterMulticastShowsKnownIntervalsAlone) {
  // Expected order: address, clock identity, priority 1, class, accuracy in hex (33 is 0x21),
  // variance, priority 2, grandmaster identity, then the three intervals. Clock identities are
  // shown as eight hex bytes joined by colons.
  const PtpMasterTexts texts = FormatMasterView(KnownMaster(), true, 8, kConfigured);
  const PtpMasterTexts expected = {"10.0.0.254", "00:1B:19:FF:FE:00:12:34", "128", "6", "0x21", "65535",
                                   "127",        "01:02:03:04:05:06:07:08", "2s",  "-", "1s"};
  EXPECT_EQ(texts, expected);
}

TEST(PtpViewTexts, KnownMasterUnicastShowsTimeSpans) {
  const PtpMasterTexts texts = FormatMasterView(KnownMaster(), false, 8, kConfigured);
  EXPECT_EQ(texts[kMasterAnnounceInterval], "2s (2.5 sec)");
  EXPECT_EQ(texts[kMasterSyncInterval], "-");
  EXPECT_EQ(texts[kMasterRequestInterval], "1s (1.0 sec)");
}

TEST(PtpViewTexts, NoMasterKnown) {
  PtpMasterValues none;
  struct Case {
    bool multicast;
    int32_t portState;
    const char* announce;
    const char* sync;
    const char* request;
  };
  // Without a known master, only a multicast port in the Pre-Master (4) or Master (5) state shows
  // its configured intervals; a port in Slave (8), or a unicast port, shows dashes.
  const Case cases[] = {
      {true, 5, "2s", "2/s", "1s"},  // a master itself shows what it is configured with
      {true, 4, "2s", "2/s", "1s"},
      {true, 8, "-", "-", "-"},
      {false, 5, "-", "-", "-"},
  };
  for (const Case& c : cases) {
    const PtpMasterTexts texts = FormatMasterView(none, c.multicast, c.portState, kConfigured);
    for (int value = kMasterAddress; value <= kMasterGmClockId; ++value) EXPECT_EQ(texts[value], "-");
    EXPECT_EQ(texts[kMasterAnnounceInterval], c.announce) << c.portState;
    EXPECT_EQ(texts[kMasterSyncInterval], c.sync) << c.portState;
    EXPECT_EQ(texts[kMasterRequestInterval], c.request) << c.portState;
  }
}

TEST(PtpViewTexts, SlaveDetails) {
  const PtpSlaveTexts none = {"-", "-", "-", "-"};
  EXPECT_EQ(FormatSlaveDetails(nullptr), none);
  // A log interval of -7 gives 2^7 = 128 per second, and 100000 us gives "0.1 sec"; the zeroed
  // sync entry shows a dash.
  PtpSlaveValues slave{"10.0.0.7", {1, 2500000, false}, {0, 0, false}, {-7, 100000, false}};
  const PtpSlaveTexts expected = {"10.0.0.7", "2s (2.5 sec)", "-", "128/s (0.1 sec)"};
  EXPECT_EQ(FormatSlaveDetails(&slave), expected);
}

TEST(PtpViewTexts, ControlledMasterRows) {
  PtpControlledMasterValues master;
  master.address = "10.0.1.1";
  master.announceLogInterval = 1;
  master.announceTimeSpanUs = 0;
  // The index is shown counting from one. Without valid quality or utilization, those columns show
  // dashes and the recommendation shows 0; a span of zero still gives "(0.0 sec)".
  const PtpControlledMasterRow bare = {"1", "10.0.1.1", "2s (0.0 sec)", "-", "-", "0"};
  EXPECT_EQ(FormatControlledMasterRow(0, master), bare);

  master.qualityValid = true;
  master.priority1 = 128;
  master.clockClass = 6;
  master.clockAccuracy = 0x21;
  master.clockVariance = 20061;
  master.priority2 = 128;
  master.qualityExtra = 3;
  master.utilizationValid = true;
  master.utilization = 45;
  master.rate = 120;
  master.rateLimit = 500;
  master.recommendation = 7;
  master.announceTimeSpanUs = 30500000;
  // Quality joins priority 1, class, accuracy in hex, variance, priority 2 and the extra field
  // with commas; utilization reads as a percentage, then rate over rate limit in messages per
  // second.
  const PtpControlledMasterRow full = {
      "2", "10.0.1.1", "2s (30.5 sec)", "128, 6, 0x21, 20061, 128, 3", "45%, 120/500 msg/sec", "7"};
  EXPECT_EQ(FormatControlledMasterRow(1, master), full);
}

}  // namespace
