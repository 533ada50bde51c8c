/*
 * Checks SavePtpForm, which copies a filled-in PTP form into three stored parameter objects for a
 * given network protocol. It writes only the values that the chosen version, transmission, clock
 * role and profile use. Each test builds fresh objects and starts from a form whose every value
 * differs from the defaults. It then changes a few choices, saves, and reads back both the values
 * that must be written and those that must keep their constructed value. Text fields are parsed on
 * save: some as hexadecimal, some as decimal, and signed values are stored in their unsigned
 * width.
 */
#include <gtest/gtest.h>

#include "editor/PtpFormSave.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"

namespace ptp_form_save_test {
namespace {

// Network protocol numbers handed to SavePtpForm; the protocol picks which of a master's three
// address strings is stored and whether the IPv6 scope is written.
constexpr int kIPv4 = 0, kIPv6 = 1, kIEEE8023 = 2;

// Every value differs from the objects' defaults, so that a write shows.
PtpForm Form() {
  PtpForm form;
  PtpPageForm& p = form.page;
  p.version = 2;
  p.transmission = 1;
  p.clockType = 0;
  p.profile = 0;
  p.profileVersion = 1;
  p.ipv6Scope = 5;
  p.forwardableMac = false;
  p.twoStep = true;
  p.subdomain = "_ALT1";
  p.sdoId = "123";
  p.domain = "24";
  p.announceReceiptTimeout = "6";
  p.announceInterval = -3;
  p.syncInterval = -4;
  p.delayReqInterval = -5;
  p.delayMechanism = 1;
  p.hybrid = false;
  p.clockStratumV1 = "7";
  p.clockVarianceV1 = "-4000";
  p.clockIdentifierV1 = "GPS";
  p.capacity = "77";
  p.transmissionDuration = "99";
  p.loadBalancing = true;
  p.groupIds = "9,,8";
  p.recommendationValidity = "11";
  p.avoidMasterHopping = false;
  p.primaryMaster = {"02:4B:52:FF:01:00", "172.26.0.9", "2000::9"};
  p.alternateMasterOn = true;
  p.alternateMaster = {"02:4B:52:FF:02:00", "172.26.0.10", "2000::10"};
  p.messageTypeSpecific = "1a";
  p.utcOffset = "40";
  p.security = true;
  PtpQualityForm& q = form.quality;
  q.gmClockStratumV1 = "3";
  q.gmClockVarianceV1 = "-1";
  q.gmClockIdentifierV1 = "ATOM";
  q.gmIsPreferredV1 = true;
  q.priority1 = "1";
  q.clockClass = "6";
  q.clockAccuracy = 0x80;  // no item of the choice: kept as it was stored
  q.clockVariance = "100";
  q.priority2 = "2";
  q.stepsRemoved = "3";
  q.customGmClockId = true;
  q.gmClockId = "00:11:22:33:44:55:66:77";
  q.customParentClockId = true;
  q.parentClockId = "00:11:22:33:44:55:66:88";
  q.timeSourceChoice = 8;
  q.customTimeSource = "7";
  q.timeScale = 0;
  q.timeTraceable = q.frequencyTraceable = q.ignoreBmca = true;
  PtpSmpteForm& s = form.smpte;
  s.frameRate = 6;
  s.customFrameRate = "30";
  s.lockingStatus = 4;
  s.dropFrame = s.colorFrame = true;
  s.localOffsetSign = 0;
  s.localOffset = "2147483648";
  s.dailyJamTime = "5";
  s.daylightSavingCurrent = s.daylightSavingNext = s.daylightSavingPrevious = true;
  PtpC37238Form& c = form.c37238;
  c.grandmasterId = "1234";
  c.timeInaccuracy = "50";
  c.alternateOffsetSign = 0;
  c.alternateOffset = "3600";
  c.alternateTimeScaleName = "EST";
  c.includeAtoi = false;
  return form;
}

// Freshly constructed parameter objects, so every value a save does not write still reads as its
// constructed value.
struct Objects {
  KRTRef<KRTPTPParams> params = KRTRef<KRTPTPParams>::Adopt(new KRTPTPParams());
  KRTRef<KRTPTPProfileParams> profile = KRTRef<KRTPTPProfileParams>::Adopt(new KRTPTPProfileParams());
  KRTRef<KRTPTPUnicastParams> unicast = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams());

