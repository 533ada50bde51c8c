// The parameter readers of the legacy group files and the item scan they share.
#include <gtest/gtest.h>

#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTVLANSimParams.h"
#include "panel/LegacyItemScan.h"
#include "panel/LegacyParamReaders.h"

namespace legacy_params_test {
namespace {

// Takes over the raw pointer a reader returns, so every object read here is released with its
// test. A null return stays a null KRTRef for EXPECT_FALSE to see.
template <typename T>
KRTRef<T> Own(T* object) {
  return KRTRef<T>::Adopt(object);
}

// kind defaults to IPv4, so an IPv6 server address fails to parse unless kKRTParseAny is passed.
KRTRef<KRTNTPParams> Ntp(const char* text, int32_t kind = kKRTParseIPv4) {
  return Own(ParseLegacyNTPParams(text, kind));
}

KRTRef<KRTPTPParams> Ptp(const char* text) {
  // kind is a local the reader can change: ParseLegacyPTPParams takes it by reference and switches
  // it to MAC for networkProtocol 0.
  int32_t kind = kKRTParseIPv4;
  return Own(ParseLegacyPTPParams(text, kind));
}

// LegacyNumber reads a leading number and clamps overflow. LegacyGroupNumber refuses text with no
// digits and values out of range. Both read past trailing text such as "12abc" and past any run of
// leading zeros.
TEST(LegacyNumbers, ReaderAndGroupRules) {
  struct Case {
    const char* text;
    int32_t reader;
    bool groupHasNumber;
  };
  const Case cases[] = {
      {"42", 42, true},          {"-3", -3, true},        {"+7", 7, true},         {"12abc", 12, true},
      {"abc", 0, false},         {"", 0, false},          {"-", 0, false},         {"99999999999", INT32_MAX, false},
      {"-99999999999", INT32_MIN, false}, {"2147483647", INT32_MAX, true}, {"-2147483648", INT32_MIN, true},
      {"00000000000000000000000000000000000000005", 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LegacyNumber(c.text), c.reader) << c.text;
    EXPECT_EQ(LegacyGroupNumber(c.text).has_value(), c.groupHasNumber) << c.text;
    // Where the group rule accepts a number, its value must match the plain reader's.
    if (c.groupHasNumber) {
      EXPECT_EQ(*LegacyGroupNumber(c.text), c.reader) << c.text;
    }
  }
}

TEST(LegacyNumbers, FractionsAndDatesIgnoreTheLocale) {
  EXPECT_DOUBLE_EQ(LegacyFraction("0.5"), 0.5);
  EXPECT_DOUBLE_EQ(LegacyFraction("0,5"), 0.0);  // a comma is no decimal point in this format
  EXPECT_DOUBLE_EQ(LegacyFraction("x"), 0.0);
  // Results are seconds since the epoch in UTC. A date alone means midnight, seconds are optional,
  // and a "T" or nothing may join the date and the time.
  EXPECT_EQ(LegacyDateTime("1970-01-01"), 0);
  EXPECT_EQ(LegacyDateTime("2024-06-3023:59:00"), 1719791940);  // the blank is gone from the file
  EXPECT_EQ(LegacyDateTime("2024-06-30T23:59"), 1719791940);
  // 2000 is a leap year, so 2000-02-29 exists: 951868800 for 1 March, minus 86400, plus one
  // second.
  EXPECT_EQ(LegacyDateTime("2000-02-29 00:00:01"), 951782401);
  // An impossible date, another field order and hour 24 each give no value.
  EXPECT_FALSE(LegacyDateTime("2023-02-29"));
  EXPECT_FALSE(LegacyDateTime("30.06.2024"));
  EXPECT_FALSE(LegacyDateTime("2024-06-30 24:00"));
}

TEST(LegacyScan, KeysMatchByStartAndTheScanStopsAtSlashOrAfterHundredItems) {
  std::string element;
  // There are 120 stratum items, but only the first 100 reach the handler, so the last value seen
  // is "99", not "119".
  for (int i = 0; i < 120; ++i) element += "stratum=\"" + std::to_string(i) + "\"";
  std::string last;
  // Handlers are keyed by the start of an item's key.
  ScanLegacyItems(element, {{"stratum", [&](const LegacyItem& item) { last = std::string(item.value); }}});
  EXPECT_EQ(last, "99");

  int seen = 0;
  ScanLegacyItems("stratumX=\"1\"/stratum=\"2\"", {{"stratum", [&](const LegacyItem&) { ++seen; }}});
  EXPECT_EQ(seen, 1);  // "stratumX" counts as stratum; "/" ends the scan

  seen = 0;
  ScanLegacyItems("groupstratum=\"1\"stratum=\"2\"stratum=\"3", {{"stratum", [&](const LegacyItem&) { ++seen; }}});
  EXPECT_EQ(seen, 2);  // the unknown first item is skipped; a value without its closing quote is still read
}

TEST(LegacyNTPReader, DefaultsAndPolling) {
  // pollInterval 6 selects exponent polling; every other checked value comes from the reader's
  // defaults.
  auto ntp = Ntp("serverIPAddress=\"10.1.2.3\"stratum=\"2\"pollInterval=\"6\"");
  ASSERT_TRUE(ntp);
  EXPECT_EQ(ntp->GetServerAddress()->ToString(), "10.1.2.3");
  EXPECT_EQ(ntp->GetStratum(), 2);
  EXPECT_EQ(ntp->GetPollMode(), kKRTNTPPollExponent);
  EXPECT_EQ(ntp->GetPollExponent(), 6);
  EXPECT_EQ(ntp->GetPrecision(), 0);
  EXPECT_EQ(ntp->GetRootDelay(), 1000u);
  EXPECT_EQ(ntp->GetRootDispersion(), 10000u);
  EXPECT_EQ(ntp->GetFastSyncIntervalMs(), 1000);
  EXPECT_EQ(ntp->GetFastSyncDurationSecs(), 50);
  EXPECT_EQ(ntp->GetFastSyncTargetPercentage(), 95);
  EXPECT_EQ(ntp->GetRefIdType(), 3);
  EXPECT_EQ(ntp->GetRefIdClock(), 5);
  EXPECT_EQ(ntp->GetSourcePortType(), 0);
  EXPECT_EQ(ntp->GetCustomSourcePort(), 1024);
  EXPECT_FALSE(ntp->GetAuthentication());
  EXPECT_EQ(ntp->GetVersion(), 4);

  struct Poll {
    const char* items;
    int32_t mode;
    uint16_t customMs;
    uint16_t defaultSecs;
  };
  // With pollInterval 2, intervalSecs becomes a custom interval in milliseconds held in 16 bits:
  // 70 s is 70000 ms, which wraps to 70000 - 65536 = 4464. pollInterval 0 is custom at 1 ms, and 1
  // is fast sync with intervalSecs as its default.
  for (const Poll& p : {Poll{"pollInterval=\"2\"intervalSecs=\"70\"", kKRTNTPPollCustom, 4464, 0},
                        Poll{"pollInterval=\"0\"", kKRTNTPPollCustom, 1, 0},
                        Poll{"pollInterval=\"1\"intervalSecs=\"30\"", kKRTNTPPollFastSync, 0, 30}}) {
    auto polled = Ntp((std::string("serverIPAddress=\"10.0.0.1\"") + p.items).c_str());
    EXPECT_EQ(polled->GetPollMode(), p.mode) << p.items;
    EXPECT_EQ(polled->GetCustomIntervalMs(), p.customMs) << p.items;
    EXPECT_EQ(polled->GetFastSyncDefaultIntervalSecs(), p.defaultSecs) << p.items;
  }
}

TEST(LegacyNTPReader, ModeZeroClearsTheServerOnlyAfterIt) {
  // Items are applied in order, so mode 0 clears a server address read before it but not one read
  // after it.
  EXPECT_TRUE(Ntp("serverIPAddress=\"10.1.2.3\"mode=\"0\"")->GetServerAddress()->IsZero());
  EXPECT_EQ(Ntp("mode=\"0\"serverIPAddress=\"10.1.2.3\"")->GetServerAddress()->ToString(), "10.1.2.3");
  // fastSyncTargetFigure is a fraction: 0.5 becomes 50 percent.
  EXPECT_EQ(Ntp("serverIPAddress=\"10.0.0.1\"fastSyncTargetFigure=\"0.5\"")->GetFastSyncTargetPercentage(), 50);
  // Without a server address there are no NTP parameters at all.
  EXPECT_FALSE(Ntp("stratum=\"3\""));
  // An address of the wrong kind does not parse and leaves 0.0.0.0.
  EXPECT_TRUE(Ntp("serverIPAddress=\"2001:db8::1\"")->GetServerAddress()->IsZero());
  EXPECT_EQ(Ntp("serverIPAddress=\"2001:db8::1\"", kKRTParseAny)->GetServerAddress()->ToString(), "2001:db8::1");
}

TEST(LegacyPTPReader, FieldsAndFixedValues) {
  // priority1 is kept in a byte, so 300 wraps to 300 - 256 = 44. domainNumber 2 gives subdomain
  // "_ALT2", delayMechanism 1 still reads back as 0, and the remaining fields are fixed values.
  auto ptp = Ptp("profile=\"0\"priority1=\"300\"syncRate=\"-3\"domainNumber=\"2\"delayMechanism=\"1\"");
  ASSERT_TRUE(ptp);
  EXPECT_EQ(ptp->GetPriority1(), 44);
  EXPECT_EQ(ptp->GetSyncInterval(), -3);
  EXPECT_EQ(ptp->GetDomainNumber(), 2);
  EXPECT_EQ(ptp->GetSubdomainName(), "_ALT2");
  EXPECT_EQ(ptp->GetDelayMechanism(), 0);
  EXPECT_EQ(ptp->GetTransmissionType(), 1);
  EXPECT_EQ(ptp->GetVersion(), 2);
  EXPECT_EQ(ptp->GetClockAccuracy(), 254);
  EXPECT_EQ(ptp->GetCurrentUtcOffset(), 36);
  EXPECT_EQ(ptp->GetBaseUtcOffset(), 36);
  EXPECT_EQ(ptp->GetTimeSourceChoice(), 8);
  EXPECT_EQ(ptp->GetGrandmasterIdentity(), 0u);
  EXPECT_EQ(ptp->GetParentClockIdentity(), 0u);
  EXPECT_TRUE(ptp->GetTwoStep());
  EXPECT_FALSE(ptp->GetHybridMode());
  EXPECT_EQ(ptp->GetIPv6MulticastScope(), 0);

  // A domain without an alternate name falls back to "_DFLT". A masterIPAddresses item makes the
  // transmission type 0, and customTimeSource replaces timeSource.
  EXPECT_EQ(Ptp("profile=\"0\"domainNumber=\"7\"")->GetSubdomainName(), "_DFLT");
  EXPECT_EQ(Ptp("profile=\"0\"masterIPAddresses=\"x\"")->GetTransmissionType(), 0);
  EXPECT_EQ(Ptp("profile=\"0\"timeSource=\"1\"customTimeSource=\"9\"")->GetTimeSource(), 9);
  // With no profile item, there are no PTP parameters.
  EXPECT_FALSE(Ptp("priority1=\"1\""));
}

TEST(LegacyPTPReader, NetworkProtocolZeroMakesTheMastersMacAddresses) {
  const char* element = "profile=\"0\"networkProtocol=\"0\"masterIPAddresses=\"00:1B:19:00:00:01,00:1B:19:00:00:02\"";
  int32_t kind = kKRTParseIPv4;
  // The PTP reader runs first to set kind, and the unicast reader then uses it to parse the
  // masters as MAC addresses.
  Own(ParseLegacyPTPParams(element, kind));
  EXPECT_EQ(kind, kKRTParseMAC);
  auto unicast = Own(ParseLegacyPTPUnicastParams(element, kind));
  ASSERT_TRUE(unicast);
  EXPECT_EQ(unicast->GetPrimaryMasterAddress()->ToString(), "00:1B:19:00:00:01");
  EXPECT_EQ(unicast->GetAlternateMasterAddress()->ToString(), "00:1B:19:00:00:02");
}

TEST(LegacyUnicastReader, MastersGroupIdsAndDefaults) {
  auto unicast = Own(ParseLegacyPTPUnicastParams(
      "masterIPAddresses=\"10.0.0.1,10.0.0.2,10.0.0.3\"groupIDs=\"1,2,300,x\"useLoadBalancing=\"1\"", kKRTParseIPv4));
  ASSERT_TRUE(unicast);
  EXPECT_EQ(unicast->GetPrimaryMasterAddress()->ToString(), "10.0.0.1");
  EXPECT_EQ(unicast->GetAlternateMasterAddress()->ToString(), "10.0.0.2");
  EXPECT_EQ(unicast->GetGroupIds(), (std::vector<uint8_t>{1, 2, 44, 0}));
  EXPECT_EQ(unicast->GetMasterAddressCount(), 0u);
  EXPECT_TRUE(unicast->GetUseLoadBalancing());
  EXPECT_EQ(unicast->GetTransmissionDuration(), 60);
  EXPECT_TRUE(unicast->GetAvoidMasterHopping());
  EXPECT_EQ(unicast->GetMaxRequestsPerSecond(), 10000);

  // With one master and no groupIDs, the alternate stays zero and the id list stays empty.
  // groupIDs without masters gives no object.
  auto noIds = Own(ParseLegacyPTPUnicastParams("masterIPAddresses=\"10.0.0.1\"", kKRTParseIPv4));
  EXPECT_TRUE(noIds->GetGroupIds().empty());
  EXPECT_TRUE(noIds->GetAlternateMasterAddress()->IsZero());
  EXPECT_FALSE(Own(ParseLegacyPTPUnicastParams("groupIDs=\"1\"", kKRTParseIPv4)));
}

TEST(LegacySimulationReaders, DefaultsDifferFromTheClasses) {
  // Empty elements still give objects, with defaults of their own such as a local offset of 3636.
  auto fail = Own(ParseLegacyFailSimParams(""));
  EXPECT_FALSE(fail->GetActive());
  EXPECT_EQ(fail->GetTbfFrom(), 0);
  EXPECT_EQ(fail->GetTtrTo(), 0);
  auto date = Own(ParseLegacyDateSimParams(""));
  EXPECT_EQ(date->GetSimulatedDateTime(), 0);
  auto profile = Own(ParseLegacyPTPProfileParams(""));
  EXPECT_EQ(profile->GetCurrentLocalOffset(), 3636);
  EXPECT_TRUE(profile->GetForwardableDestinationMac());

  auto set = Own(ParseLegacyFailSimParams("isFailureSimulationActive=\"1\"tbfFrom=\"10\"tbfTo=\"20\"ttrFrom=\"1\"ttrTo=\"2\""));
  EXPECT_TRUE(set->GetActive());
  EXPECT_EQ(set->GetTbfTo(), 20);
  auto vlan = Own(ParseLegacyVLANSimParams("isVlanSimulationActive=\"1\"vlanPriority=\"5\"vlanIdentifier=\"70000\""));
  EXPECT_TRUE(vlan->GetActive());
  EXPECT_EQ(vlan->GetPriority(), 5);
  // vlanIdentifier keeps its low 16 bits, so 70000 becomes 4464.
  EXPECT_EQ(vlan->GetVlanId(), 70000 & 0xFFFF);
  auto dated = Own(ParseLegacyDateSimParams("isDateSimulationActive=\"1\"simulatedDateTime=\"2024-06-3023:59:00\"leapSecondIndicator=\"1\""));
  EXPECT_TRUE(dated->GetActive());
  EXPECT_EQ(dated->GetSimulatedDateTime(), 1719791940);
  EXPECT_EQ(dated->GetLeapSecondIndicator(), 1);
  // A date that does not parse leaves the simulated time at 0.
  EXPECT_EQ(Own(ParseLegacyDateSimParams("simulatedDateTime=\"soon\""))->GetSimulatedDateTime(), 0);
  auto power = Own(ParseLegacyPTPProfileParams("grandmasterID=\"300\"includesDST=\"0\"stdTimeZoneName=\"EST\""));
  // grandmasterID 300 wraps to 44, like the other byte fields.
  EXPECT_EQ(power->GetGrandmasterId(), 44);
  EXPECT_FALSE(power->GetIncludeAtoi());
  EXPECT_EQ(power->GetTimeZoneName(), "EST");
}

}  // namespace
}  // namespace legacy_params_test
