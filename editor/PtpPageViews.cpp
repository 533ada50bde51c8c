/*
 * Turns a group's stored PTP values into the texts, choice items and boxes the PTP pages show,
 * each in the form the save path reads back. Each builder only reads the values passed in and
 * fills a view struct; MasterTexts and ProposedMasterTexts supply the address texts, showing a
 * stored address only in the text of its own family.
 */
#include "editor/PtpPageViews.h"

#include <cstdio>

#include "editor/PtpFieldText.h"
#include "model/KRTNetAddr.h"
#include "model/PTPTextForms.h"
#include "model/TextFormat.h"
#include "model/Utf8Text.h"
#include "model/VendorMacPrefix.h"

namespace {

// Formats one unsigned value into a 16-byte buffer; the formats used here give at most eight
// hexadecimal digits, which fit.
std::string Format(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The address in the text of its family when the group uses that family and
// one is stored; the proposal otherwise.
AddressTexts MasterTexts(const KRTNetAddr* stored, int32_t protocol, bool primary) {
  AddressTexts texts = ProposedMasterTexts(primary);
  // A missing address, the zero address or an address of another family leaves all three texts at
  // the proposals.
  if (!stored || stored->IsZero() || stored->GetType() != protocol) return texts;
  // The numeric form: "localhost" would not read back on OK.
  const std::string text = stored->ToString(true);
  switch (protocol) {
    case kKRTAddrIPv4: texts.ipv4 = text; break;
    case kKRTAddrIPv6: texts.ipv6 = text; break;
    case kKRTAddrMAC: texts.mac = text; break;
    default: break;
  }
  return texts;
}

}  // namespace

AddressTexts ProposedMasterTexts(bool primary) {
  // The vendor prefix, then FF, then 01 for the primary or 02 for the alternate, then 00;
  // formatting it through KRTNetAddr makes it read like a stored MAC.
  const uint8_t mac[6] = {
      kVendorMacPrefix[0], kVendorMacPrefix[1], kVendorMacPrefix[2], 0xFF, uint8_t(primary ? 0x01 : 0x02), 0x00};
  AddressTexts texts;
  texts.mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(mac, kKRTAddrMAC))->ToString(true);
  texts.ipv4 = primary ? "172.26.0.1" : "172.26.0.2";
  texts.ipv6 = primary ? "2000::1" : "2000::2";
  return texts;
}

PtpPageView ViewPtpPage(const KRTPTPParamsValues& p, const KRTPTPProfileValues& profile, const PtpUnicastView& unicast,
                        int32_t protocol) {
  PtpPageView v;
  v.versionItem = PtpVersionItem(p.version);
  v.transmissionItem = PtpItemOf(p.transmissionType, 2);
  v.clockTypeItem = p.clockMode;
  v.profileItem = p.profile;
  v.profileVersionItem = PtpItemOf(profile.powerProfileVersion, 2);
  v.scopeItem = PtpItemOf(p.ipv6MulticastScope, 16);
  v.destinationMacItem = profile.forwardableDestinationMac ? 1 : 0;
  v.timestampingItem = p.twoStep ? 1 : 0;
  v.customSubdomain = ModelTextToUtf8(p.subdomainName);
  v.subdomainItem = PtpSubdomainItem(p.subdomainName);
  // At least three upper-case hexadecimal digits: an SdoId of 0x12 shows as 012.
  v.sdoId = Format("%03X", p.sdoId);
  v.domain = Decimal(p.domainNumber);
  v.announceReceiptTimeout = Decimal(p.announceReceiptTimeout);
  v.announceItem = PtpIntervalItem(p.announceInterval);
  v.syncItem = PtpIntervalItem(p.syncInterval);
  v.delayRequestItem = PtpIntervalItem(p.delayReqInterval);
  v.delayMechanismItem = PtpItemOf(p.delayMechanism, 2);
  v.hybrid = p.hybridMode;
  v.clockStratumV1 = Decimal(p.clockStratumV1);
  v.clockVarianceV1 = FormatPtpV1Variance(p.clockVarianceV1);
  v.clockIdentifierV1 = ModelTextToUtf8(p.clockIdentifierV1);
  // The model's signed 32-bit counts show unsigned, which matches the save reading up to
  // UINT32_MAX and casting back.
  v.capacity = Decimal(uint32_t(unicast.values.maxRequestsPerSecond));
  v.transmissionDuration = Decimal(uint32_t(unicast.values.transmissionDuration));
  v.loadBalancing = unicast.values.useLoadBalancing;
  v.groupIds = FormatGroupIds(unicast.groupIds);
  v.recommendationValidity = Decimal(unicast.values.recommendationValidity);
  v.avoidMasterHopping = unicast.values.avoidMasterHopping;
  v.primaryMaster = MasterTexts(unicast.primaryMaster, protocol, true);
  // A null or zero alternate address shows the box off, matching SaveUnicast, which stores zero
  // when the box is off; the texts still get the proposal for when the box is turned on.
  v.alternateMasterOn = unicast.alternateMaster && !unicast.alternateMaster->IsZero();
  v.alternateMaster = MasterTexts(unicast.alternateMaster, protocol, false);
  v.messageTypeSpecific = Format("%04x", p.messageTypeSpecific);
  v.utcOffset = Decimal(p.utcOffset);
  v.security = p.securityMechanism;
  return v;
}

