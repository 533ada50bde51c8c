#include <gtest/gtest.h>

#include <string>

#include "editor/PtpKeyFile.h"

namespace {

const std::string kKey1 = std::string(62, '0') + "01";
const std::string kKey2 = "ABCDEF" + std::string(58, '9');
const std::string kKey3 = std::string(64, 'e');
const std::string kKey4 = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";

}  // namespace

TEST(PtpKeyFile, GoldenTexts) {
  struct Row {
    const char* name;
    std::string ssp;
    std::array<std::string, 4> ids;
    std::string expected;
  };
  const Row rows[] = {
      {"plain",
       "0",
       {"1", "2", "3", "4"},
       "0; 1; 0000000000000000000000000000000000000000000000000000000000000001\n"
       "0; 2; abcdef9999999999999999999999999999999999999999999999999999999999\n"
       "0; 3; eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
       "0; 4; 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
      {"empty SSP and ID, leading zeros kept",
       "",
       {"", "007", "3", "4294967295"},
       "; ; 0000000000000000000000000000000000000000000000000000000000000001\n"
       "; 007; abcdef9999999999999999999999999999999999999999999999999999999999\n"
       "; 3; eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
       "; 4294967295; 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
      {"pasted separators and lines",
       "25\n5",
       {"1; 9", "2\r\n", " 3", "4"},
       "255; 19; 0000000000000000000000000000000000000000000000000000000000000001\n"
       "255; 2; abcdef9999999999999999999999999999999999999999999999999999999999\n"
       "255; 3; eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee\n"
       "255; 4; 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PtpKeyFileText file = FormatPtpKeyFile(row.ssp, row.ids, {kKey1, kKey2, kKey3, kKey4});
    EXPECT_FALSE(file.refusal);
    EXPECT_EQ(file.text, row.expected);
  }
}

TEST(PtpKeyFile, KeysTheDialogWouldRefuseGiveNoText) {
  const PtpKeyFileText file = FormatPtpKeyFile("0", {"1", "2", "3", "4"}, {kKey1, kKey2, "abc", ""});
  ASSERT_TRUE(file.refusal);
  EXPECT_EQ(file.refusal->kind, PageRefusal::Kind::InvalidValue);
  EXPECT_EQ(file.refusal->label, "Key #3:");
  EXPECT_EQ(file.refusal->value, "abc");
  EXPECT_TRUE(file.text.empty());
}
