// What the NTP page shows of a group (values, proposals, selections) and
// which rows its choices show; the page read back saves the same parameters.
#include <gtest/gtest.h>

#include "editor/FormFixtures.h"
#include "editor/FormReading.h"
#include "editor/NtpPageValues.h"
#include "editor/UnitGroupFormCheck.h"
#include "editor/UnitGroupFormSave.h"
#include "model/KRTNTPParams.h"
#include "model/RecordCodec.h"

namespace {

// Serializes into a buffer of kRecordLimit bytes, expects result 0, and cuts the buffer to the
// bytes written, so two records compare byte for byte.
std::vector<uint8_t> Record(const KRTDefClass* object) {
  std::vector<uint8_t> bytes(kRecordLimit);
  uint32_t position = 0;
  EXPECT_EQ(SerializeObject(bytes.data(), uint32_t(bytes.size()), position, object), 0);
  bytes.resize(position);
  return bytes;
}

// Only the first key byte is set; an id of 0 makes the entry empty and ends the list shown.
NtpSymmetricKey Key(uint32_t id, uint8_t type, uint8_t first) {
  NtpSymmetricKey key{};
  key.keyId = id;
  key.keyType = type;
  key.key[0] = first;
  return key;
}

}  // namespace

TEST(NtpPage, ANewGroupShowsTheProposals) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  const NtpForm page = NtpPageOfGroup(*group);
  EXPECT_EQ(page.stratum, 11);  // stratum 12
  // The precision selection is the precision negated: precision -20 gives 20, and -2 gives 2 in
  // the cases below.
  EXPECT_EQ(page.precision, 20);
  EXPECT_EQ(page.refIdType, 3);
  EXPECT_EQ(page.refIdText, "KRT");
  EXPECT_EQ(page.refIdIPv4, "172.26.0.1");
  EXPECT_EQ(page.refIdHex, "C0DE");
  EXPECT_EQ(page.sourcePort, 0);
  EXPECT_EQ(page.customPort, "1024");
  EXPECT_FALSE(page.authentication);
  EXPECT_EQ(page.keys, kNtpKeyCommentBlock);
  // With authentication off the key ID shows "0" and the box shows only the comment block.
  EXPECT_EQ(page.keyId, "0");
  EXPECT_FALSE(page.clientSimulation);
  EXPECT_EQ(page.serverIPv4, "172.26.0.1");
  EXPECT_EQ(page.serverIPv6, "2000::1");
  EXPECT_EQ(page.polling, 3);  // exponent 4
  // Custom interval and custom port hold proposals even though their rows are hidden.
  EXPECT_EQ(page.customInterval, "1000");
}

TEST(NtpPage, StoredValues) {
  KRTRef<KRTUnitGroup> group = NewGroup(1);
  KRTNTPParams& ntp = *group->GetNTPParams();
  ntp.SetRefIdType(0);
  ntp.SetRefIdClock(19);
  // The reference id's highest byte is the first character: 0x41424344 shows "ABCD".
  ntp.SetRefId(0x41424344);
  EXPECT_EQ(NtpPageOfGroup(*group).refIdText, "ABCD");
  ntp.SetRefId(0x41420043);  // ends at the first zero byte
  EXPECT_EQ(NtpPageOfGroup(*group).refIdText, "AB");
  ntp.SetRefIdClock(5);
  // With clock 5 the text input shows the "KRT" proposal, not the stored id.
  EXPECT_EQ(NtpPageOfGroup(*group).refIdText, "KRT");
  ntp.SetRefIdType(2);
  ntp.SetRefId(0x1A2B);
  // Hex is upper case with no padding: 0x1A2B gives "1A2B" and 0x12345 gives five digits, "12345".
  EXPECT_EQ(NtpPageOfGroup(*group).refIdHex, "1A2B");
  ntp.SetRefId(0x12345);
  EXPECT_EQ(NtpPageOfGroup(*group).refIdHex, "12345");
  ntp.SetRefIdType(1);
  ntp.SetRefId(0x7F000001);
  EXPECT_EQ(NtpPageOfGroup(*group).refIdIPv4, "127.0.0.1");  // never "localhost"

  // A nonzero IPv4 server turns client simulation on, while the IPv6 field keeps its proposal.
  ntp.GetServerAddress()->SetIPv4(0x7F000001);
  NtpForm page = NtpPageOfGroup(*group);
  EXPECT_TRUE(page.clientSimulation);
  EXPECT_EQ(page.serverIPv4, "127.0.0.1");
  EXPECT_EQ(page.serverIPv6, "2000::1");
  group->SetNetworkProtocol(kKRTProtoIPv6);
  ntp.GetServerAddress()->SetIPv6(0, 1);
  page = NtpPageOfGroup(*group);
  EXPECT_EQ(page.serverIPv4, "172.26.0.1");
  EXPECT_EQ(page.serverIPv6, "::1");

  // Authentication off shows no key and key ID 0, whatever is stored.
  const NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {Key(1, 0, 'a'), Key(0, 0, 'b'), Key(3, 0, 'c')};
  ntp.SetSymmetricKeys(keys);
  ntp.SetSymmetricKeyId(3);
  page = NtpPageOfGroup(*group);
  EXPECT_EQ(page.keys, kNtpKeyCommentBlock);
  EXPECT_EQ(page.keyId, "0");
  ntp.SetAuthentication(true);
  page = NtpPageOfGroup(*group);
  EXPECT_EQ(page.keys, std::string(kNtpKeyCommentBlock) + "1 MD5 a\n");  // up to the empty entry
  EXPECT_EQ(page.keyId, "3");
  ntp.SetSymmetricKeyId(-1);
  // The stored key ID -1 is shown as an unsigned 32-bit value, 4294967295.
  EXPECT_EQ(NtpPageOfGroup(*group).keyId, "4294967295");
}

