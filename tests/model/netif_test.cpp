/*
 * Checks the network interface model: its name, index and description, and the address list it
 * owns. Addresses are made with new and passed to AddAddress, which takes that reference and
 * places each one by type. Copying an interface duplicates every address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/KRTNetIf.h"
#include "model/KRTRef.h"

namespace netif_test {
namespace {

using If = KRTRef<KRTNetIf>;

// The single reference this returns is meant to go straight to AddAddress.
KRTNetAddr* NewAddr(const char* text) { return new KRTNetAddr(text, kKRTParseAny); }

std::vector<std::string> Listed(const KRTNetIf* netIf) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < netIf->GetAddressCount(); ++i) texts.push_back(netIf->GetAddress(i)->ToString(true));
  return texts;
}

TEST(NetIf, ConstructedEmptyWithNameIndexAlias) {
  If netIf = If::Adopt(new KRTNetIf("eth0", 3, "lab"));
  EXPECT_EQ(netIf->GetClassId(), kKRTClassNetIf);
  EXPECT_EQ(netIf->GetRefCount(), 1);
  EXPECT_EQ(netIf->GetName(), "eth0");
  EXPECT_EQ(netIf->GetIndex(), 3);
  EXPECT_EQ(netIf->GetDescription(), "lab");
  EXPECT_EQ(netIf->GetAddressCount(), 0u);
  EXPECT_EQ(netIf->GetAddress(0), nullptr);
  netIf->SetDescription("uplink");
  EXPECT_EQ(netIf->GetDescription(), "uplink");
}

struct OrderCase {
  std::vector<const char*> added;
  std::vector<std::string> expected;
};

TEST(NetIf, InsertionRuleKeepsMacFirstThenIPv4ThenIPv6) {
  // MAC comes first, then IPv4, then IPv6. A new MAC goes ahead of earlier ones, while IPv4 and
  // IPv6 go after theirs, as the first row shows.
  const OrderCase cases[] = {
      {{"02:00:00:00:00:01", "10.0.0.1", "2001:db8::1", "10.0.0.2", "02:00:00:00:00:02"},
       {"02:00:00:00:00:02", "02:00:00:00:00:01", "10.0.0.1", "10.0.0.2", "2001:db8::1"}},
      {{"2001:db8::1", "10.0.0.1"}, {"10.0.0.1", "2001:db8::1"}},
      {{"2001:db8::1", "2001:db8::2", "10.0.0.1", "02:00:00:00:00:01", "10.0.0.2"},
       {"02:00:00:00:00:01", "10.0.0.1", "10.0.0.2", "2001:db8::1", "2001:db8::2"}},
      {{"10.0.0.1", "no address"}, {"", "10.0.0.1"}},  // no type sorts before IPv4
  };
  for (const auto& c : cases) {
    If netIf = If::Adopt(new KRTNetIf("eth0", 1, ""));
    for (const char* text : c.added) netIf->AddAddress(NewAddr(text));
    EXPECT_EQ(Listed(netIf.get()), c.expected) << c.added.front();
  }
}

TEST(NetIf, AddTakesOverTheReferenceAndClearReleasesIt) {
  If netIf = If::Adopt(new KRTNetIf("eth0", 1, ""));
  KRTNetAddr* address = NewAddr("10.0.0.1");
  address->AddRef();  // a witness of our own
  netIf->AddAddress(address);
  // The count stays at two, so the interface took over the reference it was given without adding
  // one.
  EXPECT_EQ(address->GetRefCount(), 2);
  netIf->AddAddress(nullptr);
  EXPECT_EQ(netIf->GetAddressCount(), 1u);
  netIf->ClearAddresses();
  EXPECT_EQ(netIf->GetAddressCount(), 0u);
  EXPECT_EQ(address->GetRefCount(), 1);
  address->Release();
}

TEST(NetIf, DeepCopyHasItsOwnAddressesInTheSourceOrder) {
  If source = If::Adopt(new KRTNetIf("eth1", 7, "alias"));
  source->AddAddress(NewAddr("2001:db8::1"));
  source->AddAddress(NewAddr("2001:db8::2"));
  // Parsing in place changes the type without re-sorting the list.
  source->GetAddress(1)->Parse("02:00:00:00:00:09", kKRTParseMAC);  // list now out of rule order
  // The copy keeps the source order as it stands and holds new address objects, so later source
  // changes do not reach it.
  If copy = If::Adopt(new KRTNetIf(*source));
  EXPECT_EQ(copy->GetRefCount(), 1);
  EXPECT_EQ(copy->GetName(), "eth1");
  EXPECT_EQ(copy->GetIndex(), 7);
  EXPECT_EQ(copy->GetDescription(), "alias");
  EXPECT_EQ(Listed(copy.get()), (std::vector<std::string>{"2001:db8::1", "02:00:00:00:00:09"}));
  EXPECT_NE(copy->GetAddress(0), source->GetAddress(0));
  source->GetAddress(0)->Parse("10.9.9.9", kKRTParseIPv4);
  EXPECT_EQ(copy->GetAddress(0)->ToString(true), "2001:db8::1");
}

}  // namespace
}  // namespace netif_test
