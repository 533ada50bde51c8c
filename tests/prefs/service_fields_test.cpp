// How the service preferences' fields read into the working copy: the key
// filters of the four field kinds, the port parser, the limit texts.
#include <gtest/gtest.h>

#include "common/InputFilter.h"
#include "common/PortText.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "prefs/ServiceFieldText.h"

namespace {

using AddrRef = KRTRef<KRTNetAddr>;

TEST(ServiceFields, FiltersOfThePreferences) {
  struct Case {
    InputFilter filter;
    TextWithCaret before;
    TextWithCaret after;
  };
  const Case cases[] = {
      // A letter typed into a port field goes; the caret stays behind the last digit.
      {InputFilter::Digits, {L"636a", 4, 4, 4}, {L"636", 3, 3, 3}},
      // A mouse selection in a port field moves back with the removed characters...
      {InputFilter::Digits, {L"a6x36", 5, 3, 5}, {L"636", 3, 1, 3}},
      // ...and stays where it was in an address field.
      {InputFilter::IPv4, {L"a10.0.0.1", 9, 3, 6}, {L"10.0.0.1", 8, 3, 6}},
      {InputFilter::IPv6, {L"x2000::1", 8, 2, 5}, {L"2000::1", 7, 2, 5}},
      {InputFilter::Mac, {L"g00-1A:2b", 9, 1, 4}, {L"00-1A:2b", 8, 1, 4}},
  };
  for (const Case& c : cases) {
    const TextWithCaret result = ApplyInputFilter(c.filter, c.before);
    EXPECT_EQ(result.text, c.after.text);
    EXPECT_EQ(result.insertion, c.after.insertion);
    EXPECT_EQ(result.from, c.after.from);
    EXPECT_EQ(result.to, c.after.to);
  }
}

TEST(ServiceFields, OnePortParserForEveryPortField) {
  struct Case {
    std::string text;
    std::optional<uint16_t> port;
  };
  const Case cases[] = {
      {"0", 0},
      {"65535", 65535},
      {"65536", std::nullopt},
      {"063625", 63625},  // six characters, a leading zero
      {"", std::nullopt},
      {"-5", std::nullopt},  // not 65531
      {"12345678901234567890", std::nullopt},
      {"80a", std::nullopt},  // pasted past the key filter
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePortText(c.text), c.port) << c.text;
}

// The message names the field by its label, and shows an empty one.
TEST(ServiceFields, PortMessagesNameTheField) {
  EXPECT_EQ(InvalidPortText(kUdpDestinationPortLabel, "65536"), "UDP Dest. Port: 65536 is not a valid port!");
  EXPECT_EQ(InvalidPortText(kTcpPortLabel, ""), "TCP Source Port: \"\" is not a valid port!");
  EXPECT_EQ(InvalidPortText("Port:", "-5"), "Port: -5 is not a valid port!");
}

TEST(ServiceFields, MacLimitTexts) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"00-1A-2B-3C-4D-5E", "00:1A:2B:3C:4D:5E"},
      {"00:1a:2b:3c:4d:5e", "00:1A:2B:3C:4D:5E"},
      {"00:1A-2B:3C:4D:5E", "00:1A:00:00:00:00"},  // mixed separators
      {"00:11:22", "00:11:22:00:00:00"},           // three groups stay
      {"1FF:0:0:0:0:1", "FF:00:00:00:00:01"},      // a group's low 8 bits
      {"", "00:00:00:00:00:00"},
  };
  AddrRef limit = AddrRef::Adopt(new KRTNetAddr(kKRTAddrMAC));
  for (const Case& c : cases) {
    ParseLimitText("02:02:02:02:02:02", *limit);
    ParseLimitText(c.text, *limit);
    EXPECT_EQ(limit->GetType(), kKRTAddrMAC) << c.text;
    EXPECT_EQ(limit->ToString(), c.shown) << c.text;
  }
}

TEST(ServiceFields, IPLimitTextsReadBack) {
  AddrRef v4 = AddrRef::Adopt(new KRTNetAddr(kKRTAddrIPv4));
  AddrRef v6 = AddrRef::Adopt(new KRTNetAddr(kKRTAddrIPv6));
  // Loopback limits show numerically, so that the shown text is the limit.
  v4->SetIPv4(0x7F000001);
  EXPECT_EQ(LimitText(*v4), "127.0.0.1");
  ParseLimitText(LimitText(*v4), *v4);
  EXPECT_EQ(v4->GetIPv4(), 0x7F000001u);
  v6->Parse("::1", kKRTParseIPv6);
  EXPECT_EQ(LimitText(*v6), "::1");

  ParseLimitText("10.0.0.256", *v4);
  EXPECT_TRUE(v4->IsZero());
  EXPECT_EQ(v4->GetType(), kKRTAddrIPv4);
  // The longest IPv6 text, 45 characters, reads.
  const std::string longest = "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255";
  ASSERT_EQ(longest.size(), 45u);
  ParseLimitText(longest, *v6);
  EXPECT_EQ(LimitText(*v6), "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff");
  ParseLimitText("localhost", *v6);
  EXPECT_TRUE(v6->IsZero());
  EXPECT_EQ(v6->GetType(), kKRTAddrIPv6);
}

TEST(ServiceFields, IntervalText) {
  EXPECT_EQ(ReadIntervalText(""), 0u);
  EXPECT_EQ(ReadIntervalText("30"), 30u);
  EXPECT_EQ(ReadIntervalText("9999"), 9999u);
  EXPECT_EQ(ReadIntervalText("12a"), 12u);  // pasted: the leading digits
  EXPECT_EQ(ReadIntervalText("99999999999"), UINT32_MAX);
}

}  // namespace
