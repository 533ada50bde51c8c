// The Main page's range display: what the last, network and broadcast
// displays and the gateway proposal show for the texts of the fields.
#include <gtest/gtest.h>

#include "editor/AddressRanges.h"

namespace {

struct IPv4Case {
  const char* first;
  const char* units;
  const char* mask;
  const char* last;
  const char* network;
  const char* broadcast;
  const char* gateway;
};

TEST(AddressRanges, IPv4) {
  const IPv4Case cases[] = {
      {"172.26.1.1", "100", "16", "172.26.1.100", "172.26.0.0", "172.26.255.255", "172.26.255.254"},
      {"10.0.0.250", "10", "24", "10.0.1.3", "10.0.0.0", "10.0.0.255", "10.0.0.254"},  // the count carries
      {"10.1.2.3", "1", "24", "10.1.2.3", "10.1.2.0", "10.1.2.255", "10.1.2.254"},
      {"10.1.2.3", "1", "32", "10.1.2.3", "10.1.2.3", "10.1.2.3", "10.1.2.2"},             // mask 32: the first address
      {"10.1.2.3", "1", "40", "10.1.2.3", "10.1.2.3", "10.1.2.3", "10.1.2.2"},             // and beyond
      {"10.1.2.3", "1", "", "10.1.2.3", "0.0.0.0", "255.255.255.255", "255.255.255.254"},  // empty mask
      {"10.0.0.0", "0", "8", "9.255.255.255", "10.0.0.0", "10.255.255.255", "10.255.255.254"},  // no units
      {"10.0.0.0", "", "8", "9.255.255.255", "10.0.0.0", "10.255.255.255", "10.255.255.254"},
      {"0.0.0.1", "0", "8", "0.0.0.0", "0.0.0.0", "0.255.255.255", "0.255.255.254"},
      {"255.255.255.255", "2", "0", "0.0.0.0", "0.0.0.0", "255.255.255.255", "255.255.255.254"},  // wraps
      // The displays read "localhost" for the loopback address; the proposal,
      // which OK reads back, never does.
      {"127.0.0.2", "1", "32", "127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.1"},
      {"127.0.0.1", "1", "32", "localhost", "localhost", "localhost", "127.0.0.0"},
  };
  for (const IPv4Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " units " + c.units + " mask " + c.mask);
    const auto range = IPv4Range(c.first, c.units, c.mask);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->last, c.last);
    EXPECT_EQ(range->network, c.network);
    EXPECT_EQ(range->broadcast, c.broadcast);
    EXPECT_EQ(range->gatewayProposal, c.gateway);
  }
}

struct IPv6Case {
  const char* first;
  const char* units;
  const char* prefix;
  const char* last;
  const char* network;
  const char* gateway;
};

TEST(AddressRanges, IPv6) {
  const IPv6Case cases[] = {
      {"2000::1", "16", "64", "2000::10", "2000::", "2000::ffff:ffff:ffff:fffe"},
      // The count steps the low 64 bits only; the proposal borrows from the
      // high ones.
      {"2000::ffff:ffff:ffff:ffff", "2", "64", "2000::", "2000::", "2000::ffff:ffff:ffff:fffe"},
      {"2000:0:0:1::", "1", "128", "2000:0:0:1::", "2000:0:0:1::", "2000::ffff:ffff:ffff:ffff"},
      {"2000::", "0", "64", "2000::ffff:ffff:ffff:ffff", "2000::", "2000::ffff:ffff:ffff:fffe"},
      {"2000:1:2:3:4:5:6:7", "1", "48", "2000:1:2:3:4:5:6:7", "2000:1:2::", "2000:1:2:ffff:ffff:ffff:ffff:fffe"},
      {"2000::5", "1", "", "2000::5", "::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"},
      // The field takes three digits: 129 and more mask every bit, as 128 does.
      {"2000::5", "1", "128", "2000::5", "2000::5", "2000::4"},
      {"2000::5", "1", "129", "2000::5", "2000::5", "2000::4"},
      {"2000::5", "1", "300", "2000::5", "2000::5", "2000::4"},
      {"2000::5", "1", "999", "2000::5", "2000::5", "2000::4"},
      {"::2", "1", "128", "::2", "::2", "::1"},  // the proposal in numbers, not "localhost"
      {"::1", "1", "128", "localhost", "localhost", "::"},
  };
  for (const IPv6Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " units " + c.units + " prefix " + c.prefix);
    const auto range = IPv6Range(c.first, c.units, c.prefix);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->last, c.last);
    EXPECT_EQ(range->network, c.network);
    EXPECT_EQ(range->gatewayProposal, c.gateway);
  }
}

TEST(AddressRanges, Mac) {
  const struct {
    const char* first;
    const char* units;
    const char* last;
  } cases[] = {
      {"00:1A:2B:3C:4D:FE", "3", "00:1A:2B:3C:4E:00"},
      {"00:1a:2b:3c:4d:fe", "3", "00:1A:2B:3C:4E:00"},  // lower case in, upper case shown
      {"00-1A-2B-3C-4D-FE", "3", "00:1A:2B:3C:4E:00"},
      {"00:1A:2B:3C:4D:00", "0", "00:1A:2B:3C:4C:FF"},  // no units: one step back
      {"00:00:00:00:00:01", "", "00:00:00:00:00:00"},
      {"FF:FF:FF:FF:FF:FF", "2", "00:00:00:00:00:00"},  // modulo 2^48
      {"02:4B:52:00:00:00", "1048576", "02:4B:52:0F:FF:FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " units " + c.units);
    EXPECT_EQ(LastMacText(c.first, c.units), std::optional<std::string>(c.last));
  }
}

TEST(AddressRanges, IncompleteOrZeroFirstAddressShowsNothing) {
  for (const char* first : {"", "172.26.1.", "172.26", "0.0.0.0", "1.2.3.4.5", "2000::1"})
    EXPECT_FALSE(IPv4Range(first, "10", "16").has_value()) << first;
  for (const char* first : {"", "2000:", "::", "2000::1::2", "172.26.1.1"})
    EXPECT_FALSE(IPv6Range(first, "10", "64").has_value()) << first;
  for (const char* first : {"", "00:1A:2B", "00:00:00:00:00:00", "00:1A:2B:3C:4D"})
    EXPECT_FALSE(LastMacText(first, "10").has_value()) << first;
}

TEST(AddressRanges, LeadingNumber) {
  EXPECT_EQ(LeadingNumber(""), 0u);
  EXPECT_EQ(LeadingNumber("x12"), 0u);
  EXPECT_EQ(LeadingNumber("12x3"), 12u);
  EXPECT_EQ(LeadingNumber("1048576"), 1048576u);
  // A pasted run of digits saturates instead of wrapping.
  EXPECT_EQ(LeadingNumber(std::string(40, '9')), uint64_t(1) << 40);
}

}  // namespace
