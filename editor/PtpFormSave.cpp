/*
 * Writes the PTP form into the three parameter objects, branching on transmission type, clock
 * type, profile and version so that each setter runs only for a value the form's shown rows carry.
 * SavePtpForm writes the page's common values, hands the intervals to SaveIntervals and the
 * unicast values to SaveUnicast, then, for a master only, goes on to the Quality page and to the
 * profile page that matches. The number texts are read with the limits of their fields, so the
 * casts after each read keep the value that was checked.
 */
#include "editor/PtpFormSave.h"

#include "editor/FormReading.h"
#include "editor/PtpFieldText.h"
#include "editor/PtpFormCheck.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/Utf8Text.h"

namespace {

// Record widths of the PTP texts.
constexpr size_t kSubdomainBytes = 16, kIdentifierBytes = 5, kTimeZoneBytes = 4;

// Each reads a decimal text with the largest value of its type as the limit given to
// ReadCheckedNumber, so the cast to that type keeps the number read.
uint8_t U8(const std::string& text) { return uint8_t(ReadCheckedNumber(text, 255)); }
uint16_t U16(const std::string& text) { return uint16_t(ReadCheckedNumber(text, 65535)); }
uint32_t U32(const std::string& text) { return uint32_t(ReadCheckedNumber(text, UINT32_MAX)); }

// Which intervals a group uses: a multicast non-slave and a unicast Slave write all three, a
// unicast Controller or Auto only the announce interval, a multicast Slave only the delay request
// interval, and a unicast Master none. Only multicast writes the delay mechanism, and the hybrid
// box only with mechanism 1.
void SaveIntervals(const PtpPageForm& page, KRTPTPParams& params) {
  const bool unicast = page.transmission == kPtpUnicast, multicast = page.transmission == kPtpMulticast;
  const bool all = (multicast && page.clockType != kPtpSlave) || (unicast && page.clockType == kPtpSlave);
  if (all || (unicast && page.clockType == kPtpControllerOrAuto)) params.SetAnnounceInterval(page.announceInterval);
  if (all) params.SetSyncInterval(page.syncInterval);
  if (all || (multicast && page.clockType == kPtpSlave)) params.SetDelayReqInterval(page.delayReqInterval);
  if (!multicast) return;
  params.SetDelayMechanism(page.delayMechanism);
  if (page.delayMechanism == 1) params.SetHybridMode(page.hybrid);
}

void SaveUnicast(const PtpPageForm& page, int protocol, KRTPTPUnicastParams& unicast) {
  // Multicast groups keep every unicast value they held.
  if (page.transmission != kPtpUnicast) return;
  // A Master stops after its capacity; a Slave or Controller writes its transmission duration, and
  // only a Slave goes on to the values below.
  if (page.clockType == kPtpMaster) {
    unicast.SetMaxRequestsPerSecond(int32_t(U32(page.capacity)));
    return;
  }
  unicast.SetTransmissionDuration(int32_t(U32(page.transmissionDuration)));
  if (page.clockType != kPtpSlave) return;
  unicast.SetUseLoadBalancing(page.loadBalancing);
  // With load balancing off, the group IDs, the recommendation validity and the hopping box keep
  // their stored values.
  if (page.loadBalancing) {
    // The list is rebuilt from nothing, so a text that does not parse leaves it empty rather than
    // keeping the old IDs.
    unicast.ClearGroupIds();
    for (uint8_t id : ParseGroupIds(page.groupIds).value_or(std::vector<uint8_t>())) unicast.AddGroupId(id);
    unicast.SetRecommendationValidity(U8(page.recommendationValidity));
    unicast.SetAvoidMasterHopping(page.avoidMasterHopping);
  }
  unicast.GetPrimaryMasterAddress()->Assign(ReadMasterAddress(page.primaryMaster, protocol).get());
  // The box shown off is no alternate master: the model's zero address.
  if (page.alternateMasterOn) {
    unicast.GetAlternateMasterAddress()->Assign(ReadMasterAddress(page.alternateMaster, protocol).get());
  } else {
    // ViewPtpPage reads this zero address back as the alternate master box turned off.
    unicast.GetAlternateMasterAddress()->SetIPv4(0);
  }
}

// Writes the PTPv1 grandmaster values and the later versions' quality values together, whatever
// the version; a V1 variance text that does not parse stores 0.
void SaveQuality(const PtpQualityForm& quality, KRTPTPParams& params) {
  params.SetGmClockStratumV1(U8(quality.gmClockStratumV1));
  params.SetGmClockVarianceV1(ParsePtpV1Variance(quality.gmClockVarianceV1).value_or(0));
  params.SetGmClockIdentifierV1(CutUtf8ToBytes(quality.gmClockIdentifierV1, kIdentifierBytes));
  params.SetGmIsPreferredV1(quality.gmIsPreferredV1);
  params.SetParentClockIdentity(ReadParentClockIdentity(quality));
  params.SetPriority1(U8(quality.priority1));
  params.SetClockClass(U8(quality.clockClass));
  params.SetClockAccuracy(quality.clockAccuracy);
  params.SetClockVariance(U16(quality.clockVariance));
  params.SetPriority2(U8(quality.priority2));
  params.SetStepsRemoved(U16(quality.stepsRemoved));
  params.SetGrandmasterIdentity(ReadGmClockIdentity(quality));
  params.SetTimeSourceChoice(quality.timeSourceChoice);
  // Only item 8 stores the custom text, read as hexadecimal up to FF; any other item keeps the
  // stored code.
  if (quality.timeSourceChoice == 8) params.SetTimeSource(uint8_t(ReadCheckedHexNumber(quality.customTimeSource, 255)));
  params.SetTimeScale(quality.timeScale);
  params.SetTimeTraceable(quality.timeTraceable);
  params.SetFrequencyTraceable(quality.frequencyTraceable);
  params.SetIgnoreBmca(quality.ignoreBmca);
}

void SaveSmpte(const PtpSmpteForm& smpte, KRTPTPProfileParams& profile) {
  profile.SetSystemFrameRate(smpte.frameRate);
  // Only item 6 of the frame rate list stores the custom rate; other items keep it as stored.
  if (smpte.frameRate == 6) profile.SetCustomFrameRate(U16(smpte.customFrameRate));
  profile.SetMasterLockingStatus(smpte.lockingStatus);
  profile.SetDropFrame(smpte.dropFrame);
  profile.SetColorFrameIndication(smpte.colorFrame);
  // The sign choice and the magnitude text are joined again into one signed offset, and 0 is
  // stored if they do not read.
  profile.SetCurrentLocalOffset(ReadPtpOffset(smpte.localOffsetSign, smpte.localOffset).value_or(0));
  profile.SetDailyJamTime(U8(smpte.dailyJamTime));
  profile.SetDaylightSavingCurrent(smpte.daylightSavingCurrent);
  profile.SetDaylightSavingNextDiscontinuity(smpte.daylightSavingNext);
  profile.SetDaylightSavingPreviousDailyJamTime(smpte.daylightSavingPrevious);
}

// `edition` is the page's profile version item: 0 for the 2011 edition, 1 for 2017, as
// ViewPtpC37238 formats them.
void SaveC37238(const PtpC37238Form& c37238, int32_t edition, KRTPTPProfileParams& profile) {
  profile.SetPowerProfileVersion(edition);
  // Read as hexadecimal up to FFFF for either edition, though the page shows two digits for the
  // 2011 edition.
  profile.SetGrandmasterId(uint16_t(ReadCheckedHexNumber(c37238.grandmasterId, 0xFFFF)));
  profile.SetNetworkTimeInaccuracy(int32_t(U32(c37238.timeInaccuracy)));
  profile.SetStdUtcOffset(ReadPtpOffset(c37238.alternateOffsetSign, c37238.alternateOffset).value_or(0));
  profile.SetTimeZoneName(CutUtf8ToBytes(c37238.alternateTimeScaleName, kTimeZoneBytes));
  // The indicator box belongs to the 2017 edition: the page neither loads
  // nor shows it for 2011, whose groups keep their flag.
  if (edition == 1) profile.SetIncludeAtoi(c37238.includeAtoi);
}

}  // namespace

