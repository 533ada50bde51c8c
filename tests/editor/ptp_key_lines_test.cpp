#include <gtest/gtest.h>

#include "editor/PtpKeyLines.h"

namespace {

const std::string kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

TEST(PtpKeyLines, LinesFilledEvenly) {
  const struct {
    int fieldWidth, digitWidth;
    size_t perLine;
  } cases[] = {
      {197, 7, 22},  // 26 fit: three lines of 22, 22 and 20
      {12 + 64 * 6, 6, 64},
      {12 + 63 * 6, 6, 32},  // one digit short of a line: two of 32
      {20, 7, 1},            // not even one digit: one per line
      {0, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyDigitsPerLine(c.fieldWidth, c.digitWidth), c.perLine) << c.fieldWidth << "/" << c.digitWidth;
}

TEST(PtpKeyLines, TheLinesAreNoPartOfTheKey) {
  const std::string shown = KeyLines(kKey, 22);
  EXPECT_EQ(shown, kKey.substr(0, 22) + "\n" + kKey.substr(22, 22) + "\n" + kKey.substr(44));
  EXPECT_EQ(KeyOfLines(shown), kKey);
  EXPECT_EQ(KeyOfLines("ab\r\ncd\n"), "abcd");
  EXPECT_EQ(KeyLines("", 22), "");
  EXPECT_EQ(KeyLines("abc", 3), "abc");  // no break after the last line
}

// Positions count characters of the filtered text (no breaks) and land
// among the digits where they were.
TEST(PtpKeyLines, CaretAndSelectionKeepTheirDigits) {
  const struct {
    const char* name;
    long insertion, from, to;
    long shownInsertion, shownFrom, shownTo;
  } cases[] = {
      {"start", 0, 0, 0, 0, 0, 0},
      {"inside the first line", 2, 2, 2, 2, 2, 2},
      {"after a line's last digit: that line's end", 3, 3, 3, 3, 3, 3},
      {"first digit of the second line", 4, 4, 4, 5, 5, 5},
      {"end", 7, 7, 7, 9, 9, 9},
      {"a selection over a break", 5, 2, 5, 6, 2, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextWithCaret field;
    field.text = L"abcdefg";
    field.insertion = c.insertion;
    field.from = c.from;
    field.to = c.to;
    const TextWithCaret shown = LayOutKeyLines(field, 3);
    EXPECT_EQ(shown.text, L"abc\ndef\ng");
    EXPECT_EQ(shown.insertion, c.shownInsertion);
    EXPECT_EQ(shown.from, c.shownFrom);
    EXPECT_EQ(shown.to, c.shownTo);
  }
}

}  // namespace
