/*
 * Validates the unit-group editor's form when OK is pressed, returning the first failure found, in
 * most cases bound through OnField to the control it concerns. ValidateUnitGroupForm runs the Main
 * page's checks in a fixed order (unit count and MAC range, choices, IP addressing, group
 * settings), then the Special page, then either the NTP page or the PTP pages. Later steps rely on
 * earlier ones: the IP check reads the unit count through ReadUnitCount only after
 * CheckUnitsAndMac has accepted it. The NTP check fills the FormCheck's key table, and the PTP
 * pages get the security and ULB checks as callbacks to run at their own point in the order.
 */
#include "editor/UnitGroupFormCheck.h"

#include "editor/FieldLabels.h"
#include "editor/FormReading.h"
#include "editor/MainPageRules.h"
#include "editor/PtpFormCheck.h"
#include "editor/PtpSecurityValues.h"
#include "editor/UlbPageValues.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTUnitGroup.h"
#include "model/TextFormat.h"

namespace {

// Item indexes of the NTP page's choices: polling 0 custom and 1 fast sync; reference ID 0 clock,
// 1 IPv4 and 2 MD5; source port 1 custom.
constexpr int kPollingItemCustom = 0;
constexpr int kPollingItemFastSync = 1;
constexpr int kRefIdItemClock = 0;
constexpr int kRefIdItemIPv4 = 1;
constexpr int kRefIdItemMD5 = 2;
constexpr int kSourcePortItemCustom = 1;

// Shared by the MAC and IP checks: names the service's limits, shown under "Message" with the
// information icon.
FormFailure OutsideAllowedRange(const char* what, const NetAddrValue& min, const NetAddrValue& max) {
  return ErrorFailure(
      "Message",
      StringPrintf("One or more %s address(es)\nis outside of the allowed range.\n\nMin.:\t%s\nMax.:\t%s", what,
                   min.ToString().c_str(), max.ToString().c_str()),
      FailureIcon::kInformation);
}

// A failure range whose end lies below its start.
FormFailure RangeFailure(uint64_t from, uint64_t to, const char* label) {
  // Both values were read with a cap of UINT32_MAX, so %u shows them whole; TBF from 10 to 5 gives
  // "10-5".
  return ErrorFailure("Error", StringPrintf("\"%u-%u\" is not a valid\n value for \"%s\"", unsigned(from), unsigned(to),
                                            FieldNameOf(label).c_str()));
}

// The range [first, first + units - 1] and whether its end wrapped past the
// top of its width (to the zero, network or broadcast addresses).
struct UnitRange {
  // `first` is the caller's address; `last` is a copy of it, so moving the copy to the block's end
  // leaves `first` unchanged.
  KRTRef<KRTNetAddr> first, last;
  NetAddrValue firstValue, lastValue;
  bool wraps = false;
};

UnitRange RangeFrom(KRTRef<KRTNetAddr> first, uint32_t units) {
  UnitRange range;
  range.first = first;
  range.last = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(first.get()));
  // Callers pass at least 1 unit, because CheckUnitsAndMac refuses 0 before the IP check runs; 0
  // would make units - 1 wrap to the uint32_t maximum.
  range.last->Add(units - 1);
  range.firstValue = NetAddrValue::Of(range.first.get());
  range.lastValue = NetAddrValue::Of(range.last.get());
  // Adding a positive count can leave `last` below `first` only when the addition passed the top
  // of the address width.
  range.wraps = IsBefore(range.lastValue, range.firstValue);
  return range;
}

