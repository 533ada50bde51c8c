#include "editor/PtpFormCheck.h"

#include <cstdio>

#include "editor/FormReading.h"
#include "editor/PtpChoiceLists.h"
#include "editor/PtpFieldText.h"
#include "model/PTPTextForms.h"

namespace {

const char* const kClockTypeLabel = "Clock Type:";
const char* const kProfileLabel = "Profile:";
const char* const kSdoIdLabel = "Stand. Dev. Org. ID (SdoId):";
const char* const kDomainLabel = "Domain Number:";
const char* const kTimeoutLabel = "Announce Receipt Timeout:";
const char* const kClockStratumLabel = "Clock Stratum:";
const char* const kClockVarianceLabel = "Clock Variance:";
const char* const kCapacityLabel = "Max. Requests (Capacity):";
const char* const kDurationLabel = "Transmission Duration:";
const char* const kGroupIdsLabel = "Group IDs:";
const char* const kValidityLabel = "Recommendation Validity:";
const char* const kMessageTypeSpecificLabel = "Message Type Specific:";
const char* const kUtcOffsetLabel = "UTC Offset:";
const char* const kGmStratumLabel = "GM Clock Stratum:";
const char* const kGmVarianceLabel = "GM Clock Variance:";
const char* const kPriority1Label = "GM Priority 1:";
const char* const kClockClassLabel = "GM Clock Class:";
const char* const kPriority2Label = "GM Priority 2:";
const char* const kStepsRemovedLabel = "Steps Removed:";
const char* const kGmClockIdLabel = "GM Clock ID:";
const char* const kCustomTimeSourceLabel = "Custom GM Time Source:";
const char* const kFrameRateLabel = "System Frame Rate:";
const char* const kLocalOffsetLabel = "Current Local Offset:";
const char* const kJamTimeLabel = "Daily Jam Time:";
const char* const kGrandmasterIdLabel = "Grandmaster ID:";
const char* const kInaccuracyLabel = "Network Time Inaccuracy:";
const char* const kAlternateOffsetLabel = "Alternate Time Offset:";

constexpr int kCustomTimeSourceItem = 8;
constexpr int32_t kCustomFrameRateItem = 6;

// A number of at most `max` (hexadecimal with `hex`) and, unless
// `zeroAllowed`, not 0.
std::optional<FormFailure> CheckNumber(const std::string& text, uint64_t max, bool zeroAllowed, const char* label,
                                       bool hex = false) {
  const std::optional<uint64_t> value = hex ? ReadHexNumber(text, max) : ReadNumber(text, max);
  if (!value || (!zeroAllowed && *value == 0)) return InvalidValueFailure(text, label);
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
  return (sdoId >= 0x001 && sdoId <= 0x0FF) || (sdoId >= 0x101 && sdoId <= 0x1FF);
}

std::string SdoIdQuestion(uint64_t sdoId) {
  char text[160];
  std::snprintf(text, sizeof text,
                "SdoId 0x%03X is not in the allowed range.\nPossible values are 0x000, 0x100 and 0x200-0xFFF.\n"
                "Use 0x000, instead?",
                unsigned(sdoId));
  return text;
}

std::optional<FormFailure> CheckGmClockIdentity(const PtpQualityForm& quality) {
  if (ReadGmClockIdentity(quality) == 0) return InvalidValueFailure(quality.gmClockId, kGmClockIdLabel);
  return std::nullopt;
}

}  // namespace

uint64_t ReadGmClockIdentity(const PtpQualityForm& quality) {
  return quality.customGmClockId ? ParseClockIdentity(quality.gmClockId) : kOwnClockIdentity;
}

uint64_t ReadParentClockIdentity(const PtpQualityForm& quality) {
  if (!quality.customGmClockId || !quality.customParentClockId) return kOwnClockIdentity;
  return ParseClockIdentity(quality.parentClockId);
}

