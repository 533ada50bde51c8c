// The reading conventions of the editor's fields.
#include <gtest/gtest.h>

#include "editor/FormReading.h"
#include "editor/UnitGroupForm.h"

// ReadNumber and ReadHexNumber take the text and an upper bound. A value past the bound, a sign or
// a stray character gives nullopt, and an empty field gives 0.
TEST(FormReading, NumbersAreReadWhole) {
  EXPECT_EQ(ReadNumber("", 255), 0u);  // an empty field reads as 0
  EXPECT_EQ(ReadNumber("255", 255), 255u);
  EXPECT_EQ(ReadNumber("256", 255), std::nullopt);  // never its low bits
  EXPECT_EQ(ReadNumber("-1", 255), std::nullopt);
  EXPECT_EQ(ReadNumber("12x", 255), std::nullopt);
  EXPECT_EQ(ReadHexNumber("ff", 255), 255u);
  EXPECT_EQ(ReadHexNumber("", 255), 0u);
  EXPECT_EQ(ReadHexNumber("100", 255), std::nullopt);
  // ReadCheckedNumber gives 0 for text that does not read, not nullopt.
  EXPECT_EQ(ReadCheckedNumber("x", 9), 0u);
}

// Protocol 0 reads the IPv4 text and 1 the IPv6 text. Any other protocol gives a zero IPv4 address
// object rather than null.
TEST(FormReading, AddressesByProtocol) {
  EXPECT_EQ(ReadIpAddress(0, "10.0.0.1", "2000::1")->ToString(), "10.0.0.1");
  EXPECT_EQ(ReadIpAddress(1, "10.0.0.1", "2000::1")->ToString(), "2000::1");
  for (int protocol : {2, kNoSelection}) {
    const KRTRef<KRTNetAddr> none = ReadIpAddress(protocol, "10.0.0.1", "2000::1");
    EXPECT_EQ(none->GetType(), kKRTAddrIPv4);
    EXPECT_TRUE(none->IsZero());
  }
  EXPECT_TRUE(ReadAddress("10.0.0.", kKRTParseIPv4)->IsZero());  // does not parse: no address
  EXPECT_TRUE(ReadAddress("2000::1", kKRTParseIPv4)->IsZero());
  MainForm main;
  main.units = "1048577";
  // 1048577 is one past 2^20 = 1048576, the largest count read. Past it, the count reads as 0.
  EXPECT_EQ(ReadUnitCount(main), 0u);
  main.units = "1048576";
  EXPECT_EQ(ReadUnitCount(main), 1048576u);
}

TEST(FormReading, CalendarDaysAsUtcSeconds) {
  EXPECT_EQ(UtcDaySeconds(1970, 1, 1), 0);
  // 29 February 2024 is day 19782 after 1970-01-01; 19782 × 86400 = 1709164800.
  EXPECT_EQ(UtcDaySeconds(2024, 2, 29), 1709164800);
  EXPECT_EQ(UtcDaySeconds(2024, 6, 30), 1719705600);
  EXPECT_EQ(UtcDaySeconds(2025, 1, 1), 1735689600);
  EXPECT_EQ(UtcDaySeconds(2100, 3, 1), 4107542400);  // 2100 has no 29 February
  // 4291660800 is past the signed 32-bit range, so the result type must be wider than int32.
  EXPECT_EQ(UtcDaySeconds(2105, 12, 31), 4291660800);
}