// Step 6 (IPv4) or 7 (IPv6): the units' block against its network, the
// service's limits and the gateway.
std::optional<FormFailure> CheckNetwork(const MainForm& main, const ServiceSnapshot& service, const UnitRange& ip) {
  // Called only for IP protocols, so anything other than IPv4 is IPv6.
  const bool v4 = main.protocol == kProtocolItemIPv4;
  const int family = v4 ? kKRTAddrIPv4 : kKRTAddrIPv6;
  const std::optional<uint64_t> bits = ReadNumber(v4 ? main.maskBits : main.prefix, 255);
  // At most 30 mask bits for IPv4 leaves two host bits: the network, two units and the broadcast.
  // At most 126 prefix bits for IPv6 leaves four addresses. A mask of 31 is refused.
  if (!bits || *bits > (v4 ? 30u : 126u))
    return OnField(v4 ? kIdSubnetMask : kIdNetworkPrefix,
                   InvalidValueFailure(v4 ? main.maskBits : main.prefix, v4 ? kSubnetMaskLabel : kNetworkPrefixLabel));
  auto mask = KRTRef<KRTNetAddr>::Adopt(KRTNetAddr::NewNetmask(uint32_t(*bits), family));
  const NetAddrValue network =
      NetAddrValue::Of(KRTRef<KRTNetAddr>::Adopt(KRTNetAddr::NewNetwork(ip.first.get(), mask.get())).get());
  // IPv6 has no broadcast; its all-host-bits address is the network's last.
  const NetAddrValue top =
      NetAddrValue::Of(KRTRef<KRTNetAddr>::Adopt(KRTNetAddr::NewBroadcast(ip.first.get(), uint32_t(*bits))).get());
  const int firstIp = v4 ? kIdFirstIPv4 : kIdFirstIPv6;
  // A unit may not take the network address; the broadcast checks below apply to IPv4 only.
  if (ip.firstValue == network) return OnField(firstIp, EqualValuesFailure(kFirstIpLabel, kNetworkIpLabel));
  if (v4 && ip.firstValue == top) return OnField(firstIp, EqualValuesFailure(kFirstIpLabel, kBroadcastLabel));
  // Bound to the unit count, because the count moves the last address: a /24 starting at .250 with
  // 6 units ends at .255, the broadcast.
  if (v4 && ip.lastValue == top) return OnField(kIdSimulatedUnits, EqualValuesFailure(kLastIpLabel, kBroadcastLabel));
  // With 10 units from .250 the last address is .3 of the next /24, beyond the top, so the failure
  // points at the mask, which could widen the network.
  if (ip.wraps || !IsWithin(ip.lastValue, network, top))
    return OnField(
        v4 ? kIdSubnetMask : kIdNetworkPrefix,
        ErrorFailure("ERROR", StringPrintf("\"%s\" is outside of the configured network.\nPlease reduce the number of "
                                           "simulated units or increase\nthe size of the network by changing the %s!",
                                           FieldNameOf(kLastIpLabel).c_str(), v4 ? "subnet mask" : "network prefix")));
  const NetAddrValue& min = v4 ? service.minIPv4 : service.minIPv6;
  const NetAddrValue& max = v4 ? service.maxIPv4 : service.maxIPv6;
  // Both ends must lie within the service's limits for the family.
  if (!IsWithin(ip.firstValue, min, max) || !IsWithin(ip.lastValue, min, max))
    return OnField(firstIp, OutsideAllowedRange("IP", min, max));
  // The gateway is checked only when its box is ticked.
  if (!main.gateway) return std::nullopt;
  const std::string& gatewayText = v4 ? main.gatewayIPv4 : main.gatewayIPv6;
  const KRTRef<KRTNetAddr> gatewayAddress = ReadAddress(gatewayText, v4 ? kKRTParseIPv4 : kKRTParseIPv6);
  const int gatewayField = v4 ? kIdGatewayIPv4 : kIdGatewayIPv6;
  // A zero gateway address is refused as an invalid value.
  if (gatewayAddress->IsZero()) return OnField(gatewayField, InvalidValueFailure(gatewayText, kGatewayLabel));
  const NetAddrValue gateway = NetAddrValue::Of(gatewayAddress.get());
  if (gateway == network) return OnField(gatewayField, EqualValuesFailure(kGatewayLabel, kNetworkIpLabel));
  if (v4 && gateway == top) return OnField(gatewayField, EqualValuesFailure(kGatewayLabel, kBroadcastLabel));
  const std::string gatewayName = FieldNameOf(kGatewayLabel);
  // The gateway must lie inside the network but outside the units' block: with units at .10 to
  // .19, a gateway at .15 is refused.
  if (!IsWithin(gateway, network, top))
    return OnField(gatewayField,
                   ErrorFailure("ERROR", "\"" + gatewayName + "\" may not be outside of the configured network!"));
  if (IsWithin(gateway, ip.firstValue, ip.lastValue))
    return OnField(gatewayField, ErrorFailure("ERROR", "\"" + gatewayName +
                                                           "\" may not be equal to the IP address\nof one of the "
                                                           "simulated units!"));
  return std::nullopt;
}