PtpQualityView ViewPtpQuality(const KRTPTPParamsValues& p, uint64_t firstUnitMac) {
  PtpQualityView v;
  v.gmClockStratumV1 = Decimal(p.gmClockStratumV1);
  v.gmClockVarianceV1 = FormatPtpV1Variance(p.gmClockVarianceV1);
  v.gmClockIdentifierV1 = ModelTextToUtf8(p.gmClockIdentifierV1);
  v.gmIsPreferredV1 = p.gmIsPreferredV1;
  v.priority1 = Decimal(p.priority1);
  v.clockClass = Decimal(p.clockClass);
  v.accuracyItem = PtpAccuracyItem(p.clockAccuracy);
  v.clockVariance = Decimal(p.clockVariance);
  v.priority2 = Decimal(p.priority2);
  v.stepsRemoved = Decimal(p.stepsRemoved);
  // The own identity text comes from the first unit's MAC and fills both identity texts while
  // their choice is Own Clock ID.
  const std::string own = FormatClockIdentity(OwnClockIdentity(firstUnitMac));
  // An own grandmaster means an own parent too, whatever is stored.
  const bool customGm = p.grandmasterIdentity != kOwnClockIdentity;
  const bool customParent = customGm && p.parentClockIdentity != kOwnClockIdentity;
  v.gmClockIdItem = customGm ? 1 : 0;
  v.gmClockId = customGm ? FormatClockIdentity(p.grandmasterIdentity) : own;
  v.parentClockIdItem = customParent ? 1 : 0;
  v.parentClockId = customParent ? FormatClockIdentity(p.parentClockIdentity) : own;
  v.timeSourceItem = PtpItemOf(p.timeSourceChoice, 9);
  // Two upper-case hexadecimal digits, the width SaveQuality reads for the custom time source.
  v.customTimeSource = Format("%02X", p.timeSource);
  v.timeScaleItem = PtpItemOf(p.timeScale, 2);
  v.timeTraceable = p.timeTraceable;
  v.frequencyTraceable = p.frequencyTraceable;
  v.ignoreBmca = p.ignoreBmca;
  return v;
}

PtpSmpteView ViewPtpSmpte(const KRTPTPProfileValues& f) {
  PtpSmpteView v;
  v.frameRateItem = PtpItemOf(f.systemFrameRate, 7);
  v.customFrameRate = Decimal(f.customFrameRate);
  v.lockingStatusItem = PtpItemOf(f.masterLockingStatus, 5);
  v.dropFrame = f.dropFrame;
  v.colorFrame = f.colorFrameIndication;
  // The signed offset is split into a sign item and a magnitude text; SaveSmpte joins them again
  // with ReadPtpOffset.
  const PtpSignedText offset = FormatPtpOffset(f.currentLocalOffset);
  v.localOffsetSignItem = offset.signItem;
  v.localOffset = offset.magnitude;
  v.dailyJamTime = Decimal(f.dailyJamTime);
  v.daylightSavingCurrent = f.daylightSavingCurrent;
  v.daylightSavingNext = f.daylightSavingNextDiscontinuity;
  v.daylightSavingPrevious = f.daylightSavingPreviousDailyJamTime;
  return v;
}

PtpC37238View ViewPtpC37238(const KRTPTPProfileValues& f) {
  PtpC37238View v;
  v.grandmasterId = Format(f.powerProfileVersion == 0 ? "%02X" : "%04X", f.grandmasterId);
  // Only the 2017 edition sets the box, as SaveC37238 stores it only for that edition.
  if (f.powerProfileVersion == 1) {
    v.setIncludeAtoi = true;
    v.includeAtoi = f.includeAtoi;
  }
  // The model keeps the inaccuracy in 32 bits; the page shows them unsigned.
  v.timeInaccuracy = Decimal(uint32_t(f.networkTimeInaccuracy));
  const PtpSignedText offset = FormatPtpOffset(f.stdUtcOffset);
  v.alternateOffsetSignItem = offset.signItem;
  v.alternateOffset = offset.magnitude;
  // The stored time zone name shows as the alternate time scale name; the save cuts it back to
  // four bytes.
  v.alternateTimeScaleName = ModelTextToUtf8(f.stdTimeZoneName);
  return v;
}
