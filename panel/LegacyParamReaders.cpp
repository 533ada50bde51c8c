/*
 * Builds one model parameter object from the attribute text of one element. Each reader runs
 * ScanLegacyItems with its own key table, whose lambdas write into local defaults; the object is
 * then constructed from those locals. The NTP, PTP and unicast readers give null unless their
 * defining item appeared: serverIPAddress, profile and masterIPAddresses. The profile, date,
 * failure and VLAN readers always give a new object. Numbers are first clamped to the signed
 * 32-bit range and then cut to the width of their field.
 */
#include "panel/LegacyParamReaders.h"

#include <cmath>
#include <string>
#include <vector>

#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTVLANSimParams.h"
#include "panel/LegacyItemScan.h"

namespace {

// The conversions of the format: low bits of the item's number, a flag for a
// positive number.
uint8_t U8(const LegacyItem& item) { return uint8_t(LegacyNumber(item.value)); }
// S8 reinterprets the low byte, so "200" gives -56. U16 of "70000" gives 4464, and Flag treats 0
// and every negative number as false.
int8_t S8(const LegacyItem& item) { return int8_t(U8(item)); }
uint16_t U16(const LegacyItem& item) { return uint16_t(LegacyNumber(item.value)); }
int32_t S32(const LegacyItem& item) { return LegacyNumber(item.value); }
bool Flag(const LegacyItem& item) { return LegacyNumber(item.value) > 0; }

KRTRef<KRTNetAddr> NewZeroIPv4() { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t{0})); }

// Percent from a fraction ("0.95" gives 95), cut towards zero, low 8 bits.
uint8_t PercentOfFraction(std::string_view value) {
  const double percent = std::trunc(LegacyFraction(value) * 100);
  // The bound keeps the conversion to int64_t in range; a percent at or beyond it gives 0.
  // Otherwise only the low byte is kept, so "3" gives 300 and then 44.
  if (!(std::fabs(percent) < 9.0e18)) return 0;
  return uint8_t(int64_t(percent));
}

struct NtpPolling {
  int32_t mode;
  uint8_t exponent;
  uint16_t customIntervalMs;
  uint16_t fastSyncDefaultIntervalSecs;
};

// The poll choice of the format and its interval in seconds.
NtpPolling PollingOf(uint8_t choice, uint16_t intervalSecs) {
  // Choice 0 asks for a custom interval of 1 ms, and 1 for fast sync with intervalSecs as its
  // default. Choice 2 asks for a custom interval of intervalSecs in milliseconds, cut to 16 bits
  // (60 gives 60000, 66 gives 464). Any higher choice is used as the exponent itself.
  switch (choice) {
    case 0:
      return {kKRTNTPPollCustom, 0, 1, 0};
    case 1:
      return {kKRTNTPPollFastSync, 0, 0, intervalSecs};
    case 2:
      return {kKRTNTPPollCustom, 0, uint16_t(uint32_t(intervalSecs) * 1000u), 0};
    default:
      return {kKRTNTPPollExponent, choice, 0, 0};
  }
}

}  // namespace