// On success the read keys replace the caller's table, which ValidateUnitGroupForm keeps in
// check.keys; on any failure the table is left as it was.
std::optional<FormFailure> CheckKeyText(const std::string& text, NtpKeyTable& keys) {
  const NtpKeyTextResult read = ReadNtpKeyText(text);
  switch (read.status) {
    case NtpKeyTextStatus::kRead: keys = read.keys; return std::nullopt;
    case NtpKeyTextStatus::kNoKey:
      return ErrorFailure("Error", "Authentication has been enabled, but no key has been configured!");
    case NtpKeyTextStatus::kBadLine: return ErrorFailure("Error", read.badLine + " is not a valid symmetric key!");
    case NtpKeyTextStatus::kTooManyKeys:
      return ErrorFailure("Error",
                          StringPrintf("More than %u symmetric keys may not be configured!", unsigned(keys.size())));
  }
  // Reached only for a status outside the four cases above.
  return std::nullopt;
}

// Runs only under client simulation. Fast sync checks its four fields in page order, custom checks
// its one field, and an exponent item needs no field. In CheckNumber the third argument lets 0
// through, so the percentage may be 0 to 100 and the intervals 1 to 65535.
std::optional<FormFailure> CheckPolling(const NtpForm& ntp) {
  if (auto f = CheckChoiceShown(ntp.polling, kPollingIntervalLabel)) return OnField(kIdNtpPollingInterval, f);
  if (ntp.polling == kPollingItemFastSync) {
    if (auto f = CheckNumber(ntp.fastSyncInterval, 65535, false, kFastSyncIntervalLabel))
      return OnField(kIdNtpFastSyncInterval, f);
    if (auto f = CheckNumber(ntp.fastSyncDuration, 65535, false, kFastSyncDurationLabel))
      return OnField(kIdNtpFastSyncDuration, f);
    if (auto f = CheckNumber(ntp.fastSyncPercentage, 100, true, kFastSyncPercentageLabel))
      return OnField(kIdNtpFastSyncPercentage, f);
    return OnField(kIdNtpFastSyncDefaultInterval,
                   CheckNumber(ntp.fastSyncDefaultInterval, 65535, false, kFastSyncDefaultIntervalLabel));
  }
  if (ntp.polling == kPollingItemCustom)
    return OnField(kIdNtpCustomInterval, CheckNumber(ntp.customInterval, 65535, false, kCustomIntervalLabel));
  return std::nullopt;
}

// A linear search of the key table for the ID.
bool HasKeyId(const NtpKeyTable& keys, uint32_t id) {
  for (const NtpSymmetricKey& key : keys)
    if (key.keyId == id) return true;
  return false;
}

}  // namespace

std::optional<FormFailure> CheckUnitsAndMac(const MainForm& main, const ServiceSnapshot& service) {
  // A group above the cap is refused by every reader: never save one.
  const std::optional<uint64_t> units = ReadNumber(main.units, kMaxUnitsPerGroup);
  if (!units || *units == 0) return OnField(kIdSimulatedUnits, InvalidValueFailure(main.units, kSimulatedUnitsLabel));
  const UnitRange mac = RangeFrom(ReadFirstMac(main), uint32_t(*units));
  // A zero first MAC address is refused as an invalid value.
  if (mac.first->IsZero()) return OnField(kIdFirstMac, InvalidValueFailure(main.firstMac, kFirstMacLabel));
  // A wrapped range has no meaningful ends; the limits below refuse it.
  if (!mac.wraps) {
    // Every other group of the service is checked; the first one that overlaps is named.
    for (const GroupRange& other : service.others) {
      if (RangesOverlap(mac.firstValue, mac.lastValue, other.firstMac, other.lastMac))
        return OnField(kIdFirstMac,
                       ErrorFailure("Error", "One or more MAC address(es)\nalready in use in \"" + other.name + "\"!"));
    }
  }
  // A wrapped range fails here, whatever its ends show.
  if (mac.wraps || !IsWithin(mac.firstValue, service.minMac, service.maxMac) ||
      !IsWithin(mac.lastValue, service.minMac, service.maxMac))
    return OnField(kIdFirstMac, OutsideAllowedRange("MAC", service.minMac, service.maxMac));
  return std::nullopt;
}

