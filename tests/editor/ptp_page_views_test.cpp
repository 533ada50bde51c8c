/*
 * Checks the functions that turn stored PTP values into what the editor's PTP, Quality, SMPTE and
 * C37.238 pages show, with no window open. Each test fills a values struct, calls one View
 * function and compares its texts and choice items. An item of -1 leaves the choice without a
 * selection.
 */
#include <gtest/gtest.h>

#include "editor/PtpPageViews.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

namespace {

// The reference keeps the parsed address alive while a PtpUnicastView holds only the raw pointer
// from get().
KRTRef<KRTNetAddr> Address(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// By default there are no master addresses or group IDs, the profile values are the defaults and
// the protocol is 1.
PtpPageView View(const KRTPTPParamsValues& p, const PtpUnicastView& u = {}, int32_t protocol = 1) {
  return ViewPtpPage(p, KRTPTPProfileValues(), u, protocol);
}

}  // namespace

TEST(PtpPageViews, PtpPageTexts) {
  KRTPTPParamsValues p;
  p.version = 0x12;
  // The view reads the 16 bits as signed, so 61536 shows as -4000.
  p.clockVarianceV1 = uint16_t(-4000);
  p.messageTypeSpecific = 0x1A;
  p.sdoId = 0x12;
  p.subdomainName = "_alt2";
  p.delayReqInterval = 9;  // outside -7..7: no selection
  PtpUnicastView u;
  u.groupIds = {0, 1, 255};
  PtpPageView v = View(p, u);
  EXPECT_EQ(v.versionItem, 2);
  EXPECT_EQ(v.clockVarianceV1, "-4000");
  // The message type shows as four lower-case hex digits and the SDO ID below as three.
  EXPECT_EQ(v.messageTypeSpecific, "001a");
  EXPECT_EQ(v.sdoId, "012");
  // A subdomain name the choice knows selects its item, here 2, and the custom text still carries
  // the name.
  EXPECT_EQ(v.subdomainItem, 2);
  EXPECT_EQ(v.customSubdomain, "_alt2");
  EXPECT_EQ(v.groupIds, "0,1,255");
  EXPECT_EQ(v.announceItem, 7);
  EXPECT_EQ(v.delayRequestItem, -1);
  p.subdomainName = "LAB";
  p.version = 1;
  v = View(p);
  // A name that matches no item selects item 4.
  EXPECT_EQ(v.subdomainItem, 4);
  EXPECT_EQ(v.customSubdomain, "LAB");
  EXPECT_EQ(v.versionItem, 0);
  p.subdomainName = "\xE9t\xE9";  // not UTF-8: shown as Latin-1
  // Each byte above 0x7F becomes two UTF-8 bytes, so 0xE9 turns into C3 A9.
  EXPECT_EQ(View(p).customSubdomain, "\xC3\xA9t\xC3\xA9");
}

TEST(PtpPageViews, MasterTextsShowTheStoredAddressOfTheGroupsFamily) {
  const KRTRef<KRTNetAddr> primary = Address("2000::77");
  const KRTRef<KRTNetAddr> zero = Address("0.0.0.0");
  PtpUnicastView u;
  u.primaryMaster = primary.get();
  u.alternateMaster = zero.get();
  PtpPageView v = View(KRTPTPParamsValues(), u, kKRTAddrIPv6);
  EXPECT_EQ(v.primaryMaster.ipv6, "2000::77");
  // The families the group does not use show texts that do not come from the stored address, and
  // they differ between primary and alternate.
  EXPECT_EQ(v.primaryMaster.ipv4, "172.26.0.1");
  EXPECT_EQ(v.primaryMaster.mac, "02:4B:52:FF:01:00");
  // An all-zero alternate address leaves the alternate master off, yet its texts still fill.
  EXPECT_FALSE(v.alternateMasterOn);
  EXPECT_EQ(v.alternateMaster.mac, "02:4B:52:FF:02:00");
  EXPECT_EQ(v.alternateMaster.ipv4, "172.26.0.2");
  EXPECT_EQ(v.alternateMaster.ipv6, "2000::2");

  // Loopback in numbers: "localhost" would not read back.
  const KRTRef<KRTNetAddr> loopback = Address("127.0.0.1");
  u.primaryMaster = u.alternateMaster = loopback.get();
  v = View(KRTPTPParamsValues(), u, kKRTAddrIPv4);
  EXPECT_EQ(v.primaryMaster.ipv4, "127.0.0.1");
  EXPECT_TRUE(v.alternateMasterOn);
  // An address of another family than the group's is not shown.
  v = View(KRTPTPParamsValues(), u, kKRTAddrMAC);
  EXPECT_EQ(v.primaryMaster.mac, "02:4B:52:FF:01:00");
  // With a MAC group the stored IPv4 address is not shown, and the IPv4 text is the one an unused
  // family gets.
  EXPECT_EQ(v.primaryMaster.ipv4, "172.26.0.1");
}

TEST(PtpPageViews, QualityIdentitiesAndItems) {
  KRTPTPParamsValues p;
  // All ones selects item 0, the own identity built from the unit's MAC passed below.
  p.grandmasterIdentity = ~uint64_t{0};
  p.parentClockIdentity = 0x0011223344556677ull;  // ignored with an own grandmaster
  p.clockAccuracy = 0x80;
  p.gmClockVarianceV1 = 0xFFFF;
  p.timeSource = 0x7;
  PtpQualityView v = ViewPtpQuality(p, 0x02005E0A0B0Cull);
  EXPECT_EQ(v.gmClockIdItem, 0);
  // This is the MAC 02:00:5E:0A:0B:0C with FF:FE inserted after its third byte.
  EXPECT_EQ(v.gmClockId, "02:00:5E:FF:FE:0A:0B:0C");
  EXPECT_EQ(v.parentClockIdItem, 0);
  EXPECT_EQ(v.parentClockId, "02:00:5E:FF:FE:0A:0B:0C");
  // 0x80 matches no accuracy item, while 0xFE below selects item 18.
  EXPECT_EQ(v.accuracyItem, -1);
  EXPECT_EQ(v.gmClockVarianceV1, "-1");
  EXPECT_EQ(v.customTimeSource, "07");
  p.grandmasterIdentity = 0x0011223344556677ull;
  p.parentClockIdentity = ~uint64_t{0};
  p.clockAccuracy = 0xFE;
  v = ViewPtpQuality(p, 0x02005E0A0B0Cull);
  EXPECT_EQ(v.gmClockIdItem, 1);
  EXPECT_EQ(v.gmClockId, "00:11:22:33:44:55:66:77");
  EXPECT_EQ(v.parentClockIdItem, 0);
  EXPECT_EQ(v.accuracyItem, 18);
}

TEST(PtpPageViews, SmpteAndC37238) {
  KRTPTPProfileValues f;
  f.currentLocalOffset = -3600;
  f.systemFrameRate = 6;
  f.customFrameRate = 30;
  f.masterLockingStatus = 5;
  PtpSmpteView s = ViewPtpSmpte(f);
  // Sign and magnitude are split: -3600 gives item 0 and the text 3600, while zero takes item 1.
  EXPECT_EQ(s.localOffsetSignItem, 0);
  EXPECT_EQ(s.localOffset, "3600");
  EXPECT_EQ(s.frameRateItem, 6);
  EXPECT_EQ(s.customFrameRate, "30");
  EXPECT_EQ(s.lockingStatusItem, -1);
  f.currentLocalOffset = 0;
  EXPECT_EQ(ViewPtpSmpte(f).localOffsetSignItem, 1);

  f.powerProfileVersion = 0;
  f.grandmasterId = 3;
  f.stdUtcOffset = 3600;
  PtpC37238View c = ViewPtpC37238(f);
  // In edition 0 the ID 3 shows as 03, and a larger ID such as 0x1234 shows in full in every
  // edition.
  EXPECT_EQ(c.grandmasterId, "03");
  // Only edition 1 sets setIncludeAtoi, and editions 0 and 2 leave it false.
  EXPECT_FALSE(c.setIncludeAtoi);
  EXPECT_EQ(c.alternateOffsetSignItem, 1);
  EXPECT_EQ(c.alternateOffset, "3600");
  f.powerProfileVersion = 1;
  f.grandmasterId = 0x1234;
  f.includeAtoi = true;
  c = ViewPtpC37238(f);
  EXPECT_EQ(c.grandmasterId, "1234");
  EXPECT_TRUE(c.setIncludeAtoi);
  EXPECT_TRUE(c.includeAtoi);
  f.powerProfileVersion = 2;  // no edition of the choice: the ID still shows as stored
  c = ViewPtpC37238(f);
  EXPECT_EQ(c.grandmasterId, "1234");
  EXPECT_FALSE(c.setIncludeAtoi);
  f.powerProfileVersion = 0;
  EXPECT_EQ(ViewPtpC37238(f).grandmasterId, "1234");  // beyond the 2011 range: all of it
  f.networkTimeInaccuracy = -1;
  // The inaccuracy shows unsigned, so -1 reads as 2^32 - 1.
  EXPECT_EQ(ViewPtpC37238(f).timeInaccuracy, "4294967295");
}
