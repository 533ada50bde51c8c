// The NTP keys as text: one line per key, the hex conversions, and the keys
// box read back into the key table.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/NtpKeyText.h"

namespace {

std::string KeyText(const NtpSymmetricKey& key) {
  return std::string(reinterpret_cast<const char*>(key.key), strnlen(reinterpret_cast<const char*>(key.key), 40));
}

NtpSymmetricKey HexKey(uint32_t id, uint8_t type, std::initializer_list<uint8_t> bytes) {
  NtpSymmetricKey key{};
  key.keyId = id;
  key.keyType = type;
  size_t i = 0;
  for (uint8_t b : bytes) key.key[i++] = b;
  return key;
}

}  // namespace

TEST(NtpKeyText, HexConversionsKeepTheirResults) {
  EXPECT_EQ(BytesToHexString(nullptr, 0), "");
  const uint8_t bytes[] = {0x00, 0xFF, 0x0A};
  EXPECT_EQ(BytesToHexString(bytes, 3), "00ff0a");

  struct Case {
    const char* text;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {"abc", {0xAB, 0x0C, 0x00, 0x00}},  // a lone digit at the end, then zeros
      {"1g", {0x01, 0x00, 0x00, 0x00}},   // one digit before another character
      {"g1", {0x00, 0x00, 0x00, 0x00}},   // no digit first: 0, and the pair is gone
      {"FFfe", {0xFF, 0xFE, 0x00, 0x00}},       {"", {0x00, 0x00, 0x00, 0x00}},
      {" 1020304", {0x00, 0x02, 0x03, 0x04}},    // no blank is skipped: " 1" reads 0
      {"0102030405", {0x01, 0x02, 0x03, 0x04}},  // past the count: not read
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(4, 0x55);
    HexStringToBytes(c.text, out.data(), out.size());
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(NtpKeyText, KeyLinesThatRead) {
  NtpSymmetricKey key{};
  ASSERT_TRUE(ParseNtpKeyLine(key, "1 MD5 abc"));
  EXPECT_EQ(key.keyId, 1u);
  EXPECT_EQ(key.keyType, 0);
  EXPECT_EQ(KeyText(key), "abc");
  EXPECT_EQ(key.key[3], 0);
  EXPECT_EQ(FormatNtpKeyLine(key), "1 MD5 abc");

  ASSERT_TRUE(ParseNtpKeyLine(key, "7 SHA1 0a0b"));
  EXPECT_EQ(key.keyType, 1);
  EXPECT_EQ(key.key[0], 0x0A);
  EXPECT_EQ(key.key[1], 0x0B);
  EXPECT_EQ(key.key[2], 0);
  EXPECT_EQ(FormatNtpKeyLine(key), "7 SHA1 0a0b");

  // Blanks first, runs of blanks and tabs between, a word after the key.
  ASSERT_TRUE(ParseNtpKeyLine(key, "   4 \t AES128CMAC    ff01ee trailing words"));
  EXPECT_EQ(key.keyId, 4u);
  EXPECT_EQ(key.keyType, 2);
  EXPECT_EQ(key.key[0], 0xFF);
  EXPECT_EQ(key.key[1], 0x01);
  EXPECT_EQ(key.key[2], 0xEE);
  EXPECT_EQ(key.key[3], 0);

  const std::string forty(40, 'k');
  ASSERT_TRUE(ParseNtpKeyLine(key, "4294967295 MD5 " + forty));
  EXPECT_EQ(key.keyId, 4294967295u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.key), 40), forty);
  EXPECT_EQ(FormatNtpKeyLine(key), "4294967295 MD5 " + forty);

  const std::string fortyHex(40, 'e');
  ASSERT_TRUE(ParseNtpKeyLine(key, "2 SHA1 " + fortyHex));
  EXPECT_EQ(key.key[19], 0xEE);
  EXPECT_EQ(key.key[20], 0);
}

TEST(NtpKeyText, KeyLinesThatAreRefused) {
  const char* const refused[] = {
      "3 sha1 0a0b",         // the type word is exact, case included
      "3 MD5",               // two fields
      "",                    //
      "0 MD5 abc",           // id 0 would end the table
      "-1 MD5 abc",          // no sign
      "+1 MD5 abc",          //
      "4294967296 MD5 abc",  // above 32 bits
      "1x MD5 abc",          // the id read whole
      "1 MD5X abc",          //
      "1 DES abc",           //
      "1 AES128CMACX 00",    //
      "1 SHA1 0a0",          // an odd count of digits
      "1 SHA1 0g",           // not a hex digit
      "1 AES128CMAC xyz1",   //
  };
  for (const char* line : refused) {
    NtpSymmetricKey key = HexKey(9, 1, {0x99});
    EXPECT_FALSE(ParseNtpKeyLine(key, line)) << line;
    EXPECT_EQ(key.keyId, 9u) << "left as it was: " << line;
    EXPECT_EQ(key.key[0], 0x99);
  }
  NtpSymmetricKey key{};
  EXPECT_FALSE(ParseNtpKeyLine(key, "1 MD5 " + std::string(41, 'k')));
  EXPECT_FALSE(ParseNtpKeyLine(key, "1 SHA1 " + std::string(42, 'a')));
}