std::optional<FormFailure> CheckMainChoices(const MainForm& main) {
  // The save would write what the group does not hold: another interface,
  // or the units' addresses of another protocol.
  if (auto f = CheckChoiceShown(main.mode, kSimulationModeLabel)) return OnField(kIdSimulationMode, f);
  // The failure names the stored index that the choice could not show.
  if (!main.interfaceSelected)
    return OnField(kIdNetworkInterface, InvalidValueFailure(main.storedInterface, kNetworkInterfaceLabel));
  if (auto f = CheckChoiceShown(main.macCache, kMacCacheLabel)) return OnField(kIdMacCache, f);
  return OnField(kIdNetworkProtocol, CheckChoiceShown(main.protocol, kNetworkProtocolLabel));
}

std::optional<FormFailure> CheckIpAddressing(const MainForm& main, const ServiceSnapshot& service) {
  // A layer-2 group has no IP addressing to check.
  if (!IsIpProtocol(main.protocol)) return std::nullopt;
  const bool v4 = main.protocol == kProtocolItemIPv4;
  // The unit count was accepted by CheckUnitsAndMac, which runs first.
  const UnitRange ip = RangeFrom(ReadFirstIp(main), ReadUnitCount(main));
  const int firstIp = v4 ? kIdFirstIPv4 : kIdFirstIPv6;
  if (ip.first->IsZero())
    return OnField(firstIp, InvalidValueFailure(v4 ? main.firstIPv4 : main.firstIPv6, kFirstIpLabel));
  // The network checks run before the overlap test, so the block compared with other groups
  // already lies inside its network and the service's limits.
  if (auto f = CheckNetwork(main, service, ip)) return f;
  for (const GroupRange& other : service.others) {
    if (RangesOverlap(ip.firstValue, ip.lastValue, other.firstIp, other.lastIp))
      return OnField(firstIp,
                     ErrorFailure("Error", "One or more IP address(es)\nalready in use in \"" + other.name + "\"!"));
  }
  // An IP group's TTL must lie between 1 and 255.
  return OnField(kIdTtl, CheckNumber(main.ttl, 255, false, kTtlLabel));
}

std::optional<FormFailure> CheckGroupSettings(const MainForm& main) {
  // The TTL is saved for every protocol; only an IP group's must not be 0.
  if (!IsIpProtocol(main.protocol))
    if (auto f = CheckNumber(main.ttl, 255, true, kTtlLabel)) return OnField(kIdTtl, f);
  // Request timeout 1 to 65535; the MAC cache timeout below may be 0.
  if (auto f = CheckNumber(main.requestTimeout, 65535, false, kRequestTimeoutLabel))
    return OnField(kIdRequestTimeout, f);
  if (auto f = CheckNumber(main.macCacheTimeout, UINT32_MAX, true, kMacCacheTimeoutLabel))
    return OnField(kIdMacCacheTimeout, f);
  // Only an IP group shows the DSCP row; a layer-2 group keeps what it holds.
  if (IsIpProtocol(main.protocol)) {
    if (auto f = CheckChoiceShown(main.dscpClass, kDscpLabel)) return OnField(kIdDscp, f);
    // Only the class picked needs its sub-choice shown.
    if (main.dscpClass == kDscpAssured)
      if (auto f = CheckChoiceShown(main.dscpAF, kDscpLabel)) return OnField(kIdDscpAf, f);
    if (main.dscpClass == kDscpClassSelector)
      if (auto f = CheckChoiceShown(main.dscpCS, kDscpLabel)) return OnField(kIdDscpCs, f);
  }
  // Six bits: the DSCP field of the IP header.
  if (main.dscpClass == kDscpCustom && !ReadHexNumber(main.customDscp, 0x3F))
    return OnField(kIdDscpCustom, InvalidValueFailure(main.customDscp, kDscpLabel));
  return std::nullopt;
}

