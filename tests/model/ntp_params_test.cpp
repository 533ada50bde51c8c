/*
 * Checks the NTP parameter and server models: defaults, the value constructor, copying and Assign,
 * the symmetric key table, the request interval derived from the poll settings, and the reference
 * id chosen by type and clock. The field-list macros expand into one getter per field, so Fields
 * returns every plain field as int64 in declaration order, and a newly listed field is compared
 * without editing the tests. Key tables are compared byte for byte. Two text helpers are checked
 * as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "model/KRTNTPParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTRef.h"
#include "model/NTPTextForms.h"

namespace ntp_params_test {
namespace {

using Params = KRTRef<KRTNTPParams>;

// Every plain field of the field lists, so a field left out of a copy shows.
#define KRT_TEST_FIELD(type, name, Name, init) int64_t(p->Get##Name()),
// The order is version, poll fields, request fields, then key id. The expected vectors index into
// it, so index 5 is the fast-sync phase.
std::vector<int64_t> Fields(const KRTNTPParams* p) {
  return {p->GetVersion(), KRT_NTP_POLL_FIELDS(KRT_TEST_FIELD) KRT_NTP_REQUEST_FIELDS(KRT_TEST_FIELD)
                               p->GetSymmetricKeyId()};
}
std::vector<int64_t> Fields(const KRTNTPServer* p) { return {KRT_NTPSERVER_FIELDS(KRT_TEST_FIELD)}; }
#undef KRT_TEST_FIELD

struct KeyTable {
  NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {};
  // memcmp covers every byte of every entry, so a difference anywhere in a key shows.
  bool operator==(const KeyTable& other) const { return std::memcmp(keys, other.keys, sizeof keys) == 0; }
};

KeyTable KeysOf(const KRTNTPParams* p) {
  KeyTable table;
  p->GetSymmetricKeys(table.keys);
  return table;
}

// Entry 4 also sets a byte deep in its key, index 39, so a copy that stops short fails the
// comparison.
KeyTable SampleKeys() {
  KeyTable table;
  table.keys[0] = {7, 0, 0, {'s', 'e', 'c', 'r', 'e', 't'}};
  table.keys[4] = {0xFFFFFFFFu, 2, 0, {0xDE, 0xAD}};
  table.keys[4].key[39] = 0xBE;
  return table;
}

// A configured object far from the defaults, in its fast-sync phase.
Params MakeSample(const KRTNetAddr* server) {
  KeyTable keys = SampleKeys();
  // Arguments follow Fields order, except that the phase is set afterwards, the server address
  // comes after the ninth value, and the key table comes before the key id.
  Params p = Params::Adopt(new KRTNTPParams(3, 2, 1, 10, 500, 250, 64, 30, 75, server, -6, 123456, 654321, 0, 19,
                                            0x4C4F4341, 1, 50000, true, keys.keys, 7));
  p->SetFastSyncPhase(true);
  return p;
}

TEST(NTPParams, Defaults) {
  auto params = Params::Adopt(new KRTNTPParams);
  auto server = KRTRef<KRTNTPServer>::Adopt(new KRTNTPServer);
  EXPECT_EQ(params->GetClassId(), kKRTClassNTPParams);
  EXPECT_EQ(server->GetClassId(), kKRTClassNTPServer);
  struct {
    const char* what;
    std::vector<int64_t> fields, expected;
  } cases[] = {
      {"params", Fields(params.get()),
       {4, 12, 2, 4, 1000, 0, 100, 15, 50, 90, -20, 1000, 10000, 3, 5, 0, 0, 1024, 0, 0}},
      {"server", Fields(server.get()), {0, 4, 16, 0, 0, 0, 0, 123}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fields, c.expected) << c.what;
  // Both defaults hold an IPv4 zero address, not an unknown one.
  for (const KRTNetAddr* address : {params->GetServerAddress(), server->GetAddress()}) {
    EXPECT_EQ(address->GetType(), kKRTAddrIPv4);
    EXPECT_TRUE(address->IsZero());
  }
  EXPECT_EQ(KeysOf(params.get()), KeyTable{});
  EXPECT_EQ(params->GetRequestIntervalUs(), 16000000u);
  EXPECT_EQ(params->GetReferenceId(), 0u);
}

TEST(NTPParams, ValueConstructorCopiesAddressAndKeys) {
  auto server = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("192.0.2.7", kKRTParseIPv4));
  Params p = MakeSample(server.get());
  EXPECT_EQ(Fields(p.get()),
            (std::vector<int64_t>{3, 2, 1, 10, 500, 1, 250, 64, 30, 75, -6, 123456, 654321, 0, 19, 0x4C4F4341, 1,
                                  50000, 1, 7}));
  EXPECT_NE(p->GetServerAddress(), server.get());
  EXPECT_EQ(p->GetServerAddress()->ToString(), "192.0.2.7");
  EXPECT_EQ(KeysOf(p.get()), SampleKeys());

  Params bare = Params::Adopt(new KRTNTPParams(4, 12, 2, 4, 1000, 100, 15, 50, 90, nullptr, -20, 1000, 10000, 3, 5,
                                               0, 0, 1024, false, nullptr, 0));
  EXPECT_EQ(bare->GetServerAddress()->ToString(), "0.0.0.0");
  EXPECT_EQ(KeysOf(bare.get()), KeyTable{});
  EXPECT_FALSE(bare->GetFastSyncPhase());
}

TEST(NTPParams, CopyAndAssignClearTheFastSyncPhase) {
  auto server = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("2001:db8::1", kKRTParseIPv6));
  Params source = MakeSample(server.get());
  std::vector<int64_t> expected = Fields(source.get());
  expected[5] = 0;  // fastSyncPhase

  // Every field is copied except the phase, which starts cleared. The copy also gets its own
  // address object.
  Params copy = Params::Adopt(new KRTNTPParams(*source));
  EXPECT_EQ(Fields(copy.get()), expected);
  EXPECT_EQ(KeysOf(copy.get()), SampleKeys());
  EXPECT_NE(copy->GetServerAddress(), source->GetServerAddress());  // its own address
  copy->GetServerAddress()->Parse("10.0.0.1", kKRTParseIPv4);
  EXPECT_EQ(source->GetServerAddress()->ToString(), "2001:db8::1");

  Params dest = Params::Adopt(new KRTNTPParams);
  KRTNetAddr* ownAddress = dest->GetServerAddress();
  dest->Assign(*source);
  EXPECT_EQ(Fields(dest.get()), expected);
  EXPECT_EQ(KeysOf(dest.get()), SampleKeys());
  // Assign writes into the address the destination already owns, so pointers taken earlier stay
  // valid.
  EXPECT_EQ(dest->GetServerAddress(), ownAddress);  // assigned into, not replaced
  EXPECT_EQ(ownAddress->ToString(), "2001:db8::1");

  std::vector<int64_t> before = Fields(source.get());
  source->Assign(*source);  // unchanged, phase included, no deadlock
  EXPECT_EQ(Fields(source.get()), before);
  EXPECT_EQ(source->GetServerAddress()->ToString(), "2001:db8::1");
}

TEST(NTPParams, SymmetricKeyTableSetAndClear) {
  Params p = Params::Adopt(new KRTNTPParams);
  KeyTable keys = SampleKeys();
  p->SetSymmetricKeys(keys.keys);
  keys.keys[0].keyId = 8;  // the object holds its own copy
  EXPECT_EQ(KeysOf(p.get()), SampleKeys());
  p->SetSymmetricKeys(nullptr);
  EXPECT_EQ(KeysOf(p.get()), KeyTable{});
  p->GetSymmetricKeys(nullptr);  // nowhere to copy to: nothing happens
}

TEST(NTPParams, RequestInterval) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  // Mode 0 uses the custom interval in ms. Mode 1 uses the short fast-sync interval inside the
  // phase and its default interval in seconds after it. Mode 2 uses 2^exponent seconds, and other
  // modes give 0. The result saturates: 2^44 × 10^6 fits in 64 bits, but 2^45 × 10^6 does not and
  // gives the maximum, as do all larger exponents.
  struct {
    int32_t mode;
    uint8_t exponent;
    bool phase;
    uint64_t expected;
  } cases[] = {
      {0, 4, false, 1000u * 1000},  // custom: 1000 ms
      {1, 4, true, 100u * 1000},    // fast sync, in the phase: 100 ms
      {1, 4, false, 15u * 1000000}, // fast sync, after it: 15 s
      {2, 0, false, 1000000},
      {2, 3, false, 8000000},
      {2, 10, false, 1024000000},
      {2, 12, false, 4096000000},  // the last that fits 32 bits
      {2, 13, false, 8192000000},
      {2, 44, false, 17592186044416000000u},  // the last that fits 64 bits
      {2, 45, false, kMax},
      {2, 63, false, kMax},
      {2, 64, false, kMax},
      {2, 255, false, kMax},
      {3, 4, false, 0},
      {-1, 4, false, 0},
  };
  Params p = Params::Adopt(new KRTNTPParams);
  // One object is reused, so each row sets all three inputs.
  for (const auto& c : cases) {
    p->SetPollMode(c.mode);
    p->SetPollExponent(c.exponent);
    p->SetFastSyncPhase(c.phase);
    EXPECT_EQ(p->GetRequestIntervalUs(), c.expected) << c.mode << " " << int(c.exponent);
  }
  // The largest settings of the other modes fit without wrapping, too.
  p->SetPollMode(0);
  p->SetCustomIntervalMs(65535);
  EXPECT_EQ(p->GetRequestIntervalUs(), uint64_t(65535) * 1000);
  p->SetPollMode(1);
  p->SetFastSyncDefaultIntervalSecs(65535);
  EXPECT_EQ(p->GetRequestIntervalUs(), uint64_t(65535) * 1000000);  // past 32 bits
}

TEST(NTPParams, ReferenceId) {
  // Type 0 maps clocks 0 to 18 to fixed ids, clock 19 returns the stored value, and out-of-range
  // clocks share one fallback id. Types 1 and 2 return the stored value, and higher types return
  // zero.
  struct {
    int32_t type, clock;
    uint32_t expected;
  } cases[] = {
      {0, 0, 0x41435453},   // "ACTS"
      {0, 5, 0x47505300},   // "GPS" and a zero byte
      {0, 18, 0x57575648},  // "WWVH"
      {0, 19, 0xC0000201},  // custom: the stored value
      {0, 25, 0x554E4B4E},  // "UNKN"
      {0, -1, 0x554E4B4E},
      {1, 5, 0xC0000201},
      {2, 5, 0xC0000201},
      {3, 5, 0},
      {7, 5, 0},
  };
  Params p = Params::Adopt(new KRTNTPParams);
  p->SetRefId(0xC0000201);
  for (const auto& c : cases) {
    p->SetRefIdType(c.type);
    p->SetRefIdClock(c.clock);
    EXPECT_EQ(p->GetReferenceId(), c.expected) << c.type << " " << c.clock;
  }
}

TEST(NTPTextForms, Precision) {
  const char* expected[] = {"1s",      "500ms",   "250ms",   "125ms", "62.5ms", "31.25ms", "15.625ms",
                            "7.813ms", "3.906ms", "1.953ms", "977us", "488us",  "244us",   "122us",
                            "61us",    "31us",    "15us",    "8us",   "4us",    "2us",     "1us"};
  // Precision n means 2^n seconds. It is shown in ms with up to three decimals down to -9, and in
  // rounded whole microseconds from -10, so 976.5625 us prints as 977us.
  for (int32_t i = 0; i <= 20; ++i) EXPECT_STREQ(NTPPrecisionToString(-i), expected[i]) << -i;
  for (int32_t invalid : {1, -21, 127, -128}) EXPECT_STREQ(NTPPrecisionToString(invalid), "Invalid") << invalid;
}

TEST(NTPTextForms, ClockNamesAndReadBigEndian32) {
  EXPECT_STREQ(NTPReferenceClockName(0), "ACTS");
  EXPECT_STREQ(NTPReferenceClockName(18), "WWVH");
  EXPECT_STREQ(NTPReferenceClockName(19), "UNKN");
  EXPECT_STREQ(NTPReferenceClockName(-1), "UNKN");
  struct {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"AB", 0x41420000},  {"ABCD", 0x41424344}, {"ABCDE", 0x41424344}, {"", 0},
      {nullptr, 0},        {"\xff\x80", 0xFF800000}, {"A\0CD", 0x41000000},
  };
  // Up to four leading chars are packed first-byte-high and padded with zeros. Reading stops at a
  // terminator, null gives 0, and bytes are read as unsigned.
  for (const auto& c : cases) EXPECT_EQ(ReadBigEndian32(c.text), c.expected) << (c.text ? c.text : "null");
}

TEST(NTPServer, FieldsAndOwnAddress) {
  auto server = KRTRef<KRTNTPServer>::Adopt(new KRTNTPServer);
  server->SetLeapIndicator(3);
  server->SetPrecision(-128);
  server->SetRootDelay(0xFFFFFFFFu);
  server->SetRefId(0x47505300);
  server->SetPort(65535);
  server->GetAddress()->Parse("192.0.2.1", kKRTParseIPv4);
  // The fields read back in Fields order, each at the edge of its range.
  EXPECT_EQ(Fields(server.get()), (std::vector<int64_t>{3, 4, 16, -128, 0xFFFFFFFFll, 0, 0x47505300, 65535}));
  EXPECT_EQ(server->GetAddress()->ToString(), "192.0.2.1");
}

}  // namespace
}  // namespace ntp_params_test