TEST(NtpKeyText, HexKeysWithZeroBytesReadBack) {
  const NtpSymmetricKey keys[] = {
      HexKey(5, 1, {0x12, 0x00, 0x34}),  // a zero byte inside
      HexKey(6, 2, {0x00, 0x00, 0x01}),  // zeros first
      HexKey(7, 1, {}),                  // all zero: written as one zero byte
  };
  for (const NtpSymmetricKey& key : keys) {
    const std::string line = FormatNtpKeyLine(key);
    NtpSymmetricKey read{};
    ASSERT_TRUE(ParseNtpKeyLine(read, line)) << line;
    EXPECT_EQ(std::memcmp(&read, &key, sizeof key), 0) << line;
  }
  EXPECT_EQ(FormatNtpKeyLine(keys[0]), "5 SHA1 120034");
  EXPECT_EQ(FormatNtpKeyLine(keys[2]), "7 SHA1 00");
  EXPECT_EQ(FormatNtpKeyLine(HexKey(8, 3, {0x01})), "");
}

TEST(NtpKeyText, KeysBoxAsThePageShowsIt) {
  EXPECT_EQ(std::string(kNtpKeyCommentBlock).size(), 225u);
  NtpKeyTable keys{};
  keys[0] = HexKey(1, 0, {'a', 'b'});
  keys[1] = HexKey(0, 1, {0x01});  // an empty entry ends the list
  keys[2] = HexKey(3, 1, {0x02});
  EXPECT_EQ(FormatNtpKeyText(keys, true), std::string(kNtpKeyCommentBlock) + "1 MD5 ab\n");
  EXPECT_EQ(FormatNtpKeyText(keys, false), kNtpKeyCommentBlock);
  keys[1] = HexKey(2, 7, {0x01});  // so does one of another type
  EXPECT_EQ(FormatNtpKeyText(keys, true), std::string(kNtpKeyCommentBlock) + "1 MD5 ab\n");

  // The box as written reads back to the keys shown.
  keys[1] = HexKey(2, 2, {0x01, 0x00, 0x02});
  const NtpKeyTextResult read = ReadNtpKeyText(FormatNtpKeyText(keys, true));
  ASSERT_EQ(read.status, NtpKeyTextStatus::kRead);
  EXPECT_EQ(read.count, 3u);
  EXPECT_EQ(std::memcmp(read.keys.data(), keys.data(), 3 * sizeof(NtpSymmetricKey)), 0);
}

TEST(NtpKeyText, KeysBoxReadLineByLine) {
  struct Case {
    const char* name;
    std::string text;
    NtpKeyTextStatus status;
    size_t count;
    std::string badLine;
  };
  const std::string five = "1 MD5 a\n2 MD5 b\n3 MD5 c\n4 MD5 d\n5 MD5 e\n";
  const Case cases[] = {
      {"empty", "", NtpKeyTextStatus::kNoKey, 0, ""},
      {"comments only", kNtpKeyCommentBlock, NtpKeyTextStatus::kNoKey, 0, ""},
      {"comments and blank lines anywhere", "\n# a\n1 MD5 a\n\n\n# b\n2 SHA1 0102\n#\n", NtpKeyTextStatus::kRead, 2,
       ""},
      {"no line break at the end", "# c\n1 MD5 a", NtpKeyTextStatus::kRead, 1, ""},
      {"five keys", five, NtpKeyTextStatus::kRead, 5, ""},
      {"five keys and blank lines", five + "\n\n", NtpKeyTextStatus::kRead, 5, ""},
      {"a sixth key", five + "6 MD5 f\n", NtpKeyTextStatus::kTooManyKeys, 5, ""},
      {"a comment after the fifth", five + "# done\n", NtpKeyTextStatus::kTooManyKeys, 5, ""},
      {"text after the fifth", five + "x", NtpKeyTextStatus::kTooManyKeys, 5, ""},
      {"a bad line", "1 MD5 a\n2 MD5\n3 MD5 c\n", NtpKeyTextStatus::kBadLine, 1, "2 MD5"},
      {"an indented comment is a line", "  # no comment\n", NtpKeyTextStatus::kBadLine, 0, "  # no comment"},
      {"a line of blanks", "1 MD5 a\n  \n", NtpKeyTextStatus::kBadLine, 1, "  "},
  };
  for (const Case& c : cases) {
    const NtpKeyTextResult read = ReadNtpKeyText(c.text);
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_EQ(read.count, c.count) << c.name;
    EXPECT_EQ(read.badLine, c.badLine) << c.name;
  }
  const NtpKeyTextResult read = ReadNtpKeyText("# c\n1 MD5 a\n2 SHA1 0102\n");
  EXPECT_EQ(read.keys[0].keyId, 1u);
  EXPECT_EQ(read.keys[1].keyType, 1);
  EXPECT_EQ(read.keys[1].key[1], 0x02);
  EXPECT_EQ(read.keys[2].keyId, 0u);  // the rest of the table stays zero
}