// Each block runs only while its box is ticked.
std::optional<FormFailure> CheckSpecialPage(const SpecialForm& special) {
  if (special.vlan) {
    if (auto f = CheckChoiceShown(special.priority, kPriorityLabel)) return OnField(kIdVlanPriority, f);
    if (auto f = CheckChoiceShown(special.dropEligible, kDropEligibleLabel)) return OnField(kIdVlanDropEligible, f);
    // VLAN ID 0 to 4095.
    if (auto f = CheckNumber(special.vlanId, 4095, true, kVlanIdLabel)) return OnField(kIdVlanId, f);
  }
  if (special.failure) {
    if (auto f = CheckNumber(special.tbfFrom, UINT32_MAX, false, kTbfLabel)) return OnField(kIdTbfFrom, f);
    if (auto f = CheckNumber(special.tbfTo, UINT32_MAX, false, kTbfLabel)) return OnField(kIdTbfTo, f);
    if (auto f = CheckNumber(special.ttrFrom, UINT32_MAX, false, kTtrLabel)) return OnField(kIdTtrFrom, f);
    if (auto f = CheckNumber(special.ttrTo, UINT32_MAX, false, kTtrLabel)) return OnField(kIdTtrTo, f);
    // Both ends passed CheckNumber above, so they are read again only to compare them.
    const uint64_t tbfFrom = ReadCheckedNumber(special.tbfFrom, UINT32_MAX);
    const uint64_t tbfTo = ReadCheckedNumber(special.tbfTo, UINT32_MAX);
    if (tbfTo < tbfFrom) return OnField(kIdTbfTo, RangeFailure(tbfFrom, tbfTo, kTbfLabel));
    const uint64_t ttrFrom = ReadCheckedNumber(special.ttrFrom, UINT32_MAX);
    const uint64_t ttrTo = ReadCheckedNumber(special.ttrTo, UINT32_MAX);
    if (ttrTo < ttrFrom) return OnField(kIdTtrTo, RangeFailure(ttrFrom, ttrTo, kTtrLabel));
  }
  if (special.date) {
    // The picker showed no day; the failure names the stored date.
    if (!special.simulatedDate)
      return OnField(kIdSimulatedDate, InvalidValueFailure(special.storedDate, kSimulatedDateLabel));
    // Hours 0 to 23 and minutes 0 to 59.
    if (auto f = CheckNumber(special.hours, 23, true, kSimulatedTimeLabel)) return OnField(kIdSimulatedHours, f);
    if (auto f = CheckNumber(special.minutes, 59, true, kSimulatedTimeLabel)) return OnField(kIdSimulatedMinutes, f);
    if (auto f = CheckChoiceShown(special.leapSecond, kLeapSecondLabel)) return OnField(kIdLeapSecond, f);
  }
  return std::nullopt;
}

