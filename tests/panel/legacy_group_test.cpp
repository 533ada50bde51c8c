// Unit groups from the legacy text files: the element scan, the group keys
// and whole files from tests/fixtures.
#include <gtest/gtest.h>

#include "model/KRTDateSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTUnit.h"
#include "panel/GroupConfigFile.h"
#include "panel/LegacyGroupReader.h"
#include "support/PanelTestKit.h"

namespace {

// Each test gets a fresh daemon: Context bundles what the readers need from it, Read feeds
// hand-written text to the element parser one element at a time, and ReadFile decodes a whole
// fixture.
class LegacyGroupTest : public ::testing::Test {
 protected:
  // The context is built on every call from the current daemon, so a test that swaps in another
  // daemon also changes the unit limit. The owner set here is what BasicNtpFile expects back from
  // GetOwner.
  LegacyGroupContext Context() {
    LegacyGroupContext context;
    context.daemon = daemon.get();
    context.owner = "Anonymous";
    context.maxUnits = UnitCountLimit(*daemon);
    return context;
  }

  // Every group the text gives, read element by element.
  std::vector<KRTRef<KRTUnitGroup>> Read(std::string text, int32_t kind = kLegacyKindNTP) {
    std::vector<uint8_t> data(text.begin(), text.end());
    // The text is compacted in place before the scan, as a file's bytes are, so the loop is
    // bounded by data.size() after this call and not by text.size().
    CompactLegacyText(data);
    std::vector<KRTRef<KRTUnitGroup>> groups;
    // position and remaining move together: the parser advances one and shrinks the other by the
    // same amount, and the check inside the loop holds it to that.
    uint32_t position = 0, remaining = uint32_t(data.size());
    LegacyGroupContext context = Context();
    while (remaining > 0) {
      const uint32_t before = remaining;
      // Adopt takes over the returned pointer. A null return is an element that gave no group, and
      // the scan carries on past it.
      auto group = KRTRef<KRTUnitGroup>::Adopt(ParseLegacyUnitGroup(data.data(), remaining, position, kind, context));
      if (group) groups.push_back(group);
      EXPECT_EQ(position + remaining, data.size());
      // If the parser consumed nothing, the loop would spin forever, so it stops. Text with no
      // element, such as "no element at all", ends here after one call.
      if (remaining == before) break;
    }
    return groups;
  }

  // The file kind is chosen from the name, so the fixture's extension decides which parameter
  // readers apply.
  std::vector<KRTRef<KRTUnitGroup>> ReadFile(const std::string& name) {
    return DecodeGroupFile(ReadFixture(name), GroupFileKindOf(name), Context());
  }

