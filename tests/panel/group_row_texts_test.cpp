/*
 * Checks the pure text builders that fill a group row's columns: each case passes model-style raw
 * values and compares the exact string, trailing spaces included. The cases fix the mapping rules
 * for mode and protocol numbers, the address, cache, gateway, VLAN and interface texts, time
 * stamps and run times in microseconds, and the NTP and PTP parameter summaries. Out-of-range
 * numbers are expected to fall back to "Unknown", "-", "Invalid" or an omitted piece rather than
 * fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "panel/GroupRowTexts.h"

namespace group_row_texts_test {
namespace {

TEST(GroupRowTexts, ModeAndProtocol) {
  struct Case {
    int32_t kind;
    uint8_t version;
    const char* text;
  } cases[] = {
      {1, 1, "PTPv1"}, {1, 2, "PTPv2"}, {1, 0x12, "PTPv2.1"}, {1, 0xF3, "PTPv3.15"},
      {0, 0x12, "NTP"}, {2, 2, "Unknown"}, {-1, 0, "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupModeText(c.kind, c.version), c.text) << c.kind << " " << int(c.version);
  EXPECT_EQ(NetworkProtocolText(1), "IPv4");
  EXPECT_EQ(NetworkProtocolText(2), "IPv6");
  EXPECT_EQ(NetworkProtocolText(3), "IEEE 802.3");
  EXPECT_EQ(NetworkProtocolText(0), "Unknown");
  EXPECT_EQ(NetworkProtocolText(4), "Unknown");
}

TEST(GroupRowTexts, ConfigurationColumns) {
  EXPECT_EQ(FirstAddressText("02:00:00:00:00:01", "172.26.1.1", 16), "02:00:00:00:00:01, 172.26.1.1/16");
  EXPECT_EQ(FirstAddressText("02:00:00:00:00:01", "fd00::1", 128), "02:00:00:00:00:01, fd00::1/128");
  EXPECT_EQ(MacCacheText(true, 60), "Per Group (60 sec)");
  EXPECT_EQ(MacCacheText(false, 0), "Per Unit (0 sec)");
  // A set flag prints "-" whatever the address is; otherwise the address text is passed through.
  EXPECT_EQ(GatewayText(true, "0.0.0.0"), "-");
  EXPECT_EQ(GatewayText(false, "172.26.0.254"), "172.26.0.254");
  EXPECT_EQ(DSCPText(0x2E), "0x2E");
  EXPECT_EQ(DSCPText(0), "0x00");
  EXPECT_EQ(TimeoutText(1000), "1000 ms");
  // When inactive the four numbers are ignored; when active they print as TBF and TTR ranges in
  // seconds.
  EXPECT_EQ(FailureText(false, 1, 2, 3, 4), "-");
  EXPECT_EQ(FailureText(true, 300, 360, 30, 35), "TBF: 300-360 sec, TTR: 30-35 sec");
}

TEST(GroupRowTexts, Vlan) {
  const char* priorities[] = {"BE", "BK", "EE", "CA", "VI", "VO", "IC", "NC"};
  // Priorities 0 to 7 index the eight names, and anything outside that range gives "-".
  for (int p = 0; p < 8; ++p) EXPECT_STREQ(VlanPriorityText(p), priorities[p]);
  EXPECT_STREQ(VlanPriorityText(8), "-");
  EXPECT_STREQ(VlanPriorityText(-1), "-");
  EXPECT_EQ(VlanText(false, 100, 5, true), "-");
  EXPECT_EQ(VlanText(true, 100, 5, true), "ID: 100, PCP: VO, IU: 1");
  // An active VLAN still prints its ID when the priority is out of range; only the PCP becomes
  // "-".
  EXPECT_EQ(VlanText(true, 4095, 9, false), "ID: 4095, PCP: -, IU: 0");
}

TEST(GroupRowTexts, Interface) {
  EXPECT_EQ(InterfaceText("eth1", ""), "eth1");
  EXPECT_EQ(InterfaceText("eth1", "Test LAN"), "Test LAN (eth1)");
}

TEST(GroupRowTexts, Date) {
  // The sample is in microseconds, and the fraction .999999 is dropped rather than rounded up.
  constexpr uint64_t kLeapEve = 1782863990ull * 1000000 + 999999;  // 2026-06-30 23:59:50.999999 UTC
  struct Case {
    bool running;
    bool dateSim;
    uint64_t sample;
    int32_t leap;
    const char* text;
  } cases[] = {
      {false, false, kLeapEve, 1, "-"},
      {true, false, kLeapEve, 1, "2026-06-30, 23:59:50, LI: +1"},
      {false, true, kLeapEve, 2, "2026-06-30, 23:59:50, LI: -1"},
      {true, true, kLeapEve, 3, "2026-06-30, 23:59:50, LI: !"},
      {true, false, 0, 0, "1970-01-01, 00:00:00, LI: -"},
      {true, false, kLeapEve, 7, "2026-06-30, 23:59:50, LI: -"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.running, c.dateSim, c.sample, c.leap), c.text);
  // The largest time stamp a record can carry still gives a date.
  EXPECT_NE(DateText(true, false, ~uint64_t{0}, 0).find("LI: -"), std::string::npos);
}

// Hours are not wrapped at 24 and sub-second parts are truncated: 86400000000 µs gives "24:00:00",
// and the largest uint64 gives 5124095576 hours.
TEST(GroupRowTexts, Runtime) {
  struct Case {
    uint64_t micros;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {999999, "00:00:00"},
      {3600000000ull, "01:00:00"},
      {86399999999ull, "23:59:59"},
      {86400000000ull, "24:00:00"},
      {(123ull * 3600 + 4 * 60 + 5) * 1000000 + 1, "123:04:05"},
      {~uint64_t{0}, "5124095576:01:49"},
  };
  for (const Case& c : cases) EXPECT_EQ(RuntimeText(c.micros), c.text) << c.micros;
}

// Poll mode picks the interval piece: 2 uses 2 to the exponent in seconds (4 gives 16s), 0 the
// custom milliseconds, 1 the fast-sync interval with its duration and default, and 3 none.
NtpSummaryInput Client(int32_t pollMode) {
  NtpSummaryInput in;
  in.stratum = 12;
  in.serverSet = true;
  in.server = "172.26.0.1";
  in.pollMode = pollMode;
  in.customIntervalMs = 250;
  in.fastSyncIntervalMs = 100;
  in.fastSyncDurationSecs = 50;
  in.fastSyncDefaultIntervalSecs = 15;
  in.pollExponent = 4;
  return in;
}

TEST(GroupRowTexts, NtpClientSummary) {
  EXPECT_EQ(NtpSummaryText(Client(2)), "Str. 12 - Ref. 172.26.0.1 - Intv. 16s - Port 123 ");
  EXPECT_EQ(NtpSummaryText(Client(0)), "Str. 12 - Ref. 172.26.0.1 - Intv. 250ms - Port 123 ");
  EXPECT_EQ(NtpSummaryText(Client(1)), "Str. 12 - Ref. 172.26.0.1 - Intv. 100ms (50s), 15s - Port 123 ");
  EXPECT_EQ(NtpSummaryText(Client(3)), "Str. 12 - Ref. 172.26.0.1 - Port 123 ");
  NtpSummaryInput custom = Client(2);
  // Source port type 1 swaps the default 123 for the custom port.
  custom.sourcePortType = 1;
  custom.customSourcePort = 1024;
  EXPECT_EQ(NtpSummaryText(custom), "Str. 12 - Ref. 172.26.0.1 - Intv. 16s - Port 1024 ");
}

// Exponents up to 255 arrive from records: the power is printed in full,
// never wrapped to a small or negative number.
TEST(GroupRowTexts, NtpPollExponentDoesNotOverflow) {
  struct Case {
    uint8_t exponent;
    const char* seconds;
  } cases[] = {
      {0, "1"},
      {17, "131072"},
      {31, "2147483648"},
      {32, "4294967296"},
      {64, "18446744073709551616"},
      {255, "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
  };
  // Each expected value is 2 raised to the exponent, e.g. 17 gives 131072, so the text needs
  // arbitrary-width arithmetic.
  for (const Case& c : cases) {
    NtpSummaryInput in = Client(2);
    in.pollExponent = c.exponent;
    EXPECT_EQ(NtpSummaryText(in), std::string("Str. 12 - Ref. 172.26.0.1 - Intv. ") + c.seconds + "s - Port 123 ");
  }
}

TEST(GroupRowTexts, NtpServerSummary) {
  // Stratum 1 selects the server form: a RefID piece replaces the reference and interval pieces.
  NtpSummaryInput in;
  in.stratum = 1;
  struct Case {
    int32_t type;
    uint32_t id;
    const char* piece;
  } cases[] = {
      {0, 0x47505300, "- RefID GPS "},  // "GPS" and a zero byte
      {0, 0x41435453, "- RefID ACTS "},
      {0, 0x00414243, "- RefID  "},  // a leading zero byte ends the text at once
      {1, 0xAC1A0001, "- RefID 172.26.0.1 "},
      {1, 0x7F000001, "- RefID localhost "},
      {2, 0x0000ABCD, "- RefID 0000ABCD "},
      {3, 0x12345678, "- RefID 0 "},
      {9, 0x12345678, "- RefID 0 "},
  };
  for (const Case& c : cases) {
    in.refIdType = c.type;
    in.referenceId = c.id;
    EXPECT_EQ(NtpSummaryText(in), std::string("Str. 1 ") + c.piece + "- Port 123 ");
  }
}

// Fixes E2E delay, the default subdomain, domain 0 and log2 intervals of 1, 0 and 0, so cases vary
// only what they set.
PtpSummaryInput Ptp(int32_t transmission, uint8_t mode, uint8_t version) {
  PtpSummaryInput in;
  in.transmissionType = transmission;
  in.clockMode = mode;
  in.version = version;
  in.delayMechanism = 1;
  in.subdomainName = "_DFLT";
  in.domainNumber = 0;
  in.announceInterval = 1;
  in.syncInterval = 0;
  in.delayReqInterval = 0;
  return in;
}

TEST(GroupRowTexts, PtpSummary) {
  // Intervals are log2 seconds: 1 gives "2s", 0 gives "1s", and -4 later gives "16/s".
  EXPECT_EQ(PtpSummaryText(Ptp(1, 0, 2)), "Multicast Master - E2E - Domain 0 - Ann 2s, Sync 1s, Req 1s ");
  // A PTPv1 slave shows its subdomain instead of the delay mechanism and domain, and only the
  // request interval.
  EXPECT_EQ(PtpSummaryText(Ptp(1, 1, 1)), "Multicast Slave - Subdomain _DFLT - Req 1s ");
  PtpSummaryInput p2p = Ptp(1, 2, 2);
  p2p.delayMechanism = 0;
  EXPECT_EQ(PtpSummaryText(p2p), "Multicast Auto - P2P - Domain 0 - Ann 2s, Sync 1s, Req 1s ");
  // Delay mechanisms other than 0 and 1 print "Invalid".
  p2p.delayMechanism = 5;
  EXPECT_EQ(PtpSummaryText(p2p), "Multicast Auto - Invalid - Domain 0 - Ann 2s, Sync 1s, Req 1s ");
  // PTPv1 master: no announce interval.
  EXPECT_EQ(PtpSummaryText(Ptp(1, 0, 1)), "Multicast Master - Subdomain _DFLT - Sync 1s, Req 1s ");

  // With load balancing, the alternate master follows the primary in parentheses under "Contr.";
  // without it the primary alone shows as "Master". SdoId prints as three hex digits.
  PtpSummaryInput slave = Ptp(0, 1, 0x12);
  slave.domainNumber = 44;
  slave.loadBalancing = true;
  slave.primaryMaster = "172.26.0.1";
  slave.alternateMaster = "172.26.0.2";
  slave.syncInterval = -4;
  slave.delayReqInterval = -4;
  EXPECT_EQ(PtpSummaryText(slave),
            "Unicast Slave - SdoId 0x000, Domain 44 - Contr. 172.26.0.1 (172.26.0.2) - Ann 2s, Sync 16/s, Req 16/s ");
  slave.loadBalancing = false;
  slave.alternateMaster.clear();
  slave.sdoId = 0x1AB;
  EXPECT_EQ(PtpSummaryText(slave),
            "Unicast Slave - SdoId 0x1AB, Domain 44 - Master 172.26.0.1 - Ann 2s, Sync 16/s, Req 16/s ");

  // Unicast never shows the delay mechanism; a unicast master shows no intervals.
  EXPECT_EQ(PtpSummaryText(Ptp(0, 0, 2)), "Unicast Master - Domain 0 ");
  // Clock mode 2 reads "Auto" over multicast but "Controller" over unicast.
  EXPECT_EQ(PtpSummaryText(Ptp(0, 2, 2)), "Unicast Controller - Domain 0 - Ann 2s ");
  // An unknown transmission type drops the heading and every interval, leaving only the domain.
  PtpSummaryInput odd = Ptp(7, 9, 2);
  odd.announceInterval = 9;
  EXPECT_EQ(PtpSummaryText(odd), "- Domain 0 ");
  EXPECT_EQ(PtpSummaryText(Ptp(7, 2, 2)), "- Domain 0 ");
  PtpSummaryInput invalid = Ptp(1, 1, 2);
  // A request interval of 8 is out of range and prints "Invalid" in place of a rate.
  invalid.delayReqInterval = 8;
  EXPECT_EQ(PtpSummaryText(invalid), "Multicast Slave - E2E - Domain 0 - Req Invalid ");
}

}  // namespace
}  // namespace group_row_texts_test