std::optional<FormFailure> CheckNtpPage(const NtpForm& ntp, int protocol, NtpKeyTable& keys) {
  if (auto f = CheckChoiceShown(ntp.stratum, kStratumLabel)) return OnField(kIdNtpStratum, f);
  if (auto f = CheckChoiceShown(ntp.precision, kPrecisionLabel)) return OnField(kIdNtpPrecision, f);
  if (auto f = CheckChoiceShown(ntp.refIdType, kReferenceIdLabel)) return OnField(kIdNtpReferenceIdType, f);
  // Each reference ID type checks only its own field; the fourth type, unsynchronized, has none.
  if (ntp.refIdType == kRefIdItemClock)
    if (auto f = CheckChoiceShown(ntp.refIdClock, kReferenceIdLabel)) return OnField(kIdNtpReferenceClock, f);
  if (ntp.refIdType == kRefIdItemIPv4 && ReadAddress(ntp.refIdIPv4, kKRTParseIPv4)->IsZero())
    return OnField(kIdNtpReferenceIPv4, InvalidValueFailure(ntp.refIdIPv4, kReferenceIdLabel));
  if (ntp.refIdType == kRefIdItemMD5) {
    const std::optional<uint64_t> hash = ReadHexNumber(ntp.refIdHex, UINT32_MAX);
    // The MD5 reference must be a nonzero hexadecimal number of at most 32 bits.
    if (!hash || *hash == 0) return OnField(kIdNtpReferenceHash, InvalidValueFailure(ntp.refIdHex, kReferenceIdLabel));
  }
  if (auto f = CheckNumber(ntp.rootDelay, UINT32_MAX, true, kRootDelayLabel)) return OnField(kIdNtpRootDelay, f);
  if (auto f = CheckNumber(ntp.rootDispersion, UINT32_MAX, true, kRootDispersionLabel))
    return OnField(kIdNtpRootDispersion, f);
  if (auto f = CheckChoiceShown(ntp.sourcePort, kSourcePortLabel)) return OnField(kIdNtpSourcePort, f);
  if (ntp.sourcePort == kSourcePortItemCustom)
    if (auto f = CheckNumber(ntp.customPort, 65535, true, kSourcePortLabel)) return OnField(kIdNtpCustomPort, f);
  // The key text is read only with authentication on; otherwise `keys` stays as the caller passed
  // it.
  if (ntp.authentication)
    if (auto f = CheckKeyText(ntp.keys, keys)) return OnField(kIdNtpKeys, f);
  if (ntp.clientSimulation) {
    // The server field checked is the one for the Main page's protocol.
    const bool v6 = protocol == kProtocolItemIPv6;
    if (ReadIpAddress(protocol, ntp.serverIPv4, ntp.serverIPv6)->IsZero())
      return OnField(v6 ? kIdNtpServerIPv6 : kIdNtpServerIPv4,
                     InvalidValueFailure(v6 ? ntp.serverIPv6 : ntp.serverIPv4, kServerLabel));
    if (auto f = CheckPolling(ntp)) return f;
  }
  // The key ID is saved whatever the boxes say; it is looked up only when
  // requests are sent and signed.
  if (auto f = CheckNumber(ntp.keyId, UINT32_MAX, true, kKeyIdLabel)) return OnField(kIdNtpKeyId, f);
  const uint32_t keyId = uint32_t(ReadCheckedNumber(ntp.keyId, UINT32_MAX));
  // `keys` was filled at the key-text check, which ran because authentication is on; key ID 0
  // means none and is never looked up.
  if (ntp.clientSimulation && ntp.authentication && keyId != 0 && !HasKeyId(keys, keyId))
    return OnField(kIdNtpKeyId, ErrorFailure("Error", StringPrintf("Symmetric key with ID %u has not been configured!",
                                                                   unsigned(keyId))));
  return std::nullopt;
}

// Main and Special stop at their first failure. After that, exactly one of the NTP or PTP branches
// sets the failure, according to the mode.
FormCheck ValidateUnitGroupForm(UnitGroupForm& form, const ServiceSnapshot& service, const FormAsk& ask) {
  FormCheck check;
  if ((check.failure = CheckUnitsAndMac(form.main, service))) return check;
  if ((check.failure = CheckMainChoices(form.main))) return check;
  if ((check.failure = CheckIpAddressing(form.main, service))) return check;
  if ((check.failure = CheckGroupSettings(form.main))) return check;
  if ((check.failure = CheckSpecialPage(form.special))) return check;
  // check.keys receives the keys the NTP check read.
  if (form.main.mode == kKRTKindNTP) check.failure = CheckNtpPage(form.ntp, form.main.protocol, check.keys);
  if (form.main.mode == kKRTKindPTP) {
    PtpInterleavedChecks interleaved;
    // The callbacks capture the form by reference and are used only within CheckPtpPages, while
    // the form is still alive.
    interleaved.securityKeys = [&form] {
      return CheckPtpSecurity(form.ptp.page.version, form.ptp.page.security, form.security).refusal;
    };
    // CheckUlbPage on the whole form returns nothing unless the group is a unicast Controller.
    interleaved.controlledMasters = [&form] { return CheckUlbPage(form); };
    check.failure = CheckPtpPages(form.ptp, form.main.protocol, ask, interleaved);
  }
  return check;
}
