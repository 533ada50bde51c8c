/*
 * Checks the text helpers for model strings: valid UTF-8 passes unchanged, anything else is read
 * as Latin-1 with each byte re-encoded, and cuts keep whole characters by byte or character count.
 */
#include <gtest/gtest.h>

#include "common/ModelText.h"

TEST(ModelText, Utf8PassesLatin1IsConverted) {
  EXPECT_EQ(ModelTextToUtf8("plain"), "plain");
  EXPECT_EQ(ModelTextToUtf8("gr\xC3\xBC\xC3\x9F"), "gr\xC3\xBC\xC3\x9F");
  // Not valid UTF-8, so each non-ASCII byte becomes its two-byte UTF-8 form; the next three lines
  // show the same for texts that only look like UTF-8.
  EXPECT_EQ(ModelTextToUtf8("gr\xFC\xDF"), "gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(ModelTextToUtf8("\xC3"), "\xC3\x83");                  // cut sequence
  EXPECT_EQ(ModelTextToUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");      // overlong form
  EXPECT_EQ(ModelTextToUtf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");  // surrogate
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

TEST(ModelText, CutsAtCharacterBoundaries) {
  EXPECT_EQ(CutUtf8ToBytes("abcdefghijklmnopq", 16), "abcdefghijklmnop");
  EXPECT_EQ(CutUtf8ToBytes("abc", 16), "abc");
  // 15 ASCII bytes and a two-byte character: the character does not fit.
  EXPECT_EQ(CutUtf8ToBytes("abcdefghijklmno\xC3\xBC", 16), "abcdefghijklmno");
  EXPECT_EQ(CutUtf8ToBytes("\xE2\x82\xAC\xE2\x82\xAC", 4), "\xE2\x82\xAC");
  EXPECT_EQ(CutUtf8ToCharacters("\xE2\x82\xAC" "ab", 2), "\xE2\x82\xAC" "a");
  EXPECT_EQ(CutUtf8ToCharacters("ab", 5), "ab");
}

TEST(ModelText, WindowTextsRoundTrip) {
  EXPECT_EQ(ToDisplayText("gr\xFC\xDF"), wxString::FromUTF8("gr\xC3\xBC\xC3\x9F"));
  // Eight two-byte characters and an x make 17 bytes: a limit of 16 keeps the eight characters,
  // and one of 15 cannot split the eighth, so 14 bytes remain.
  const wxString eight = wxString::FromUTF8("\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC" "x");
  EXPECT_EQ(ToModelText(eight, 16).size(), 16u);
  EXPECT_EQ(ToModelText(eight, 15).size(), 14u);
}