  // Forwards the form and protocol together with the three objects; the tests save each instance
  // once, so untouched values stay the constructed ones.
  void Save(const PtpForm& form, int protocol) { SavePtpForm(form, protocol, *params, *profile, *unicast); }
};

}  // namespace

TEST(PtpFormSave, MulticastMasterWritesQualityAndIntervals) {
  Objects o;
  PtpForm form = Form();
  // Multicast (transmission 1) Master (clock type 0) with the Custom profile (0) over IPv6, so the
  // multicast scope is written too.
  o.Save(form, kIPv6);
  const KRTPTPParamsValues v = o.params->GetValues();
  EXPECT_EQ(v.version, 2);
  EXPECT_EQ(v.transmissionType, 1);
  EXPECT_EQ(v.clockMode, 0);
  EXPECT_EQ(v.ipv6MulticastScope, 5);
  EXPECT_TRUE(v.twoStep);
  EXPECT_EQ(v.subdomainName, "_ALT1");
  // The SDO ID text is read as hexadecimal, "123" giving 0x123, whereas the domain "24" is read as
  // decimal 24.
  EXPECT_EQ(v.sdoId, 0x123);
  EXPECT_EQ(v.domainNumber, 24);
  EXPECT_EQ(v.announceReceiptTimeout, 6);
  EXPECT_EQ(v.announceInterval, -3);
  EXPECT_EQ(v.syncInterval, -4);
  EXPECT_EQ(v.delayReqInterval, -5);
  EXPECT_FALSE(v.hybridMode);  // E2E: the box is saved
  // The message type text "1a" is hexadecimal as well.
  EXPECT_EQ(v.messageTypeSpecific, 0x1Au);
  EXPECT_EQ(v.utcOffset, 40);
  EXPECT_FALSE(v.securityMechanism);  // PTPv2 leaves it
  EXPECT_EQ(v.clockStratumV1, 4);     // PTPv1 values only for PTPv1
  EXPECT_EQ(v.gmClockStratumV1, 3);   // the GM's for every master
  // The variance "-1" is stored in 16 bits as its two's complement, 0xFFFF.
  EXPECT_EQ(v.gmClockVarianceV1, 0xFFFF);
  EXPECT_EQ(v.gmClockIdentifierV1, "ATOM");
  EXPECT_TRUE(v.gmIsPreferredV1);
  EXPECT_EQ(v.priority1, 1);
  EXPECT_EQ(v.clockClass, 6);
  EXPECT_EQ(v.clockAccuracy, 0x80);
  EXPECT_EQ(v.clockVariance, 100);
  EXPECT_EQ(v.priority2, 2);
  EXPECT_EQ(v.stepsRemoved, 3);
  EXPECT_EQ(v.grandmasterIdentity, 0x0011223344556677ull);
  EXPECT_EQ(v.parentClockIdentity, 0x0011223344556688ull);
  EXPECT_EQ(v.timeSourceChoice, 8);
  EXPECT_EQ(v.timeSource, 7);
  EXPECT_EQ(v.timeScale, 0);
  EXPECT_TRUE(v.ignoreBmca);
  // Custom profile: neither the SMPTE nor the C37.238 values.
  EXPECT_EQ(o.profile->GetSystemFrameRate(), 3);
  EXPECT_EQ(o.profile->GetGrandmasterId(), 3);
  // The form's false destination MAC box is not written here; only the Telecom profile writes it.
  EXPECT_TRUE(o.profile->GetForwardableDestinationMac());
  // A multicast group keeps its unicast values.
  EXPECT_EQ(o.unicast->GetTransmissionDuration(), 60);
  EXPECT_EQ(o.unicast->GetMaxRequestsPerSecond(), 10000);
}