// The server address starts as zero. Only a serverIPAddress item makes the result exist, and an
// address that fails to parse still counts, leaving zero.
KRTNTPParams* ParseLegacyNTPParams(std::string_view text, int32_t addressKind) {
  auto server = NewZeroIPv4();
  bool present = false;
  uint8_t stratum = 12, pollChoice = 4;
  int32_t sourcePortType = 0, refIdType = 3, refIdClock = 5;
  uint16_t customSourcePort = 1024, intervalSecs = 1, fastSyncIntervalMs = 1000, fastSyncDurationSecs = 50;
  int8_t precision = 0;
  // These three are taken from the clamped signed number, so "-1" gives 4294967295, but no text
  // gives a positive value above 2147483647.
  uint32_t rootDelay = 1000, rootDispersion = 10000, refId = 0;
  uint8_t fastSyncTargetPercentage = 95;
  // The destination port items are read and dropped, just as an unlisted item would be skipped.
  auto ignore = [](const LegacyItem&) {};
  // "refIDType" and "refIDClockType" stand before "refID", which would otherwise catch their items
  // by prefix.
  ScanLegacyItems(
      text, {
                {"serverIPAddress",
                 [&](const LegacyItem& i) {
                   ParseLegacyAddress(*server, i.value, addressKind);
                   present = true;
                 }},
                {"mode",
                 [&](const LegacyItem& i) {
                   // Zeroes only an address read before this item; a serverIPAddress item later in
                   // the text parses anew.
                   if (S32(i) == 0) server->SetIPv4(0);
                 }},
                {"stratum", [&](const LegacyItem& i) { stratum = U8(i); }},
                {"sourcePortType", [&](const LegacyItem& i) { sourcePortType = S32(i); }},
                {"customSourcePort", [&](const LegacyItem& i) { customSourcePort = U16(i); }},
                {"destinationPortType", ignore},
                {"customDestinationPort", ignore},
                {"precision", [&](const LegacyItem& i) { precision = S8(i); }},
                {"rootDelay", [&](const LegacyItem& i) { rootDelay = uint32_t(S32(i)); }},
                {"rootDispersion", [&](const LegacyItem& i) { rootDispersion = uint32_t(S32(i)); }},
                {"refIDType", [&](const LegacyItem& i) { refIdType = S32(i); }},
                {"refIDClockType", [&](const LegacyItem& i) { refIdClock = S32(i); }},
                {"refID", [&](const LegacyItem& i) { refId = uint32_t(S32(i)); }},
                {"pollInterval", [&](const LegacyItem& i) { pollChoice = U8(i); }},
                {"intervalSecs", [&](const LegacyItem& i) { intervalSecs = U16(i); }},
                {"fastSyncIntervalMs", [&](const LegacyItem& i) { fastSyncIntervalMs = U16(i); }},
                {"fastSyncDurationSecs", [&](const LegacyItem& i) { fastSyncDurationSecs = U16(i); }},
                {"fastSyncTargetFigure",
                 [&](const LegacyItem& i) { fastSyncTargetPercentage = PercentOfFraction(i.value); }},
            });
  if (!present) return nullptr;
  // With no pollInterval item the choice stays 4, which selects the exponent mode with exponent 4.
  const NtpPolling polling = PollingOf(pollChoice, intervalSecs);
  return new KRTNTPParams(4, stratum, polling.mode, polling.exponent, polling.customIntervalMs, fastSyncIntervalMs,
                          polling.fastSyncDefaultIntervalSecs, fastSyncDurationSecs, fastSyncTargetPercentage,
                          server.get(), precision, rootDelay, rootDispersion, refIdType, refIdClock, refId,
                          sourcePortType, customSourcePort, false, nullptr, 0);
}

// Only a profile item makes the result exist. addressKind belongs to the caller and stays as it
// was unless a networkProtocol of 0 sets it to kKRTParseMAC. Fields that no item names keep the
// values set here or those of KRTPTPParamsValues.
KRTPTPParams* ParseLegacyPTPParams(std::string_view text, int32_t& addressKind) {
  KRTPTPParamsValues v;
  // What the format does not carry, and the format's own defaults.
  v.version = 2;
  // A masterIPAddresses item of any value sets this to 0.
  v.transmissionType = 1;
  v.clockMode = 0;
  v.delayMechanism = 1;
  v.timeScale = 1;
  v.twoStep = true;
  v.clockAccuracy = 254;
  v.grandmasterIdentity = 0;
  v.timeSourceChoice = 8;
  v.hybridMode = false;
  v.utcOffset = 36;
  v.ipv6MulticastScope = 0;
  v.parentClockIdentity = 0;
  bool present = false;
  // Each shared setter serves two spellings of a key; when both appear, the later one in the text
  // wins.
  auto setSync = [&](const LegacyItem& i) { v.syncInterval = S8(i); };
  auto setAnnounce = [&](const LegacyItem& i) { v.announceInterval = S8(i); };
  auto setTimeSource = [&](const LegacyItem& i) { v.timeSource = U8(i); };
  ScanLegacyItems(text, {
                            {"mode", [&](const LegacyItem& i) { v.clockMode = U8(i); }},
                            {"profile",
                             [&](const LegacyItem& i) {
                               v.profile = U8(i);
                               present = true;
                             }},
                            {"networkProtocol",
                             [&](const LegacyItem& i) {
                               if (S32(i) == 0) addressKind = kKRTParseMAC;
                             }},
                            {"multicastAddrOption", [&](const LegacyItem& i) { v.ipv6MulticastScope = U8(i); }},
                            {"priority1", [&](const LegacyItem& i) { v.priority1 = U8(i); }},
                            {"priority2", [&](const LegacyItem& i) { v.priority2 = U8(i); }},
                            {"clockClass", [&](const LegacyItem& i) { v.clockClass = U8(i); }},
                            {"clockAccuracy", [&](const LegacyItem& i) { v.clockAccuracy = U8(i); }},
                            {"clockVariance", [&](const LegacyItem& i) { v.clockVariance = U16(i); }},
                            {"timeSource", setTimeSource},
                            {"customTimeSource", setTimeSource},
                            {"masterIPAddresses", [&](const LegacyItem&) { v.transmissionType = 0; }},
                            {"syncMessageRate", setSync},
                            {"syncRate", setSync},
                            {"announceMessageRate", setAnnounce},
                            {"announceRate", setAnnounce},
                            {"delayMessageRate", [&](const LegacyItem& i) { v.delayReqInterval = S8(i); }},
                            {"domainNumber",
                             [&](const LegacyItem& i) {
                               v.domainNumber = U8(i);
                               // Domains 1 to 3 name the subdomains "_ALT1" to "_ALT3"; any other
                               // domain leaves subdomainName as it was.
                               if (v.domainNumber >= 1 && v.domainNumber <= 3)
                                 v.subdomainName = "_ALT" + std::to_string(v.domainNumber);
                             }},
                            {"isTwoStep", [&](const LegacyItem& i) { v.twoStep = Flag(i); }},
                            {"utcOffset", [&](const LegacyItem& i) { v.utcOffset = U16(i); }},
                            {"announceReceiptTimeout",
                             [&](const LegacyItem& i) { v.announceReceiptTimeout = U8(i); }},
                            {"delayMechanism",
                             [&](const LegacyItem& i) {
                               // Any value other than 0 or 1 keeps the mechanism already set,
                               // which is 1 by default.
                               const int32_t n = S32(i);
                               if (n == 0) v.delayMechanism = 1;  // E2E
                               if (n == 1) v.delayMechanism = 0;  // P2P
                             }},
                            {"hybridMode", [&](const LegacyItem& i) { v.hybridMode = Flag(i); }},
                        });
  if (!present) return nullptr;
  return new KRTPTPParams(v, nullptr, nullptr);
}