std::optional<FormFailure> CheckPtpChoices(const PtpPageForm& page) {
  if (!page.clockTypeListed) return InvalidValueFailure("", kClockTypeLabel);
  if (!page.profileListed) return InvalidValueFailure("", kProfileLabel);
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpVersion(PtpPageForm& page, const FormAsk& ask) {
  if (page.version == 1) {
    if (page.subdomain.empty()) return ErrorFailure("Error", "Subdomain may not be empty!");
    if (page.delayReqInterval < 0 &&
        ask({"Attention",
             "Delay Request Intervals smaller than\n1/s are not supported in PTPv1.\nShall it be changed?"}))
      page.delayReqInterval = 0;
  }
  if (page.version == kPtpVersion21) {
    const std::optional<uint64_t> sdoId = ReadHexNumber(page.sdoId, 0xFFFF);
    if (!sdoId) return InvalidValueFailure(page.sdoId, kSdoIdLabel);
    if (SdoIdOutsideRange(*sdoId)) {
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
    const std::optional<uint64_t> timeout = ReadNumber(page.announceReceiptTimeout, 255);
    if (!timeout || *timeout < 2 || *timeout > 10)
      return InvalidValueFailure(page.announceReceiptTimeout, kTimeoutLabel);
  }
  if (page.clockType == kPtpMaster || page.clockType == kPtpControllerOrAuto) return CheckGmClockIdentity(form.quality);
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpUnicast(const PtpForm& form, int protocol) {
  const PtpPageForm& page = form.page;
  if (page.transmission != kPtpUnicast) return std::nullopt;
  if (page.clockType == kPtpMaster) {
    if (auto f = CheckNumber(page.capacity, UINT32_MAX, false, kCapacityLabel)) return f;
    return CheckGmClockIdentity(form.quality);
  }
  if (auto f = CheckNumber(page.transmissionDuration, UINT32_MAX, false, kDurationLabel)) return f;
  if (page.clockType == kPtpSlave) return CheckPtpUnicastSlave(page, protocol);
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpUnicastSlave(const PtpPageForm& page, int protocol) {
  if (page.loadBalancing) {
    const std::optional<std::vector<uint8_t>> ids = ParseGroupIds(page.groupIds);
    if (!ids || ids->empty()) return InvalidValueFailure(page.groupIds, kGroupIdsLabel);
    if (auto f = CheckNumber(page.recommendationValidity, 255, false, kValidityLabel)) return f;
  }
  // The labels read as the load-balancing box has set them.
  const PtpMasterLabels labels = PtpMasterLabelsFor(page.loadBalancing);
  if (ReadMasterAddress(page.primaryMaster, protocol)->IsZero())
    return InvalidValueFailure(MasterAddressText(page.primaryMaster, protocol), labels.primary);
  if (page.alternateMasterOn && ReadMasterAddress(page.alternateMaster, protocol)->IsZero())
    return InvalidValueFailure(MasterAddressText(page.alternateMaster, protocol), labels.alternate);
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpNumbers(const PtpForm& form) {
  const PtpPageForm& page = form.page;
  if (auto f = CheckNumber(page.sdoId, 0xFFFF, true, kSdoIdLabel, true)) return f;
  if (auto f = CheckNumber(page.domain, 255, true, kDomainLabel)) return f;
  if (auto f = CheckNumber(page.announceReceiptTimeout, 255, true, kTimeoutLabel)) return f;
  if (page.version == 1) {
    if (auto f = CheckNumber(page.clockStratumV1, 255, true, kClockStratumLabel)) return f;
    if (auto f = CheckVariance(page.clockVarianceV1, kClockVarianceLabel)) return f;
  }
  if (auto f = CheckNumber(page.messageTypeSpecific, UINT32_MAX, true, kMessageTypeSpecificLabel, true)) return f;
  if (auto f = CheckNumber(page.utcOffset, 65535, true, kUtcOffsetLabel)) return f;
  if (!IsPtpMaster(page)) return std::nullopt;
  const PtpQualityForm& quality = form.quality;
  if (auto f = CheckNumber(quality.gmClockStratumV1, 255, true, kGmStratumLabel)) return f;
  if (auto f = CheckVariance(quality.gmClockVarianceV1, kGmVarianceLabel)) return f;
  if (auto f = CheckNumber(quality.priority1, 255, true, kPriority1Label)) return f;
  if (auto f = CheckNumber(quality.clockClass, 255, true, kClockClassLabel)) return f;
  if (auto f = CheckNumber(quality.clockVariance, 65535, true, kGmVarianceLabel)) return f;
  if (auto f = CheckNumber(quality.priority2, 255, true, kPriority2Label)) return f;
  if (auto f = CheckNumber(quality.stepsRemoved, 65535, true, kStepsRemovedLabel)) return f;
  if (quality.timeSourceChoice == kCustomTimeSourceItem)
    return CheckNumber(quality.customTimeSource, 255, true, kCustomTimeSourceLabel, true);
  return std::nullopt;
}

std::optional<FormFailure> CheckPtpSmpte(const PtpForm& form) {
  if (form.page.profile != kPtpProfileSmpte || !IsPtpMaster(form.page)) return std::nullopt;
  const PtpSmpteForm& smpte = form.smpte;
  if (smpte.frameRate == kCustomFrameRateItem)
    if (auto f = CheckNumber(smpte.customFrameRate, 65535, false, kFrameRateLabel)) return f;
  if (auto f = CheckOffset(smpte.localOffsetSign, smpte.localOffset, kLocalOffsetLabel)) return f;
  return CheckNumber(smpte.dailyJamTime, 255, true, kJamTimeLabel);
}

std::optional<FormFailure> CheckPtpC37238(const PtpForm& form) {
  const PtpPageForm& page = form.page;
  if (page.transmission != kPtpMulticast || page.profile != kPtpProfileC37238) return std::nullopt;
  if (page.clockType != kPtpMaster && page.clockType != kPtpControllerOrAuto) return std::nullopt;
  const PtpC37238Form& c37238 = form.c37238;
  const std::optional<uint64_t> id = ReadHexNumber(c37238.grandmasterId, UINT32_MAX);
  // The 2011 edition's IDs are one byte but 0x00-0x02 and 0xFF; either
  // edition keeps 16 bits.
  const bool refused = !id || *id > 0xFFFF || (page.profileVersion == 0 && (*id < 3 || *id > 254));
  if (refused) return InvalidValueFailure(c37238.grandmasterId, kGrandmasterIdLabel);
  if (auto f = CheckNumber(c37238.timeInaccuracy, UINT32_MAX, true, kInaccuracyLabel)) return f;
  return CheckOffset(c37238.alternateOffsetSign, c37238.alternateOffset, kAlternateOffsetLabel);
}

std::optional<FormFailure> CheckPtpPages(PtpForm& form, int protocol, const FormAsk& ask,
                                         const PtpInterleavedChecks& interleaved) {
  if (auto f = CheckPtpChoices(form.page)) return f;
  if (auto f = CheckPtpVersion(form.page, ask)) return f;
  if (interleaved.securityKeys)
    if (auto f = interleaved.securityKeys()) return f;
  if (auto f = CheckPtpMulticast(form)) return f;
  if (auto f = CheckPtpUnicast(form, protocol)) return f;
  if (interleaved.controlledMasters)
    if (auto f = interleaved.controlledMasters()) return f;
  if (auto f = CheckPtpNumbers(form)) return f;
  if (auto f = CheckPtpSmpte(form)) return f;
  return CheckPtpC37238(form);
}
