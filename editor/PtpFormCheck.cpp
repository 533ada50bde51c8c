/*
 * Checks the PTP pages' form values on OK and returns the first failure, attached to its control's
 * field ID. CheckPtpPages runs the stages in a fixed order: choices, version, the caller's
 * security-key check, multicast, unicast, the caller's controlled-masters check, numbers, SMPTE
 * and C37.238. Choice rows are checked only where ComputePtpVisibility shows them for the given
 * network protocol. Among the stages here, only CheckPtpVersion changes the form, and only after a
 * Yes.
 */
#include "editor/PtpFormCheck.h"

#include <cstdio>

#include "editor/FieldLabels.h"
#include "editor/FormReading.h"
#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"
#include "editor/PtpVisibility.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/PTPTextForms.h"

namespace {

constexpr int kCustomTimeSourceItem = 8;
constexpr int32_t kCustomFrameRateItem = 6;
constexpr int kLockingStatusItems = 5;

// A choice whose value has no item (`item` below 0) shows none: refused,
// naming the stored value as `valueText`.
std::optional<FormFailure> CheckListed(int item, std::string valueText, const char* label) {
  // An item of 0 or more passes with nullopt, so callers' `if (auto f = ...)` moves on to the next
  // check.
  if (item >= 0) return std::nullopt;
  return InvalidValueFailure(std::move(valueText), label);
}

std::string HexByteText(uint8_t value) {
  char text[8];
  // The value prints as two uppercase hex digits, so 0x2B shows as "0x2B"; the longest text,
  // "0xFF" plus its terminator, fits the 8 bytes.
  std::snprintf(text, sizeof text, "0x%02X", unsigned(value));
  return text;
}

// The rows and pages the form shows, as the rules show them for its values.
PtpVisibility VisibilityOf(const PtpForm& form, int protocol) {
  const PtpPageForm& page = form.page;
  PtpVisibilityInput in;
  in.version = page.version;
  in.transmission = page.transmission;
  in.clockType = page.clockType;
  in.profile = page.profile;
  in.profileVersion = page.profileVersion;
  in.protocol = protocol;
  in.security = page.security;
  in.delayMechanism = page.delayMechanism;
  // A custom-identity box maps to choice 1 and the unit's own identity to choice 0.
  in.gmClockId = form.quality.customGmClockId ? 1 : 0;
  in.parentClockId = form.quality.customParentClockId ? 1 : 0;
  in.timeSource = form.quality.timeSourceChoice;
  in.frameRate = form.smpte.frameRate;
  in.includeAtoi = form.c37238.includeAtoi;
  return ComputePtpVisibility(in);
}

struct ShownInterval {
  PtpShown row;
  int8_t value;
  const char* label;
  int field;
};

// The PTP page's choices after the version, transmission type, clock type
// and profile, where their rows show.
std::optional<FormFailure> CheckPtpRowChoices(const PtpPageForm& page, const PtpVisibility& shown) {
  using S = PtpShown;
  // Only profile versions 0 and 1 have items, so any other value is refused while the row shows.
  if (shown.Shows(S::ProfileVersionRow))
    if (auto f =
            CheckListed(PtpItemOf(page.profileVersion, 2), std::to_string(page.profileVersion), kProfileVersionLabel))
      return OnField(kIdPtpProfileVersion, f);
  // Scopes 0 to 15 have items; 16 and above are refused.
  if (shown.Shows(S::ScopeRow))
    if (auto f = CheckListed(PtpItemOf(page.ipv6Scope, 16), std::to_string(page.ipv6Scope), kMulticastScopeLabel))
      return OnField(kIdPtpMulticastScope, f);
  const ShownInterval intervals[] = {
      {S::AnnounceRow, page.announceInterval, kAnnounceIntervalLabel, kIdPtpAnnounceInterval},
      {S::SyncRow, page.syncInterval, kSyncIntervalLabel, kIdPtpSyncInterval},
      {S::DelayRequestRow, page.delayReqInterval, kDelayRequestIntervalLabel, kIdPtpDelayRequestInterval}};
  // Announce is checked before sync, and sync before delay request. The first shown interval
  // outside -7..7 is the one refused.
  for (const ShownInterval& interval : intervals)
    if (shown.Shows(interval.row))
      if (auto f = CheckListed(PtpIntervalItem(interval.value), std::to_string(interval.value), interval.label))
        return OnField(interval.field, f);
  if (shown.Shows(S::DelayMechanismRow))
    return OnField(kIdPtpDelayMechanism, CheckListed(PtpItemOf(page.delayMechanism, 2),
                                                     std::to_string(page.delayMechanism), kDelayMechanismLabel));
  return std::nullopt;
}

std::optional<FormFailure> CheckVariance(const std::string& text, const char* label) {
  if (!ParsePtpV1Variance(text)) return InvalidValueFailure(text, label);
  return std::nullopt;
}

std::optional<FormFailure> CheckOffset(int sign, const std::string& text, const char* label) {
  if (!ReadPtpOffset(sign, text)) return InvalidValueFailure(text, label);
  return std::nullopt;
}

// The SdoIds below 0x200 that are not 0x000 or 0x100.
bool SdoIdOutsideRange(uint64_t sdoId) {
  // For example, 0x0FF and 0x101 are refused, while 0x000, 0x100 and 0x200 pass.
  return (sdoId >= 0x001 && sdoId <= 0x0FF) || (sdoId >= 0x101 && sdoId <= 0x1FF);
}

std::string SdoIdQuestion(uint64_t sdoId) {
  char text[160];
  // "%03X" pads to three digits, so 0x5 shows as "0x005". Only values up to 0x1FF reach this
  // question.
  std::snprintf(text, sizeof text,
                "SdoId 0x%03X is not in the allowed range.\nPossible values are 0x000, 0x100 and 0x200-0xFFF.\n"
                "Use 0x000, instead?",
                unsigned(sdoId));
  return text;
}

std::optional<FormFailure> CheckGmClockIdentity(const PtpQualityForm& quality) {
  // A result of 0 is refused however it arose. With the box off, the identity is
  // kOwnClockIdentity, which is not 0, so only a custom text can be refused.
  if (ReadGmClockIdentity(quality) == 0) return InvalidValueFailure(quality.gmClockId, kGmClockIdLabel);
  return std::nullopt;
}

}  // namespace