  KRTRef<KRTDaemon> daemon = NewDaemon(5);
};

const char* kServer = "serverIPAddress=\"10.9.9.9\"";

// These are the four keys GroupKeys shows a group cannot do without, plus a server address. Extra
// items go after them, so a repeated key in items overrides the earlier one, as cntUnits="0" does
// to the count of 2.
std::string Element(const std::string& items) {
  return "<cntUnits=\"2\"isIPv4=\"1\"firstMACAddress=\"02:4B:52:FF:00:01\"firstIPAddress=\"10.0.0.1\"" +
         std::string(kServer) + items + "/>";
}

// The fixture holds one NTP group. Its owner comes from the context, and a group just read is not
// running.
TEST_F(LegacyGroupTest, BasicNtpFile) {
  auto groups = ReadFile("legacy_basic.ntp");
  ASSERT_EQ(groups.size(), 1u);
  KRTUnitGroup& g = *groups[0];
  EXPECT_EQ(g.GetId(), 3u);
  EXPECT_EQ(g.GetName(), "Lab");
  EXPECT_EQ(g.GetUnitCount(), 10u);
  EXPECT_EQ(g.GetKind(), kKRTKindNTP);
  EXPECT_EQ(g.GetNetworkProtocol(), kKRTProtoIPv4);
  EXPECT_EQ(g.GetInterfaceIndex(), 10u);
  EXPECT_EQ(g.GetPrefixLength(), 16);
  EXPECT_EQ(g.GetRequestTimeout(), 1000);
  EXPECT_EQ(g.GetDSCPClass(), 5);
  EXPECT_EQ(g.GetDSCP(), 0);
  EXPECT_EQ(g.GetTTL(), 64);
  EXPECT_EQ(g.GetMacCachePerGroup(), 0);
  EXPECT_TRUE(g.GetGateway()->IsZero());
  EXPECT_EQ(g.GetOwner(), "Anonymous");
  EXPECT_FALSE(g.IsRunning());
  EXPECT_EQ(g.GetUnit(0)->GetIPAddress()->ToString(), "10.0.0.1");
  EXPECT_EQ(g.GetUnit(9)->GetMacAddress()->ToString(), "02:4B:52:FF:00:19");
  EXPECT_EQ(g.GetNTPParams()->GetServerAddress()->ToString(), "10.1.2.3");
  EXPECT_EQ(g.GetNTPParams()->GetPollExponent(), 6);
}

TEST_F(LegacyGroupTest, UnicastFileWithMastersAndGroupIds) {
  auto groups = ReadFile("legacy_unicast.ptpu");
  ASSERT_EQ(groups.size(), 2u);
  KRTUnitGroup& g = *groups[0];
  EXPECT_EQ(g.GetKind(), kKRTKindPTP);
  EXPECT_EQ(g.GetId(), 7u);
  EXPECT_EQ(g.GetName(), "UnicastSlaves");  // blanks do not survive the format
  EXPECT_EQ(g.GetInterfaceIndex(), 11u);
  EXPECT_EQ(g.GetPrefixLength(), 24);
  EXPECT_EQ(g.GetGateway()->ToString(), "10.0.1.254");
  EXPECT_EQ(g.GetRequestTimeout(), 500);
  EXPECT_EQ(g.GetUnit(0)->GetMacAddress()->ToString(), "02:4B:52:FF:01:00");
  KRTPTPParams& ptp = *g.GetPTPParams();
  EXPECT_EQ(ptp.GetTransmissionType(), 0);
  EXPECT_EQ(ptp.GetClockMode(), 1);
  EXPECT_EQ(ptp.GetAnnounceInterval(), -2);
  EXPECT_EQ(ptp.GetSyncInterval(), -3);
  EXPECT_EQ(ptp.GetSubdomainName(), "_ALT2");
  EXPECT_FALSE(ptp.GetTwoStep());
  KRTPTPUnicastParams& unicast = *g.GetPTPUnicastParams();
  EXPECT_EQ(unicast.GetPrimaryMasterAddress()->ToString(), "10.0.0.200");
  EXPECT_EQ(unicast.GetAlternateMasterAddress()->ToString(), "10.0.0.201");
  EXPECT_EQ(unicast.GetGroupIds(), (std::vector<uint8_t>{1, 2, 44}));
  EXPECT_EQ(unicast.GetTransmissionDuration(), 120);
  EXPECT_EQ(unicast.GetRecommendationValidity(), 9);
  // The second group repeats id 7 and gets the next free one.
  EXPECT_EQ(groups[1]->GetId(), 8u);
  EXPECT_EQ(groups[1]->GetPTPParams()->GetClockMode(), 0);
}

// In a layer 2 group the units carry no IP address and the masters are MAC addresses.
TEST_F(LegacyGroupTest, Layer2File) {
  auto groups = ReadFile("legacy_layer2.ptpu");
  ASSERT_EQ(groups.size(), 1u);
  KRTUnitGroup& g = *groups[0];
  EXPECT_EQ(g.GetNetworkProtocol(), kKRTProtoIEEE8023);
  EXPECT_EQ(g.GetUnitCount(), 3u);
  EXPECT_TRUE(g.GetUnit(2)->GetIPAddress()->IsZero());
  EXPECT_EQ(g.GetPTPUnicastParams()->GetPrimaryMasterAddress()->ToString(), "00:1B:19:00:00:01");
  EXPECT_EQ(g.GetPTPUnicastParams()->GetAlternateMasterAddress()->ToString(), "00:1B:19:00:00:02");
}

TEST_F(LegacyGroupTest, HostileCountsAreRefusedAndTheScanGoesOn) {
  auto groups = ReadFile("legacy_hostile.ntp");
  // Too many digits, beyond the model's bound, beyond the MAC range (65,536
  // on a new service), negative and no number after a number: all refused.
  // The element after the stray ">" is read once; the cut last one is not.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->GetId(), 6u);
  EXPECT_EQ(groups[1]->GetUnit(0)->GetMacAddress()->ToString(), "02:4B:52:FF:00:21");
  EXPECT_EQ(groups[1]->GetId(), 0xFFFFFFFFu);  // its first item began with "<": no id
}

TEST_F(LegacyGroupTest, WhitespaceAndCrlf) {
  auto groups = ReadFile("legacy_whitespace_crlf.ntp");
  ASSERT_EQ(groups.size(), 1u);
  KRTUnitGroup& g = *groups[0];
  EXPECT_EQ(g.GetId(), 12u);
  EXPECT_EQ(g.GetName(), "LabA2");
  EXPECT_EQ(g.GetUnitCount(), 5u);
  EXPECT_EQ(g.GetNetworkProtocol(), kKRTProtoIPv6);
  EXPECT_EQ(g.GetUnit(1)->GetIPAddress()->ToString(), "2001:db8::11");
  EXPECT_EQ(g.GetNTPParams()->GetServerAddress()->ToString(), "2001:db8::1");
  EXPECT_EQ(g.GetNTPParams()->GetFastSyncTargetPercentage(), 50);
  EXPECT_TRUE(g.GetDateSimParams()->GetActive());
  EXPECT_EQ(g.GetDateSimParams()->GetSimulatedDateTime(), 1719791940);
}

TEST_F(LegacyGroupTest, EveryElementIsReadExactlyOnce) {
  // Header, two groups, a group-less element and the closing element: each
  // consumed element is the one parsed, so both groups arrive, once each.
  std::string text = "<ntp>" + Element("id=\"1\"") + "<junk>" + Element("id=\"2\"") + "</ntp>";
  // The header, "<junk>" and the closing element each return null, and the two groups come out in
  // file order.
  auto groups = Read(text);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->GetId(), 1u);
  EXPECT_EQ(groups[1]->GetId(), 2u);
  // A header alone gives no group, and text with no element stops the loop on its first pass.
  EXPECT_TRUE(Read("<ntp>").empty());
  EXPECT_TRUE(Read("no element at all").empty());
}

