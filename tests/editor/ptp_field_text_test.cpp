/*
 * Tests the conversions between stored PTP record values and the editor's choice positions and
 * texts: version, interval, accuracy and subdomain items, listed choices, signed PTPv1 variance,
 * sign-and-magnitude offsets, group ID lists and the own clock identity. Across these helpers, -1
 * means no selection. A *FromItem call with -1 returns the stored value unchanged, so a value the
 * list cannot show survives OK.
 */
#include <gtest/gtest.h>

#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"

// Versions 1 and 2 map to items 0 and 1, and anything above 2 maps to item 2. Writing item 2 back
// always gives 0x12, even when 0x22 was stored.
TEST(PtpFieldText, ChoiceItemsOfStoredValues) {
  EXPECT_EQ(PtpVersionItem(1), 0);
  EXPECT_EQ(PtpVersionItem(2), 1);
  EXPECT_EQ(PtpVersionItem(0x12), 2);
  EXPECT_EQ(PtpVersionItem(0x22), 2);  // anything above 2 is PTPv2.1
  EXPECT_EQ(PtpVersionItem(0), -1);
  EXPECT_EQ(PtpVersionFromItem(2, 0x22), 0x12);
  EXPECT_EQ(PtpVersionFromItem(-1, 0), 0);  // no selection keeps the stored value

  // Intervals -7..7 map to items 0..14, that is item = interval + 7, so item 3 reads back as 3 - 7
  // = -4. Values outside that range have no item.
  EXPECT_EQ(PtpIntervalItem(-7), 0);
  EXPECT_EQ(PtpIntervalItem(0), 7);
  EXPECT_EQ(PtpIntervalItem(7), 14);
  EXPECT_EQ(PtpIntervalItem(8), -1);
  EXPECT_EQ(PtpIntervalItem(-128), -1);
  EXPECT_EQ(PtpIntervalFromItem(3, 0), -4);
  EXPECT_EQ(PtpIntervalFromItem(-1, 9), 9);

  // Accuracy values 0x20..0x31 take items 0..17 in order, and 0xFE takes the last item, 18. Any
  // other value gives -1.
  EXPECT_EQ(PtpAccuracyItem(0x20), 0);
  EXPECT_EQ(PtpAccuracyItem(0x21), 1);
  EXPECT_EQ(PtpAccuracyItem(0x31), 17);
  EXPECT_EQ(PtpAccuracyItem(0xFE), 18);
  EXPECT_EQ(PtpAccuracyItem(0x32), -1);
  EXPECT_EQ(PtpAccuracyItem(0x80), -1);
  EXPECT_EQ(PtpAccuracyFromItem(18, 0x80), 0xFE);
  EXPECT_EQ(PtpAccuracyFromItem(17, 0x80), 0x31);
  EXPECT_EQ(PtpAccuracyFromItem(-1, 0x80), 0x80);  // a value without an item is kept on OK

  // PtpItemOf returns the index when it is inside a list of the given size, and -1 otherwise,
  // including for -1 itself.
  EXPECT_EQ(PtpItemOf(8, 9), 8);
  EXPECT_EQ(PtpItemOf(9, 9), -1);
  EXPECT_EQ(PtpItemOf(-1, 9), -1);
}