// Needs a masterIPAddresses item, which counts even with an empty value. Both addresses start as
// zero and stay zero when their piece is missing or does not parse.
KRTPTPUnicastParams* ParseLegacyPTPUnicastParams(std::string_view text, int32_t addressKind) {
  auto primary = NewZeroIPv4();
  auto alternate = NewZeroIPv4();
  KRTPTPUnicastValues v;
  std::vector<uint8_t> groupIds;
  bool present = false;
  ScanLegacyItems(
      text, {
                {"masterIPAddresses",
                 [&](const LegacyItem& i) {
                   std::vector<std::string_view> entries = SplitLegacyList(i.value);
                   // Only the first two pieces are used; any further pieces are dropped.
                   if (entries.size() > 0) ParseLegacyAddress(*primary, entries[0], addressKind);
                   if (entries.size() > 1) ParseLegacyAddress(*alternate, entries[1], addressKind);
                   present = true;
                 }},
                {"transmissionDuration", [&](const LegacyItem& i) { v.transmissionDuration = S32(i); }},
                {"useLoadBalancing", [&](const LegacyItem& i) { v.useLoadBalancing = Flag(i); }},
                {"recommendationValidity", [&](const LegacyItem& i) { v.recommendationValidity = U8(i); }},
                {"groupIDs",
                 [&](const LegacyItem& i) {
                   // Each piece is cut to its low byte, so "1, 2,300" collects 1, 2 and 44; a
                   // second groupIDs item appends to the first.
                   for (std::string_view entry : SplitLegacyList(i.value))
                     groupIds.push_back(uint8_t(LegacyNumber(entry)));
                 }},
                {"avoidMasterHopping", [&](const LegacyItem& i) { v.avoidMasterHopping = Flag(i); }},
                {"maxRequestsPerSecond", [&](const LegacyItem& i) { v.maxRequestsPerSecond = S32(i); }},
                {"maxRecommendedMasters", [&](const LegacyItem& i) { v.maxRecommendedMasters = U8(i); }},
                {"maxPercentagedUtilization", [&](const LegacyItem& i) { v.maxUtilization = U8(i); }},
            });
  if (!present) return nullptr;
  auto* params = new KRTPTPUnicastParams(v, primary.get(), alternate.get());
  // Group ids are added after construction, in the order of the text.
  for (uint8_t id : groupIds) params->AddGroupId(id);
  return params;
}