// For each pairing of transmission and clock type, a true flag means the form's value is saved,
// and false means the constructed 0 (or mechanism 1) stays.
TEST(PtpFormSave, IntervalsByRole) {
  struct Case {
    const char* name;
    int32_t transmission;
    uint8_t clockType;
    bool announce, sync, delayRequest, mechanism;
  };
  // A multicast Slave writes only its delay request interval and mechanism, a unicast Slave every
  // interval but not the mechanism, and a unicast Master none of them.
  const Case cases[] = {
      {"multicast Master", 1, 0, true, true, true, true},      {"multicast Auto", 1, 2, true, true, true, true},
      {"multicast Slave", 1, 1, false, false, true, true},     {"unicast Slave", 0, 1, true, true, true, false},
      {"unicast Controller", 0, 2, true, false, false, false}, {"unicast Master", 0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Objects o;
    PtpForm form = Form();
    form.page.transmission = c.transmission;
    form.page.clockType = c.clockType;
    // Mechanism 0 (P2P) differs from the stored 1, so a saved mechanism shows; being P2P, the
    // hybrid flag is not saved.
    form.page.delayMechanism = 0;
    o.Save(form, kIPv4);
    const KRTPTPParamsValues v = o.params->GetValues();
    EXPECT_EQ(v.announceInterval, c.announce ? -3 : 0);
    EXPECT_EQ(v.syncInterval, c.sync ? -4 : 0);
    EXPECT_EQ(v.delayReqInterval, c.delayRequest ? -5 : 0);
    EXPECT_EQ(v.delayMechanism, c.mechanism ? 0 : 1);
    EXPECT_TRUE(v.hybridMode);  // P2P leaves the hybrid flag
  }
}

TEST(PtpFormSave, UnicastSlaveWritesItsNegotiation) {
  Objects o;
  PtpForm form = Form();
  form.page.transmission = 0;
  form.page.clockType = 1;
  o.Save(form, kIPv4);
  // A unicast Slave saves its requested duration, 99, while the master's request limit keeps its
  // 10000.
  EXPECT_EQ(o.unicast->GetTransmissionDuration(), 99);
  EXPECT_EQ(o.unicast->GetMaxRequestsPerSecond(), 10000);
  EXPECT_TRUE(o.unicast->GetUseLoadBalancing());
  // The empty entry of "9,,8" is dropped, leaving 9 and 8.
  EXPECT_EQ(o.unicast->GetGroupIds(), (std::vector<uint8_t>{9, 8}));
  EXPECT_EQ(o.unicast->GetRecommendationValidity(), 11);
  EXPECT_FALSE(o.unicast->GetAvoidMasterHopping());
  // Over IPv4 only the IPv4 strings of the master addresses are stored.
  EXPECT_EQ(o.unicast->GetPrimaryMasterAddress()->ToString(), "172.26.0.9");
  EXPECT_EQ(o.unicast->GetAlternateMasterAddress()->ToString(), "172.26.0.10");
  // A slave announces nothing: the Quality values stay.
  EXPECT_EQ(o.params->GetPriority1(), 128);

  // A second save over IEEE 802.3 with load balancing and the alternate master off; an alternate
  // MAC is stored first so that its removal shows.
  Objects layer2;
  layer2.unicast->GetAlternateMasterAddress()->Parse("02:4B:52:AA:00:02", kKRTParseMAC);
  form.page.loadBalancing = false;
  form.page.alternateMasterOn = false;
  layer2.Save(form, kIEEE8023);
  EXPECT_FALSE(layer2.unicast->GetUseLoadBalancing());
  EXPECT_EQ(layer2.unicast->GetGroupIds(), (std::vector<uint8_t>{0, 1, 255}));  // kept while off
  // Over layer 2 the primary master's MAC string is the one taken.
  EXPECT_EQ(layer2.unicast->GetPrimaryMasterAddress()->ToString(), "02:4B:52:FF:01:00");
  EXPECT_TRUE(layer2.unicast->GetAlternateMasterAddress()->IsZero());  // off: the stored one removed
}

TEST(PtpFormSave, UnicastMasterAndController) {
  Objects master;
  PtpForm form = Form();
  form.page.transmission = 0;
  form.page.clockType = 0;
  master.Save(form, kIPv4);
  // A unicast Master stores the capacity as its requests per second and leaves the duration; as a
  // master it also writes the Quality values.
  EXPECT_EQ(master.unicast->GetMaxRequestsPerSecond(), 77);
  EXPECT_EQ(master.unicast->GetTransmissionDuration(), 60);
  EXPECT_EQ(master.params->GetPriority1(), 1);
  EXPECT_EQ(master.params->GetIPv6MulticastScope(), 14);  // unicast: never the scope

  Objects controller;
  // Clock type 2 on unicast is the Controller: it saves the duration but neither load balancing,
  // true in the form, nor the Quality values.
  form.page.clockType = 2;
  controller.Save(form, kIPv4);
  EXPECT_EQ(controller.unicast->GetTransmissionDuration(), 99);
  EXPECT_FALSE(controller.unicast->GetUseLoadBalancing());
  EXPECT_EQ(controller.params->GetPriority1(), 128);
}

TEST(PtpFormSave, VersionValues) {
  Objects v1;
  PtpForm form = Form();
  form.page.version = 1;
  v1.Save(form, kIPv4);
  EXPECT_EQ(v1.params->GetClockStratumV1(), 7);
  EXPECT_EQ(v1.params->GetClockVarianceV1(), 0xF060);  // -4000
  EXPECT_EQ(v1.params->GetClockIdentifierV1(), "GPS");
  // Security is written only from version 0x12 on; PTPv1, like PTPv2 above, keeps false although
  // the form says true.
  EXPECT_FALSE(v1.params->GetSecurityMechanism());

  Objects v21;
  // Version 0x12 is stored as given and is the version among these cases that writes the security
  // box.
  form.page.version = 0x12;
  v21.Save(form, kIPv4);
  EXPECT_EQ(v21.params->GetVersion(), 0x12);
  EXPECT_TRUE(v21.params->GetSecurityMechanism());
  EXPECT_EQ(v21.params->GetIPv6MulticastScope(), 14);  // IPv4: the scope stays
}

TEST(PtpFormSave, ProfilePages) {
  Objects smpte;
  PtpForm form = Form();
  // Profile 3 brings the SMPTE page's values into the profile object.
  form.page.profile = 3;
  smpte.Save(form, kIPv4);
  EXPECT_EQ(smpte.profile->GetSystemFrameRate(), 6);
  EXPECT_EQ(smpte.profile->GetCustomFrameRate(), 30);
  EXPECT_EQ(smpte.profile->GetMasterLockingStatus(), 4);
  // Sign 0 negates: "2147483648" becomes -2147483648, which fits exactly as INT32_MIN.
  EXPECT_EQ(smpte.profile->GetCurrentLocalOffset(), INT32_MIN);
  EXPECT_EQ(smpte.profile->GetDailyJamTime(), 5);
  EXPECT_TRUE(smpte.profile->GetDaylightSavingPreviousDailyJamTime());

  Objects rate;
  // Frame rate 2 is not the Custom item 6, so the custom rate "31" is ignored and the constructed
  // 40 stays.
  form.smpte.frameRate = 2;
  form.smpte.customFrameRate = "31";
  rate.Save(form, kIPv4);
  EXPECT_EQ(rate.profile->GetSystemFrameRate(), 2);
  EXPECT_EQ(rate.profile->GetCustomFrameRate(), 40);  // only with "Custom"

  Objects power;
  // Profile 1 saves the C37.238 page: its grandmaster ID text is hexadecimal, sign 0 makes the
  // offset -3600, and the SMPTE frame rate stays.
  form.page.profile = 1;
  power.Save(form, kIEEE8023);
  EXPECT_EQ(power.profile->GetPowerProfileVersion(), 1);
  EXPECT_EQ(power.profile->GetGrandmasterId(), 0x1234);
  EXPECT_EQ(power.profile->GetNetworkTimeInaccuracy(), 50);
  EXPECT_EQ(power.profile->GetStdUtcOffset(), -3600);
  EXPECT_EQ(power.profile->GetTimeZoneName(), "EST");
  EXPECT_FALSE(power.profile->GetIncludeAtoi());
  EXPECT_EQ(power.profile->GetSystemFrameRate(), 3);
  Objects edition2011;
  // Profile version 0, the 2011 edition, with the ID "FE" read as 0xFE.
  form.page.profileVersion = 0;
  form.c37238.grandmasterId = "FE";
  edition2011.Save(form, kIEEE8023);
  EXPECT_EQ(edition2011.profile->GetPowerProfileVersion(), 0);
  EXPECT_EQ(edition2011.profile->GetGrandmasterId(), 0xFE);
  EXPECT_TRUE(edition2011.profile->GetIncludeAtoi());  // 2011 has no indicator box: the flag stays
  // Restores the 2017 edition so the later cases save with it.
  form.page.profileVersion = 1;

  Objects telecom;
  // Profile 2 writes the destination MAC box but leaves the C37.238 grandmaster ID.
  form.page.profile = 2;
  telecom.Save(form, kIEEE8023);
  EXPECT_FALSE(telecom.profile->GetForwardableDestinationMac());
  EXPECT_EQ(telecom.profile->GetGrandmasterId(), 3);

  Objects slave;
  // Back to C37.238, but as a Slave (clock type 1).
  form.page.profile = 1;
  form.page.clockType = 1;
  slave.Save(form, kIEEE8023);
  EXPECT_EQ(slave.profile->GetGrandmasterId(), 3);  // a Slave sends no C37.238 values
}
}  // namespace ptp_form_save_test