TEST_F(LegacyGroupTest, GroupKeys) {
  struct Case {
    const char* items;
    bool built;
  };
  // Each case appends one item after Element's required keys; built says whether a group still
  // comes out.
  const Case cases[] = {
      {"", true},
      {"cntUnits=\"0\"", false},
      {"cntUnits=\"-1\"", false},
      {"cntUnits=\"x\"", false},  // not a number: counts as absent, the earlier 2 is gone
      {"isIPv4=\"\"", false},
      {"firstMACAddress=\"00:00:00:00:00:00\"", false},
      {"firstIPAddress=\"0.0.0.0\"", false},
      {"idle=\"5\"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(Element(c.items)).size(), c.built ? 1u : 0u) << c.items;

  EXPECT_EQ(Read(Element("idle=\"5\""))[0]->GetId(), 5u);  // a key that only starts like "id" is id
  // A second id that is not a number wipes out the first. Having no id gives 0xFFFFFFFF, as for
  // the hostile file's element whose first item began with "<".
  EXPECT_EQ(Read(Element("id=\"4\"id=\"x\""))[0]->GetId(), 0xFFFFFFFFu);
  // ifNumber 2 gives interface index 12, while 9 gives 10, the same index as no ifNumber at all.
  EXPECT_EQ(Read(Element("ifNumber=\"2\""))[0]->GetInterfaceIndex(), 12u);
  EXPECT_EQ(Read(Element("ifNumber=\"9\""))[0]->GetInterfaceIndex(), 10u);
  EXPECT_EQ(Read(Element(""))[0]->GetInterfaceIndex(), 10u);
  // Resolution per group with a cache lifetime gives a per-group cache of 1, where BasicNtpFile's
  // group had 0.
  EXPECT_EQ(Read(Element("isMACResolutionPerUnit=\"0\"macCacheLifetime=\"30\""))[0]->GetMacCachePerGroup(), 1);
  EXPECT_EQ(Read(Element("perHobBehaviour=\"46\""))[0]->GetDSCP(), 46);
  // The gateway is taken only when useGateway comes first. After the address it is too late, and
  // the gateway stays zero.
  EXPECT_TRUE(Read(Element("gatewayAddress=\"10.0.0.254\"useGateway=\"1\""))[0]->GetGateway()->IsZero());
  EXPECT_EQ(Read(Element("useGateway=\"1\"gatewayAddress=\"10.0.0.254\""))[0]->GetGateway()->ToString(),
            "10.0.0.254");
  // Dashes in the MAC address are accepted and print as colons, and an element closed by a bare
  // ">" is still read.
  EXPECT_EQ(Read("<cntUnits=\"1\"isIPv4=\"1\"firstMACAddress=\"02-4B-52-FF-00-05\"firstIPAddress=\"10.0.0.1\"" +
                 std::string(kServer) + ">")[0]
                ->GetUnit(0)
                ->GetMacAddress()
                ->ToString(),
            "02:4B:52:FF:00:05");
}

// isIPv4 takes effect even when it comes after the address it governs, so the protocol still comes
// out IPv6.
TEST_F(LegacyGroupTest, IsIPv4AfterTheAddressStillGivesTheProtocol) {
  auto groups = Read("<cntUnits=\"1\"firstMACAddress=\"02:4B:52:FF:00:01\"firstIPAddress=\"2001:db8::5\"isIPv4=\"0\"" +
                     std::string("serverIPAddress=\"2001:db8::1\"/>"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->GetNetworkProtocol(), kKRTProtoIPv6);
  EXPECT_EQ(groups[0]->GetUnit(0)->GetIPAddress()->ToString(), "2001:db8::5");  // read in "any" mode
}

TEST_F(LegacyGroupTest, KindsAndServicesWithoutAGroup) {
  EXPECT_TRUE(Read(Element(""), kLegacyKindPTP).empty());  // no profile item
  EXPECT_TRUE(Read(Element(""), 7).empty());
  daemon = NewDaemon(0);
  EXPECT_TRUE(Read(Element("")).empty());  // no interface to put it on
}

TEST_F(LegacyGroupTest, ManyElementsReadInLinearTime) {
  // 20,000 elements with nothing between them: quadratic scanning would show.
  std::string text;
  // Each filler element lacks the required keys and yields no group, so the scan has to step over
  // all 20,000 to reach the last one.
  for (int i = 0; i < 20000; ++i) text += "<x=\"1\"/>";
  text += Element("id=\"77\"");
  auto groups = Read(text);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->GetId(), 77u);
}

}  // namespace
