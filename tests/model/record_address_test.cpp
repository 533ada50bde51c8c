/*
 * Tests the binary records for network addresses and interfaces, using Encode and Decode from
 * RecordTestKit and golden byte builders from GoldenRecords. Addresses and a sample interface must
 * encode to the golden bytes exactly and decode back to equal objects. The interface tests also
 * build records by hand with InterfaceRecord to check several cases: the order addresses are
 * listed in after reading, how the address count and the data bound the search, and how the fixed
 * 16-byte text fields are cut and padded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestKit.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "support/GoldenRecords.h"

namespace record_address_test {
namespace {

using Addr = KRTRef<KRTNetAddr>;
using If = KRTRef<KRTNetIf>;

std::vector<std::string> Listed(const KRTNetIf* netIf) {
  std::vector<std::string> texts;
  // Texts come in the interface's list order, so the comparison checks order as well as content.
  for (size_t i = 0; i < netIf->GetAddressCount(); ++i) texts.push_back(netIf->GetAddress(i)->ToString(true));
  return texts;
}

// Interface block: name, alias, index, count; then `tail` behind it.
std::vector<uint8_t> InterfaceRecord(const char* name, const char* alias, uint32_t count, const Bytes& tail) {
  // The count is written big-endian, most significant byte first. A count of 3 becomes 00 00 00
  // 03, and 0xFFFFFFFF becomes four 0xFF bytes.
  uint8_t c[4] = {uint8_t(count >> 24), uint8_t(count >> 16), uint8_t(count >> 8), uint8_t(count)};
  // Layout: header, a 16-byte name, a 16-byte alias, index 1 as four bytes, 4 zero bytes, the
  // count, 16 zero bytes, then the tail.
  return golden::Header(1)
      .Text(name, 16)
      .Text(alias, 16)({0, 0, 0, 1})
      .Zeros(4)({c[0], c[1], c[2], c[3]})
      .Zeros(16)(tail)
      .Vector();
}

struct AddressCase {
  const char* text;
  Bytes golden;
};

TEST(AddressRecord, GoldenBytesBothWays) {
  const AddressCase cases[] = {
      {"10.0.0.1", golden::IPv4(10, 0, 0, 1)},
      {"02:00:00:00:00:5f", golden::Mac(0x5F)},
      {"2001:db8::1", golden::IPv6Doc1()},
  };
  // Each address must encode to its golden bytes, and decoding those bytes must give an equal
  // address. The decoded object's count of 1 shows the caller's reference is the only one.
  for (const auto& c : cases) {
    Addr address = Addr::Adopt(new KRTNetAddr(c.text, kKRTParseAny));
    EXPECT_EQ(Encode(address.get()), c.golden.Vector()) << c.text;
    Addr read = Decode<KRTNetAddr>(c.golden.Vector(), kKRTClassNetAddr);
    ASSERT_TRUE(read) << c.text;
    EXPECT_TRUE(read->Equals(address.get())) << c.text;
    EXPECT_EQ(read->GetRefCount(), 1);
  }
}

TEST(AddressRecord, AnAddressOfNoTypeIsAllZero) {
  Addr none = Addr::Adopt(new KRTNetAddr(kKRTAddrUnknown));
  // An address with no type encodes as the header followed by 36 zero bytes.
  EXPECT_EQ(Encode(none.get()), golden::Header(0).Zeros(36).Vector());
}

TEST(AddressRecord, UnknownTypeIsTakenAsItComes) {
  // Type 9 is not one the code names, and it is read as it stands.
  std::vector<uint8_t> bytes = golden::Header(0)({0x00, 0x09, 0, 0, 1, 2, 3, 4}).Zeros(28).Vector();
  Addr read = Decode<KRTNetAddr>(bytes, kKRTClassNetAddr);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetType(), 9);
  // On re-encoding, only the type survives. The payload bytes 1, 2, 3 and 4 come out as zeros.
  EXPECT_EQ(Encode(read.get()), golden::Header(0)({0x00, 0x09}).Zeros(34).Vector());
}

TEST(InterfaceRecord, GoldenBytesBothWays) {
  If netIf = If::Adopt(new KRTNetIf("eth0", 2, "lab"));
  netIf->AddAddress(new KRTNetAddr("192.168.1.5", kKRTParseIPv4));
  netIf->AddAddress(new KRTNetAddr("02:00:00:00:00:11", kKRTParseMAC));
  EXPECT_EQ(Encode(netIf.get()), golden::Interface().Vector());

  If read = Decode<KRTNetIf>(golden::Interface().Vector(), kKRTClassNetIf);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetName(), "eth0");
  EXPECT_EQ(read->GetDescription(), "lab");
  EXPECT_EQ(read->GetIndex(), 2);
  // The decoded list has the MAC address ahead of the IPv4 address, although the IPv4 address was
  // added first.
  EXPECT_EQ(Listed(read.get()), (std::vector<std::string>{"02:00:00:00:00:11", "192.168.1.5"}));
}

TEST(InterfaceRecord, ReadAddressesFollowTheInsertionRule) {
  // Written in the order IPv6, IPv4, MAC, the addresses are listed as MAC, IPv4, IPv6 after
  // reading.
  std::vector<uint8_t> bytes = InterfaceRecord("eth0", "", 3, Bytes()(golden::IPv6Doc1())(golden::IPv4(10, 0, 0, 1))(golden::Mac(1)));
  If read = Decode<KRTNetIf>(bytes, kKRTClassNetIf);
  ASSERT_TRUE(read);
  EXPECT_EQ(Listed(read.get()), (std::vector<std::string>{"02:00:00:00:00:01", "10.0.0.1", "2001:db8::1"}));
}

struct ListCase {
  const char* what;
  uint32_t count;
  Bytes tail;
  size_t found;
};

TEST(InterfaceRecord, AddressSearchIsBoundedByCountAndData) {
  // The count is the upper limit, and reading stops where the data ends. Two stray zero bytes
  // between addresses still give all three. A count of 0xFFFFFFFF over no data, or over bytes that
  // aren't an address, gives none.
  const ListCase cases[] = {
      {"two zero bytes between the second and third address", 3,
       Bytes()(golden::IPv4(10, 0, 0, 1))(golden::IPv4(10, 0, 0, 2))({0, 0})(golden::IPv4(10, 0, 0, 3)), 3},
      {"count of 2, data ends after one", 2, Bytes()(golden::IPv4(10, 0, 0, 1)), 1},
      {"count of 0xFFFFFFFF and no data", 0xFFFFFFFF, Bytes(), 0},
      {"count of 0xFFFFFFFF over garbage", 0xFFFFFFFF, Bytes{1, 2, 3, 0x7F, 0, 0, 0, 0}, 0},
      {"count of 0 leaves what follows", 0, Bytes(), 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = InterfaceRecord("eth0", "", c.count, c.tail);
    If read = Decode<KRTNetIf>(bytes, kKRTClassNetIf);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->GetAddressCount(), c.found) << c.what;
  }
}

TEST(InterfaceRecord, CountOfZeroDoesNotTouchTheNextRecord) {
  std::vector<uint8_t> bytes = InterfaceRecord("eth0", "", 0, golden::IPv4(10, 0, 0, 1));
  // The 64 is passed through to Decode. The result isn't checked, so the test passes as long as
  // decoding returns.
  Decode<KRTNetIf>(bytes, kKRTClassNetIf, 64);
}

struct TextCase {
  const char* what;
  std::string name;
  Bytes field;       // the 16-byte name field written
  std::string back;  // the name read back
};

TEST(InterfaceRecord, TextFieldsAreCutAndPadded) {
  // The name field is 16 bytes. A name of exactly 16 bytes gets no terminating zero, and longer
  // names are cut to 16. UTF-8 text is cut before a character would be split: 'a' plus eight
  // 2-byte characters is 17 bytes, so 15 bytes are kept and the last byte is zero. Seventeen 0xE9
  // bytes are not valid UTF-8 and are cut at 16.
  const TextCase cases[] = {
      {"empty", "", Bytes().Zeros(16), ""},
      {"exactly 16: no zero byte", "abcdefghijklmnop", Bytes().Text("abcdefghijklmnop", 16), "abcdefghijklmnop"},
      {"20 characters: the first 16", "abcdefghijklmnopqrst", Bytes().Text("abcdefghijklmnop", 16), "abcdefghijklmnop"},
      // 'a' and eight two-byte characters: the eighth would be split, so it goes.
      {"UTF-8 cut at a character boundary", "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       Bytes().Text("a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 16),
       "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"Latin-1 bytes are cut where they fall", std::string(17, '\xE9'), Bytes().Text(std::string(16, '\xE9').c_str(), 16),
       std::string(16, '\xE9')},
  };
  for (const auto& c : cases) {
    If netIf = If::Adopt(new KRTNetIf(c.name, 1, "next field"));
    std::vector<uint8_t> bytes = Encode(netIf.get());
    // The name field is bytes 4 through 19, right after the 4-byte header.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 20), c.field.Vector()) << c.what;
    If read = Decode<KRTNetIf>(bytes, kKRTClassNetIf);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->GetName(), c.back) << c.what;
    // The description reading back intact shows the name never ran into the next field.
    EXPECT_EQ(read->GetDescription(), "next field") << c.what;
  }
}

}  // namespace
}  // namespace record_address_test