KRTPTPProfileParams* ParseLegacyPTPProfileParams(std::string_view text) {
  KRTPTPProfileValues v;
  v.forwardableDestinationMac = true;
  v.currentLocalOffset = 3636;
  // Unlike the readers above, this one returns an object whatever the text holds, with these
  // defaults for fields no item names.
  auto setAtoi = [&](const LegacyItem& i) { v.includeAtoi = Flag(i); };
  ScanLegacyItems(
      text, {
                {"systemFrameRate", [&](const LegacyItem& i) { v.systemFrameRate = S32(i); }},
                {"customFrameRate", [&](const LegacyItem& i) { v.customFrameRate = U16(i); }},
                {"masterLockingStatus", [&](const LegacyItem& i) { v.masterLockingStatus = S32(i); }},
                {"dropFrame", [&](const LegacyItem& i) { v.dropFrame = Flag(i); }},
                {"colorFrameIndication", [&](const LegacyItem& i) { v.colorFrameIndication = Flag(i); }},
                {"currentLocalOffset", [&](const LegacyItem& i) { v.currentLocalOffset = S32(i); }},
                {"dailyJamTime", [&](const LegacyItem& i) { v.dailyJamTime = U8(i); }},
                {"daylightSavingCurrent", [&](const LegacyItem& i) { v.daylightSavingCurrent = Flag(i); }},
                {"daylightSavingNextDiscontinuity",
                 [&](const LegacyItem& i) { v.daylightSavingNextDiscontinuity = Flag(i); }},
                {"daylightSavingPreviousDailyJamTime",
                 [&](const LegacyItem& i) { v.daylightSavingPreviousDailyJamTime = Flag(i); }},
                {"powerProfileVersion", [&](const LegacyItem& i) { v.powerProfileVersion = S32(i); }},
                {"grandmasterID", [&](const LegacyItem& i) { v.grandmasterId = U8(i); }},
                {"networkTimeInaccuracy", [&](const LegacyItem& i) { v.networkTimeInaccuracy = S32(i); }},
                {"stdUTCOffset", [&](const LegacyItem& i) { v.stdUtcOffset = S32(i); }},
                {"includesDST", setAtoi},
                {"includeATOI", setAtoi},
                {"stdTimeZoneName", [&](const LegacyItem& i) { v.stdTimeZoneName = std::string(i.value); }},
            });
  return new KRTPTPProfileParams(v);
}

KRTDateSimParams* ParseLegacyDateSimParams(std::string_view text) {
  bool active = false;
  int32_t leapSecond = 0;
  // A date is wrapped to unsigned 32 bits, so one before 1970 becomes a large value: "1969-12-31"
  // gives 4294880896.
  int64_t start = 0;
  ScanLegacyItems(text, {
                            {"isDateSimulationActive", [&](const LegacyItem& i) { active = Flag(i); }},
                            {"simulatedDateTime",
                             [&](const LegacyItem& i) {
                               // A text that is no date keeps the start of 1970.
                               if (auto seconds = LegacyDateTime(i.value)) start = int64_t(uint32_t(*seconds));
                             }},
                            {"leapSecondIndicator", [&](const LegacyItem& i) { leapSecond = S32(i); }},
                        });
  return new KRTDateSimParams(active, leapSecond, start);
}

// Always gives an object; the four bounds are taken as given, with no check that a from value lies
// below its to value.
KRTFailSimParams* ParseLegacyFailSimParams(std::string_view text) {
  bool active = false;
  int32_t tbfFrom = 0, tbfTo = 0, ttrFrom = 0, ttrTo = 0;
  ScanLegacyItems(text, {
                            {"isFailureSimulationActive", [&](const LegacyItem& i) { active = Flag(i); }},
                            {"tbfFrom", [&](const LegacyItem& i) { tbfFrom = S32(i); }},
                            {"tbfTo", [&](const LegacyItem& i) { tbfTo = S32(i); }},
                            {"ttrFrom", [&](const LegacyItem& i) { ttrFrom = S32(i); }},
                            {"ttrTo", [&](const LegacyItem& i) { ttrTo = S32(i); }},
                        });
  return new KRTFailSimParams(active, tbfFrom, tbfTo, ttrFrom, ttrTo);
}

// Always gives an object; the identifier keeps only its low 16 bits, with no narrower range check
// here.
KRTVLANSimParams* ParseLegacyVLANSimParams(std::string_view text) {
  bool active = false, strict = false;
  int32_t priority = 0;
  uint16_t vlanId = 0;
  ScanLegacyItems(text, {
                            {"isVlanSimulationActive", [&](const LegacyItem& i) { active = Flag(i); }},
                            {"vlanPriority", [&](const LegacyItem& i) { priority = S32(i); }},
                            {"vlanIdentifier", [&](const LegacyItem& i) { vlanId = U16(i); }},
                            {"checkVlanIdsStrictly", [&](const LegacyItem& i) { strict = Flag(i); }},
                        });
  return new KRTVLANSimParams(active, vlanId, priority, false, strict);
}