uint64_t ReadGmClockIdentity(const PtpQualityForm& quality) {
  return quality.customGmClockId ? ParseClockIdentity(quality.gmClockId) : kOwnClockIdentity;
}

uint64_t ReadParentClockIdentity(const PtpQualityForm& quality) {
  // The parent identity is custom only while the grandmaster identity is custom too; otherwise it
  // is the unit's own identity.
  if (!quality.customGmClockId || !quality.customParentClockId) return kOwnClockIdentity;
  return ParseClockIdentity(quality.parentClockId);
}

std::optional<FormFailure> CheckPtpChoices(const PtpForm& form, int protocol) {
  const PtpPageForm& page = form.page;
  // The version and transmission come first, then the listed flags of clock type and profile,
  // because the row visibility used last is computed from these values.
  if (auto f = CheckListed(PtpVersionItem(page.version), std::to_string(page.version), kPtpVersionLabel))
    return OnField(kIdPtpVersion, f);
  // Only transmission 0 (unicast) and 1 (multicast) have items.
  if (auto f = CheckListed(PtpItemOf(page.transmission, 2), std::to_string(page.transmission), kTransmissionTypeLabel))
    return OnField(kIdPtpTransmissionType, f);
  if (!page.clockTypeListed)
    return OnField(kIdPtpClockType, InvalidValueFailure(std::to_string(page.clockType), kClockTypeLabel));
  if (!page.profileListed)
    return OnField(kIdPtpProfile, InvalidValueFailure(std::to_string(page.profile), kProfileLabel));
  return CheckPtpRowChoices(page, VisibilityOf(form, protocol));
}