TEST(NtpPage, StoredValuesOutsideTheChoicesSelectNothing) {
  struct Case {
    int stratum, precision, type, clock, port, mode, exponent;
    NtpForm expected;
  };
  // Builds an NtpForm that has only the six selections set, so the loop compares just those
  // fields.
  auto selections = [](int stratum, int precision, int type, int clock, int port, int polling) {
    NtpForm f;
    f.stratum = stratum, f.precision = precision, f.refIdType = type, f.refIdClock = clock, f.sourcePort = port,
    f.polling = polling;
    return f;
  };
  // A value inside its choice range maps to an index (stratum 16 gives 15, precision -20 gives 20)
  // and anything outside gives -1. Polling mode 0 gives 0 and mode 1 gives 1. Mode 2 gives the
  // exponent minus one for exponents 3 to 10 (3 gives 2, 10 gives 9), but -1 for exponents 2 and
  // 11. Mode 3 gives -1.
  const Case cases[] = {
      {1, 0, 0, 0, 0, 0, 3, selections(0, 0, 0, 0, 0, 0)},
      {16, -20, 3, 19, 1, 1, 3, selections(15, 20, 3, 19, 1, 1)},
      {0, 1, 4, 20, 2, 2, 2, selections(-1, -1, -1, -1, -1, -1)},
      {17, -21, -1, -1, -1, 3, 3, selections(-1, -1, -1, -1, -1, -1)},
      {2, -2, 1, 2, 0, 2, 3, selections(1, 2, 1, 2, 0, 2)},
      {2, -2, 1, 2, 0, 2, 10, selections(1, 2, 1, 2, 0, 9)},
      {2, -2, 1, 2, 0, 2, 11, selections(1, 2, 1, 2, 0, -1)},
  };
  for (const Case& c : cases) {
    KRTRef<KRTUnitGroup> group = NewGroup(1);
    KRTNTPParams& ntp = *group->GetNTPParams();
    // The narrowing casts match the setters' parameter types; -1 is passed as is to the int
    // setters.
    ntp.SetStratum(uint8_t(c.stratum));
    ntp.SetPrecision(int8_t(c.precision));
    ntp.SetRefIdType(c.type);
    ntp.SetRefIdClock(c.clock);
    ntp.SetSourcePortType(c.port);
    ntp.SetPollMode(c.mode);
    ntp.SetPollExponent(uint8_t(c.exponent));
    const NtpForm page = NtpPageOfGroup(*group);
    EXPECT_EQ(page.stratum, c.expected.stratum) << c.stratum;
    EXPECT_EQ(page.precision, c.expected.precision) << c.precision;
    EXPECT_EQ(page.refIdType, c.expected.refIdType) << c.type;
    EXPECT_EQ(page.refIdClock, c.expected.refIdClock) << c.clock;
    EXPECT_EQ(page.sourcePort, c.expected.sourcePort) << c.port;
    EXPECT_EQ(page.polling, c.expected.polling) << c.mode << '/' << c.exponent;
  }
}