void SavePtpForm(const PtpForm& form, int protocol, KRTPTPParams& params, KRTPTPProfileParams& profile,
                 KRTPTPUnicastParams& unicast) {
  const PtpPageForm& page = form.page;
  const bool multicast = page.transmission == kPtpMulticast;
  params.SetVersion(page.version);
  params.SetTransmissionType(page.transmission);
  params.SetClockMode(page.clockType);
  params.SetProfile(page.profile);
  // The IPv6 scope is written only for multicast over IPv6, and the forwardable MAC only for
  // multicast with the G.8275.1 profile; in every other case both keep the stored value.
  if (multicast) {
    if (protocol == kProtocolItemIPv6) params.SetIPv6MulticastScope(page.ipv6Scope);
    if (page.profile == kPtpProfileG82751) profile.SetForwardableMac(page.forwardableMac);
  }
  params.SetTwoStep(page.twoStep);
  // Subdomain, SdoId, domain and announce receipt timeout are written for every version, each read
  // to the width of its record.
  params.SetSubdomainName(CutUtf8ToBytes(page.subdomain, kSubdomainBytes));
  params.SetSdoId(uint16_t(ReadCheckedHexNumber(page.sdoId, 0xFFFF)));
  params.SetDomainNumber(U8(page.domain));
  params.SetAnnounceReceiptTimeout(U8(page.announceReceiptTimeout));
  SaveIntervals(page, params);
  // The PTPv1 clock values are written only for version 1; other versions keep them.
  if (page.version == 1) {
    params.SetClockStratumV1(U8(page.clockStratumV1));
    params.SetClockVarianceV1(ParsePtpV1Variance(page.clockVarianceV1).value_or(0));
    params.SetClockIdentifierV1(CutUtf8ToBytes(page.clockIdentifierV1, kIdentifierBytes));
  }
  SaveUnicast(page, protocol, unicast);
  // Read as hexadecimal over the full 32 bits; ViewPtpPage shows it with at least four lower-case
  // digits.
  params.SetMessageTypeSpecific(uint32_t(ReadCheckedHexNumber(page.messageTypeSpecific, UINT32_MAX)));
  params.SetCurrentUtcOffset(U16(page.utcOffset));
  if (page.version == kPtpVersion21) params.SetSecurityMechanism(page.security);
  // Groups for which IsPtpMaster does not hold stop here, so their Quality, SMPTE and C37.238
  // values keep what the group held.
  if (!IsPtpMaster(page)) return;
  SaveQuality(form.quality, params);
  if (page.profile == kPtpProfileSmpte) SaveSmpte(form.smpte, profile);
  // The SMPTE page is saved for either transmission type, the C37.238 page only for multicast.
  if (multicast && page.profile == kPtpProfileC37238) SaveC37238(form.c37238, page.profileVersion, profile);
}