std::optional<FormFailure> CheckPtpVersion(PtpPageForm& page, const FormAsk& ask) {
  // For PTPv1, the custom subdomain must not be empty. A negative delay-request interval is
  // offered 0, and No keeps the negative value.
  if (page.version == 1) {
    if (page.subdomain.empty())
      return OnField(kIdPtpCustomSubdomain, ErrorFailure("Error", "Subdomain may not be empty!"));
    if (page.delayReqInterval < 0 &&
        ask({"Attention",
             "Delay Request Intervals smaller than\n1/s are not supported in PTPv1.\nShall it be changed?"}))
      page.delayReqInterval = 0;
  }
  if (page.version == kPtpVersion21) {
    // The SdoId is read as hex up to 0xFFFF; text that does not read is refused before any
    // question is asked.
    const std::optional<uint64_t> sdoId = ReadHexNumber(page.sdoId, 0xFFFF);
    if (!sdoId) return OnField(kIdPtpSdoId, InvalidValueFailure(page.sdoId, kSdoIdLabel));
    if (SdoIdOutsideRange(*sdoId)) {
      // No ends OK with a failure of kind kNoBox. Yes sets "000" and the checks go on.
      if (!ask({"Attention", SdoIdQuestion(*sdoId)})) {
        FormFailure stay;
        stay.kind = FailureKind::kNoBox;
        return stay;
      }
      page.sdoId = "000";
    }
  }
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpMulticast(const PtpForm& form) {
  const PtpPageForm& page = form.page;
  if (page.transmission != kPtpMulticast) return std::nullopt;
  // A PTPv1 group hides the timeout: its value is not refused.
  if (PtpV2OrLater(page.version)) {
    // A multicast PTPv2 or later timeout must read as 2 to 10; for example, "1" and "11" are
    // refused.
    const std::optional<uint64_t> timeout = ReadNumber(page.announceReceiptTimeout, 255);
    if (!timeout || *timeout < 2 || *timeout > 10)
      return OnField(kIdPtpAnnounceReceiptTimeout,
                     InvalidValueFailure(page.announceReceiptTimeout, kAnnounceReceiptTimeoutLabel));
  }
  // A multicast Master or Auto also needs a grandmaster identity.
  if (page.clockType == kPtpMaster || page.clockType == kPtpControllerOrAuto)
    return OnField(kIdGmClockIdText, CheckGmClockIdentity(form.quality));
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpUnicast(const PtpForm& form, int protocol) {
  const PtpPageForm& page = form.page;
  if (page.transmission != kPtpUnicast) return std::nullopt;
  // A unicast Master checks its capacity and its grandmaster identity, and does not check the
  // transmission duration.
  if (page.clockType == kPtpMaster) {
    if (auto f = CheckNumber(page.capacity, UINT32_MAX, false, kCapacityLabel)) return OnField(kIdPtpCapacity, f);
    return OnField(kIdGmClockIdText, CheckGmClockIdentity(form.quality));
  }
  // A Slave and a Controller both check the transmission duration; only a Slave goes on to its
  // master addresses.
  if (auto f = CheckNumber(page.transmissionDuration, UINT32_MAX, false, kTransmissionDurationLabel))
    return OnField(kIdPtpTransmissionDuration, f);
  if (page.clockType == kPtpSlave) return CheckPtpUnicastSlave(page, protocol);
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpUnicastSlave(const PtpPageForm& page, int protocol) {
  // With load balancing on, an empty text parses to an empty list and is refused, while "0,,1"
  // passes as [0, 1].
  if (page.loadBalancing) {
    const std::optional<std::vector<uint8_t>> ids = ParseGroupIds(page.groupIds);
    if (!ids || ids->empty()) return OnField(kIdPtpGroupIds, InvalidValueFailure(page.groupIds, kGroupIdsLabel));
    if (auto f = CheckNumber(page.recommendationValidity, 255, false, kRecommendationValidityLabel))
      return OnField(kIdPtpRecommendationValidity, f);
  }
  // The labels read as the load-balancing box has set them.
  const PtpMasterLabels labels = PtpMasterLabelsFor(page.loadBalancing);
  // The address field IDs are offset from the MAC field's ID: IPv4 by 1, IPv6 by 2, and any other
  // protocol uses the MAC field itself.
  const int family = protocol == kProtocolItemIPv4 ? 1 : protocol == kProtocolItemIPv6 ? 2 : 0;
  if (ReadMasterAddress(page.primaryMaster, protocol)->IsZero())
    return OnField(kIdPtpPrimaryMasterMac + family,
                   InvalidValueFailure(MasterAddressText(page.primaryMaster, protocol), labels.primary));
  // The alternate address is checked only while its box is on.
  if (page.alternateMasterOn && ReadMasterAddress(page.alternateMaster, protocol)->IsZero())
    return OnField(kIdPtpAlternateMasterMac + family,
                   InvalidValueFailure(MasterAddressText(page.alternateMaster, protocol), labels.alternate));
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpNumbers(const PtpForm& form, int protocol) {
  const PtpPageForm& page = form.page;
  // The SdoId, domain and timeout texts are checked for every version and transmission type, not
  // only where their rows show.
  if (auto f = CheckNumber(page.sdoId, 0xFFFF, true, kSdoIdLabel, true)) return OnField(kIdPtpSdoId, f);
  if (auto f = CheckNumber(page.domain, 255, true, kDomainLabel)) return OnField(kIdPtpDomain, f);
  if (auto f = CheckNumber(page.announceReceiptTimeout, 255, true, kAnnounceReceiptTimeoutLabel))
    return OnField(kIdPtpAnnounceReceiptTimeout, f);
  if (page.version == 1) {
    if (auto f = CheckNumber(page.clockStratumV1, 255, true, kClockStratumV1Label))
      return OnField(kIdPtpClockStratumV1, f);
    if (auto f = CheckVariance(page.clockVarianceV1, kClockVarianceV1Label)) return OnField(kIdPtpClockVarianceV1, f);
  }
  if (auto f = CheckNumber(page.messageTypeSpecific, UINT32_MAX, true, kMessageTypeSpecificLabel, true))
    return OnField(kIdPtpMessageTypeSpecific, f);
  if (auto f = CheckNumber(page.utcOffset, 65535, true, kUtcOffsetLabel)) return OnField(kIdPtpUtcOffset, f);
  // The PTP Quality page's numbers are checked only for the clocks IsPtpMaster accepts.
  if (!IsPtpMaster(page)) return std::nullopt;
  const PtpQualityForm& quality = form.quality;
  const PtpVisibility shown = VisibilityOf(form, protocol);
  if (auto f = CheckNumber(quality.gmClockStratumV1, 255, true, kGmClockStratumV1Label))
    return OnField(kIdGmClockStratumV1, f);
  if (auto f = CheckVariance(quality.gmClockVarianceV1, kGmClockVarianceLabel)) return OnField(kIdGmClockVarianceV1, f);
  if (auto f = CheckNumber(quality.priority1, 255, true, kGmPriority1Label)) return OnField(kIdGmPriority1, f);
  if (auto f = CheckNumber(quality.clockClass, 255, true, kGmClockClassLabel)) return OnField(kIdGmClockClass, f);
  // Accuracy is checked only while the quality block shows; a value without an item, such as 0x35,
  // is named in hex.
  if (shown.Shows(PtpShown::QualityBlock))
    if (auto f = CheckListed(PtpAccuracyItem(quality.clockAccuracy), HexByteText(quality.clockAccuracy),
                             kGmClockAccuracyLabel))
      return OnField(kIdGmClockAccuracy, f);
  if (auto f = CheckNumber(quality.clockVariance, 65535, true, kGmClockVarianceLabel))
    return OnField(kIdGmClockVariance, f);
  if (auto f = CheckNumber(quality.priority2, 255, true, kGmPriority2Label)) return OnField(kIdGmPriority2, f);
  if (auto f = CheckNumber(quality.stepsRemoved, 65535, true, kStepsRemovedLabel)) return OnField(kIdGmStepsRemoved, f);
  if (shown.Shows(PtpShown::TimeSourceRow))
    if (auto f = CheckListed(PtpItemOf(quality.timeSourceChoice, kCustomTimeSourceItem + 1),
                             std::to_string(quality.timeSourceChoice), kGmTimeSourceLabel))
      return OnField(kIdGmTimeSource, f);
  // The custom time-source text is checked whenever choice 8 is held, whether or not its row
  // shows.
  if (quality.timeSourceChoice == kCustomTimeSourceItem)
    if (auto f = CheckNumber(quality.customTimeSource, 255, true, kCustomTimeSourceLabel, true))
      return OnField(kIdGmCustomTimeSource, f);
  if (shown.Shows(PtpShown::TimeScaleRow))
    return OnField(kIdGmTimeScale,
                   CheckListed(PtpItemOf(quality.timeScale, 2), std::to_string(quality.timeScale), kTimeScaleLabel));
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpSmpte(const PtpForm& form) {
  // SMPTE is position 3 in both the unicast and multicast lists, so no transmission check is
  // needed here.
  if (form.page.profile != kPtpProfileSmpte || !IsPtpMaster(form.page)) return std::nullopt;
  const PtpSmpteForm& smpte = form.smpte;
  // Frame-rate items run 0 to 6, and item 6 takes its rate from the custom text, up to 65535.
  if (auto f = CheckListed(PtpItemOf(smpte.frameRate, kCustomFrameRateItem + 1), std::to_string(smpte.frameRate),
                           kFrameRateLabel))
    return OnField(kIdFrameRate, f);
  if (smpte.frameRate == kCustomFrameRateItem)
    if (auto f = CheckNumber(smpte.customFrameRate, 65535, false, kFrameRateLabel))
      return OnField(kIdCustomFrameRate, f);
  if (auto f = CheckListed(PtpItemOf(smpte.lockingStatus, kLockingStatusItems), std::to_string(smpte.lockingStatus),
                           kLockingStatusLabel))
    return OnField(kIdLockingStatus, f);
  if (auto f = CheckOffset(smpte.localOffsetSign, smpte.localOffset, kLocalOffsetLabel))
    return OnField(kIdLocalOffset, f);
  return OnField(kIdDailyJamTime, CheckNumber(smpte.dailyJamTime, 255, true, kDailyJamTimeLabel));
}

std::optional<FormFailure> CheckPtpC37238(const PtpForm& form) {
  const PtpPageForm& page = form.page;
  // Position 1 is C37.238 only in the multicast list, so the transmission must be checked too.
  if (page.transmission != kPtpMulticast || page.profile != kPtpProfileC37238) return std::nullopt;
  if (page.clockType != kPtpMaster && page.clockType != kPtpControllerOrAuto) return std::nullopt;
  const PtpC37238Form& c37238 = form.c37238;
  const std::optional<uint64_t> id = ReadHexNumber(c37238.grandmasterId, UINT32_MAX);
  // The 2011 edition's IDs are one byte but 0x00-0x02 and 0xFF; either
  // edition keeps 16 bits.
  const bool refused = !id || *id > 0xFFFF || (page.profileVersion == 0 && (*id < 3 || *id > 254));
  if (refused) return OnField(kIdGrandmasterId, InvalidValueFailure(c37238.grandmasterId, kGrandmasterIdLabel));
  if (auto f = CheckNumber(c37238.timeInaccuracy, UINT32_MAX, true, kTimeInaccuracyLabel))
    return OnField(kIdTimeInaccuracy, f);
  return OnField(kIdAlternateOffset,
                 CheckOffset(c37238.alternateOffsetSign, c37238.alternateOffset, kAlternateOffsetLabel));
}

std::optional<FormFailure> CheckPtpPages(PtpForm& form, int protocol, const FormAsk& ask,
                                         const PtpInterleavedChecks& interleaved) {
  // Each stage returns its first failure and stops the rest. An empty interleaved function is
  // skipped, and its check is run between the stages shown.
  if (auto f = CheckPtpChoices(form, protocol)) return f;
  if (auto f = CheckPtpVersion(form.page, ask)) return f;
  if (interleaved.securityKeys)
    if (auto f = interleaved.securityKeys()) return f;
  if (auto f = CheckPtpMulticast(form)) return f;
  if (auto f = CheckPtpUnicast(form, protocol)) return f;
  if (interleaved.controlledMasters)
    if (auto f = interleaved.controlledMasters()) return f;
  if (auto f = CheckPtpNumbers(form, protocol)) return f;
  if (auto f = CheckPtpSmpte(form)) return f;
  return CheckPtpC37238(form);
}