TEST(NtpPage, ThePageReadBackSavesTheSameParameters) {
  struct Case {
    const char* name;
    std::function<void(KRTNTPParams&)> setUp;
  };
  // The third key starts with byte 0x00, so a hex key beginning with a zero must still read back
  // exactly.
  const NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {Key(1, 0, 'a'), Key(7, 1, 0x12), Key(9, 2, 0x00)};
  const Case cases[] = {
      {"new", [](KRTNTPParams&) {}},
      {"custom clock", [](KRTNTPParams& p) { p.SetRefIdType(0), p.SetRefIdClock(19), p.SetRefId(0x4B525400); }},
      {"named clock", [](KRTNTPParams& p) { p.SetRefIdType(0), p.SetRefIdClock(7), p.SetRefId(0); }},
      {"IPv4 reference", [](KRTNTPParams& p) { p.SetRefIdType(1), p.SetRefId(0x7F000001); }},
      {"hash reference", [](KRTNTPParams& p) { p.SetRefIdType(2), p.SetRefId(0xFFFF); }},
      {"custom port", [](KRTNTPParams& p) { p.SetSourcePortType(1), p.SetCustomSourcePort(65535); }},
      {"keys",
       [&keys](KRTNTPParams& p) { p.SetAuthentication(true), p.SetSymmetricKeys(keys), p.SetSymmetricKeyId(9); }},
      {"client on localhost, fast sync",
       [](KRTNTPParams& p) { p.GetServerAddress()->SetIPv4(0x7F000001), p.SetPollMode(1); }},
      {"client, custom interval", [](KRTNTPParams& p) { p.GetServerAddress()->SetIPv4(0x0A000001), p.SetPollMode(0); }},
  };
  for (const Case& c : cases) {
    KRTRef<KRTUnitGroup> group = NewGroup(1);
    KRTNTPParams& ntp = *group->GetNTPParams();
    c.setUp(ntp);
    const std::vector<uint8_t> before = Record(&ntp);
    // ValidNtpForm supplies a passing rest of the form; only the NTP page is replaced by what the
    // group shows.
    UnitGroupForm form = ValidNtpForm();
    form.ntp = NtpPageOfGroup(*group);
    // The service ranges take in nearly every MAC and IPv4 address, so the address checks do not
    // refuse the stored values.
    ServiceSnapshot service;
    service.minMac = NetAddrValue::Of(ReadAddress("00:00:00:00:00:01", kKRTParseMAC).get());
    service.maxMac = NetAddrValue::Of(ReadAddress("FF:FF:FF:FF:FF:FE", kKRTParseMAC).get());
    service.minIPv4 = NetAddrValue::Of(ReadAddress("0.0.0.1", kKRTParseIPv4).get());
    service.maxIPv4 = NetAddrValue::Of(ReadAddress("255.255.255.254", kKRTParseIPv4).get());
    // Every question is answered No, so no answer rewrites the form before saving.
    const FormCheck check = ValidateUnitGroupForm(form, service, [](const FormQuestion&) { return false; });
    ASSERT_FALSE(check.failure) << c.name << ": " << check.failure->text << check.failure->label;
    // check.keys carries the key table read from the keys box into the save.
    SaveUnitGroupForm(form, check.keys, "x", *group);
    // The saved parameters must serialize to the same bytes as before, so any field the page loses
    // or alters shows up here.
    EXPECT_EQ(Record(&ntp), before) << c.name;
  }
}

TEST(NtpPage, RowsShownByTheChoices) {
  struct Case {
    int type, clock;
    bool clockShown, text, ipv4, hash;
  };
  // Type 0 always shows the clock row, and among the clocks tried only 19 adds the text row. Types
  // 1 and 2 show the IPv4 or hash row whatever the clock is. Types 3 and -1 show nothing.
  const Case cases[] = {
      {0, 5, true, false, false, false},    {0, 19, true, true, false, false},  {0, -1, true, false, false, false},
      {1, 19, false, false, true, false},   {2, 19, false, false, false, true}, {3, 19, false, false, false, false},
      {-1, 19, false, false, false, false},
  };
  for (const Case& c : cases) {
    const NtpReferenceRows rows = NtpReferenceVisibility(c.type, c.clock);
    EXPECT_EQ(rows.clock, c.clockShown) << c.type << '/' << c.clock;
    EXPECT_EQ(rows.text, c.text) << c.type << '/' << c.clock;
    EXPECT_EQ(rows.ipv4, c.ipv4) << c.type << '/' << c.clock;
    EXPECT_EQ(rows.hash, c.hash) << c.type << '/' << c.clock;
  }
  // Item 0 shows only the custom interval and item 1 only fast sync; items 2, 9 and -1 show
  // neither.
  EXPECT_TRUE(NtpPollingVisibility(0).custom);
  EXPECT_FALSE(NtpPollingVisibility(0).fastSync);
  EXPECT_TRUE(NtpPollingVisibility(1).fastSync);
  EXPECT_FALSE(NtpPollingVisibility(1).custom);
  for (int item : {2, 9, -1}) {
    EXPECT_FALSE(NtpPollingVisibility(item).custom);
    EXPECT_FALSE(NtpPollingVisibility(item).fastSync);
  }
}