TEST(PtpFieldText, ListedChoices) {
  // The unicast clock list ends in Controller where the multicast list ends in Auto, and the two
  // profile lists differ after Custom apart from SMPTE.
  const std::vector<const char*> unicastClocks = PtpClockTypeItems(0), multicastClocks = PtpClockTypeItems(1);
  const std::vector<const char*> unicastProfiles = PtpProfileItems(0), multicastProfiles = PtpProfileItems(1);
  struct Case {
    const char* name;
    int selection;
    std::vector<const char*> current, stored;
    uint8_t storedValue;
    uint8_t value;
    bool listed;
  };
  const Case cases[] = {
      {"a selection", 2, multicastClocks, unicastClocks, 0, 2, true},
      {"no selection keeps the stored value", -1, multicastClocks, multicastClocks, 1, 1, true},
      {"Auto with G.8275.1's two items", -1, PtpClockTypeItems(1, 2), multicastClocks, 2, 2, false},
      {"a stored Master under the other list", -1, unicastClocks, multicastClocks, 0, 0, true},
      {"a stored Auto is no Controller", -1, unicastClocks, multicastClocks, 2, 2, false},
      {"IEEE 802.1AS with the unicast list", -1, unicastProfiles, multicastProfiles, 4, 4, false},
      {"Power C37.238 is no Telecom G.8265.1", -1, unicastProfiles, multicastProfiles, 1, 1, false},
      {"SMPTE is in both lists", -1, unicastProfiles, multicastProfiles, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a selection, the value is the selection. With none, the stored value is kept, and
    // listed tells whether the current list shows the same text at that position as the stored
    // list did. For example, Auto at 2 becomes Controller under the unicast list, so it is not
    // listed.
    const PtpListedChoice read = ReadPtpListedChoice(c.selection, c.current, c.stored, c.storedValue);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(read.listed, c.listed);
  }
}

TEST(PtpFieldText, V1VarianceIsShownSigned) {
  // The 16-bit field is shown as a signed number, so 0xF060 = 65536 - 4000 reads as -4000.
  EXPECT_EQ(FormatPtpV1Variance(0xF060), "-4000");
  EXPECT_EQ(FormatPtpV1Variance(0xFFFF), "-1");
  EXPECT_EQ(FormatPtpV1Variance(0x7FFF), "32767");
  EXPECT_EQ(ParsePtpV1Variance("-4000"), uint16_t(0xF060));
  EXPECT_EQ(ParsePtpV1Variance("-32768"), uint16_t(0x8000));
  EXPECT_EQ(ParsePtpV1Variance("32767"), uint16_t(0x7FFF));
  // Parsing accepts only an optional leading minus and digits within -32768..32767. Empty text
  // reads as 0, and anything else gives an empty optional.
  EXPECT_EQ(ParsePtpV1Variance(""), uint16_t(0));
  for (const char* refused : {"32768", "-32769", "65535", "+1", "1-", "--1", " 1", "1x"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(ParsePtpV1Variance(refused));
  }
}

TEST(PtpFieldText, OffsetsAsSignAndMagnitude) {
  // signItem 0 is minus and 1 is plus, so zero shows as plus.
  EXPECT_EQ(FormatPtpOffset(0).signItem, 1);
  EXPECT_EQ(FormatPtpOffset(0).magnitude, "0");
  EXPECT_EQ(FormatPtpOffset(-3600).signItem, 0);
  EXPECT_EQ(FormatPtpOffset(-3600).magnitude, "3600");
  // The magnitude of INT32_MIN needs the full 2147483648, which fits back into int32 only with the
  // minus sign.
  EXPECT_EQ(FormatPtpOffset(INT32_MIN).magnitude, "2147483648");
  EXPECT_EQ(ReadPtpOffset(0, "2147483648"), INT32_MIN);  // reads back
  EXPECT_EQ(ReadPtpOffset(1, "2147483647"), INT32_MAX);
  EXPECT_FALSE(ReadPtpOffset(1, "2147483648"));
  EXPECT_FALSE(ReadPtpOffset(0, "2147483649"));
  EXPECT_FALSE(ReadPtpOffset(0, "99999999999999999999999"));
  // The magnitude text must be bare digits, because the sign comes from the choice alone.
  EXPECT_FALSE(ReadPtpOffset(1, "-5"));  // the sign is the choice's
  EXPECT_EQ(ReadPtpOffset(0, "3600"), -3600);
  EXPECT_EQ(ReadPtpOffset(-1, "3600"), 3600);  // no sign selected: not negated
  EXPECT_EQ(ReadPtpOffset(0, ""), 0);
}

TEST(PtpFieldText, GroupIds) {
  // IDs are joined with commas and no spaces. An empty list gives empty text.
  EXPECT_EQ(FormatGroupIds({0, 1, 255}), "0,1,255");
  EXPECT_EQ(FormatGroupIds({}), "");
  struct Case {
    const char* text;
    bool ok;
    std::vector<uint8_t> ids;
  };
  const Case cases[] = {
      {"0,1,255", true, {0, 1, 255}},
      {"1,,2", true, {1, 2}},  // empty pieces are skipped
      {",7,", true, {7}},
      {"", true, {}},
      {"1,2,3,4,5,6,7", true, {1, 2, 3, 4, 5, 6, 7}},
      {"1,2,3,4,5,6,7,8", false, {}},  // the record carries seven
      {"300", false, {}},              // never its low bits
      {"256", false, {}},
      {"1, 2", false, {}},
      {"1;2", false, {}},
      {"99999999999999999999999", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto ids = ParseGroupIds(c.text);
    ASSERT_EQ(bool(ids), c.ok);
    if (ids) {
      EXPECT_EQ(*ids, c.ids);
    }
  }
}

// Names it does not know, and empty text, fall to the custom item. The lowercase "_alt2" still
// finds item 2.
TEST(PtpFieldText, SubdomainItemsAndOwnIdentity) {
  EXPECT_EQ(PtpSubdomainItem("_DFLT"), 0);
  EXPECT_EQ(PtpSubdomainItem("_alt2"), 2);
  EXPECT_EQ(PtpSubdomainItem("LAB"), kPtpCustomSubdomainItem);
  EXPECT_EQ(PtpSubdomainItem(""), kPtpCustomSubdomainItem);
  // 02:00:5E:0A:0B:0C gives 02:00:5E:FF:FE:0A:0B:0C.
  EXPECT_EQ(OwnClockIdentity(0x02005E0A0B0Cull), 0x02005EFFFE0A0B0Cull);
  // true selects the Controller wording for the address labels, and false the Master wording.
  EXPECT_STREQ(PtpMasterLabelsFor(true).primary, "Primary Controller Address");
  EXPECT_STREQ(PtpMasterLabelsFor(false).alternateCheck, "Alternate Master");
}
