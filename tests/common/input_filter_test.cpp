#include <gtest/gtest.h>

#include "common/InputFilter.h"

namespace input_filter_test {
namespace {

struct Case {
  InputFilter filter;
  std::wstring text;
  long insertion, from, to;
  std::wstring expected;
  long expectedInsertion, expectedFrom, expectedTo;
};

void Check(const Case& c) {
  const TextWithCaret result = ApplyInputFilter(c.filter, {c.text, c.insertion, c.from, c.to});
  EXPECT_EQ(result.text, c.expected);
  EXPECT_EQ(result.insertion, c.expectedInsertion);
  EXPECT_EQ(result.from, c.expectedFrom);
  EXPECT_EQ(result.to, c.expectedTo);
}

}  // namespace

TEST(InputFilter, CharactersAndCaret) {
  using F = InputFilter;
  const Case cases[] = {
      {F::Digits, L"636a", 4, 4, 4, L"636", 3, 3, 3},            // a letter typed at the end
      {F::Digits, L"1x2", 2, 2, 2, L"12", 1, 1, 1},              // x between 1 and 2: caret between them again
      {F::Digits, L"a1b", 3, 3, 3, L"1", 1, 1, 1},
      {F::Digits, L"-1-2-", 5, 0, 5, L"12", 2, 0, 2},            // selection shrinks with the text
      {F::Digits, L"\u0661\u0662", 2, 2, 2, L"", 0, 0, 0},       // other scripts' digits are not 0-9
      {F::NumberList, L",1,,2", 5, 5, 5, L",1,2", 4, 4, 4},      // the leading comma stays, the doubled goes
      {F::HexDigits, L"x123", 4, 2, 4, L"123", 3, 2, 3},         // selection restored, cut at the end
      {F::Digits, L"x123", 4, 2, 4, L"123", 3, 1, 3},            // digits: the selection follows
      {F::Int16, L"-123", 4, 4, 4, L"-123", 4, 4, 4},
      {F::Int16, L"1-2", 3, 3, 3, L"12", 2, 2, 2},               // "-" only first
      {F::IPv4, L"10.0.0.1 ", 9, 9, 9, L"10.0.0.1", 8, 8, 8},
      {F::IPv6, L"2000::1/", 8, 8, 8, L"2000::1", 7, 7, 7},
      {F::Mac, L"02-4b-52:0A:0b:0C", 17, 17, 17, L"02-4b-52:0A:0b:0C", 17, 17, 17},
      {F::Mac, L"02 4B", 5, 5, 5, L"024B", 4, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << std::string(c.text.begin(), c.text.end()));
    Check(c);
  }
}

TEST(InputFilter, RangeRuleDropsTheLastCharacterOnce) {
  using F = InputFilter;
  const Case cases[] = {
      {F::UInt8, L"256", 3, 3, 3, L"25", 2, 2, 2},     // typing 2, 5, 6
      {F::UInt8, L"255", 3, 3, 3, L"255", 3, 3, 3},
      {F::UInt8, L"625", 1, 1, 1, L"62", 1, 1, 1},     // 6 typed in front of 25: the last character goes
      {F::UInt8, L"3a00", 2, 2, 2, L"300", 1, 1, 1},   // leading 3 passes; the limit waits for the next key
      {F::Int16, L"40000", 5, 5, 5, L"4000", 4, 4, 4},
      {F::Int16, L"-32769", 6, 6, 6, L"-3276", 5, 5, 5},
      {F::Int16, L"-32768", 6, 6, 6, L"-32768", 6, 6, 6},
      {F::Percent, L"150", 3, 3, 3, L"15", 2, 2, 2},
      {F::Percent, L"100", 3, 3, 3, L"100", 3, 3, 3},
      {F::UInt16, L"65536", 5, 5, 5, L"6553", 4, 4, 4},
      {F::UInt16, L"99999999999999999999999", 23, 23, 23, L"9999999999999999999999", 22, 22, 22},
      {F::UInt8, L"-300", 4, 4, 4, L"300", 3, 3, 3},   // below 0 is no limit of UInt8: only "-" goes
      {F::UInt8, L"", 0, 0, 0, L"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << std::string(c.text.begin(), c.text.end()));
    Check(c);
  }
}
}  // namespace input_filter_test
