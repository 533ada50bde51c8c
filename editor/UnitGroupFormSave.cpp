/*
 * Writes a checked unit-group form into the model group in a fixed order, with the group's lock
 * taken in SaveUnitGroupForm and held through every step. The kind is set first, because the NTP
 * and PTP steps branch on the group's kind after it. The units are placed before the unicast
 * peers, since the peers receive the number of units that kept their objects. A choice with no
 * selection is skipped, so its stored value survives. Numeric fields go through ReadCheckedNumber
 * or ReadCheckedHexNumber, each with a cap that fits the field it writes. Each per-page helper
 * takes only the part of the form that it writes.
 */
#include "editor/UnitGroupFormSave.h"

#include "editor/FormReading.h"
#include "editor/MainPageRules.h"
#include "editor/PtpFormSave.h"
#include "editor/PtpSecurityValues.h"
#include "editor/SpecialPageRules.h"
#include "editor/UlbPageValues.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTRandom.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/NTPTextForms.h"

namespace {

// kNoSelection marks a choice that shows no item; writes of a choice's value are guarded by this,
// so the stored value stays.
bool Selected(int selection) { return selection != kNoSelection; }

// Steps 3 and 4: the units at their new addresses. Units that stay keep
// their objects (and live data); the surplus goes from the end. Gives the
// number of units that stayed.
uint32_t SaveUnits(const UnitGroupForm& form, KRTUnitGroup& group) {
  const uint32_t count = ReadUnitCount(form.main);
  const KRTRef<KRTNetAddr> mac = ReadFirstMac(form.main);
  const KRTRef<KRTNetAddr> ip = ReadFirstIp(form.main);
  const SpecialForm& special = form.special;
  // The failure ranges are read here as well as in SaveSpecialPage, because each unit draws its
  // own times from them.
  const uint32_t tbfFrom = uint32_t(ReadCheckedNumber(special.tbfFrom, UINT32_MAX));
  const uint32_t tbfTo = uint32_t(ReadCheckedNumber(special.tbfTo, UINT32_MAX));
  const uint32_t ttrFrom = uint32_t(ReadCheckedNumber(special.ttrFrom, UINT32_MAX));
  const uint32_t ttrTo = uint32_t(ReadCheckedNumber(special.ttrTo, UINT32_MAX));
  // Taken before ReserveUnits and AddUnit, so it counts only the units that were there before the
  // save.
  const uint32_t existing = group.GetUnitCount();
  group.ReserveUnits(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Both times are drawn anew for each unit, so each unit gets its own draw; with failure
    // simulation off, every unit gets 0 for both.
    const uint32_t tbf = special.failure ? KRTDrawFailureTime(tbfFrom, tbfTo) : 0;
    const uint32_t ttr = special.failure ? KRTDrawFailureTime(ttrFrom, ttrTo) : 0;
    // An index below existing reuses the unit object at i, only moving it to the new addresses and
    // times; the rest are new units.
    if (i < existing) {
      group.PlaceUnit(i, mac.get(), ip.get());
      KRTUnit* unit = group.GetUnit(i);
      unit->SetTimeBetweenFailures(tbf);
      unit->SetTimeToRecover(ttr);
    } else {
      group.AddUnit(new KRTUnit(mac.get(), ip.get(), tbf, ttr));
    }
    // A layer-2 group's units keep the zero IP address.
    KRTUnitGroup::StepUnitAddresses(mac.get(), ip.get());
  }
  // Drops the units past count from the end. With 10 existing and count 4, units 4 to 9 go and 4
  // is returned; with 3 existing and count 5, two are added and 3 is returned.
  group.TruncateUnits(count);
  return existing < count ? existing : count;
}

// Steps 5 to 7: interface, MAC cache, protocol, prefix, gateway, DSCP, TTL
// and request timeout.
void SaveNetworkSettings(const MainForm& main, KRTUnitGroup& group) {
  // With no interface index (no selection, or an item past the list), the stored interface stays.
  if (main.interfaceIndex) group.SetInterfaceIndex(*main.interfaceIndex);
  // The per-group flag is 1 for any item above 0, so item 1 stores 1 and item 0 stores 0.
  if (Selected(main.macCache)) group.SetMacCachePerGroup(main.macCache > 0 ? 1 : 0);
  group.SetMacCacheTimeout(uint32_t(ReadCheckedNumber(main.macCacheTimeout, UINT32_MAX)));
  if (Selected(main.protocol)) group.SetNetworkProtocol(ProtocolOfItem(main.protocol));
  // The prefix length comes from the mask field for IPv4 and from the prefix field for IPv6; any
  // other protocol item leaves the stored length.
  if (main.protocol == kProtocolItemIPv4) group.SetPrefixLength(uint8_t(ReadCheckedNumber(main.maskBits, 255)));
  if (main.protocol == kProtocolItemIPv6) group.SetPrefixLength(uint8_t(ReadCheckedNumber(main.prefix, 255)));
  // No gateway is the zero IPv4 address.
  const KRTRef<KRTNetAddr> gateway = main.gateway ? ReadIpAddress(main.protocol, main.gatewayIPv4, main.gatewayIPv6)
                                                  : ReadIpAddress(kNoSelection, std::string(), std::string());
  // Assign writes into the group's own gateway object rather than replacing it.
  group.GetGateway()->Assign(gateway.get());
  if (Selected(main.dscpClass)) group.SetDSCPClass(main.dscpClass);
  // DscpOfForm gives none when the class or its AF or CS entry has no selection; the stored code
  // point then stays.
  if (const std::optional<uint8_t> dscp = DscpOfForm(main)) group.SetDSCP(*dscp);
  group.SetTTL(uint8_t(ReadCheckedNumber(main.ttl, 255)));
  group.SetRequestTimeout(uint16_t(ReadCheckedNumber(main.requestTimeout, 65535)));
}

// Steps 8 to 10: each simulation's values only while it is on.
void SaveSpecialPage(const SpecialForm& special, KRTUnitGroup& group) {
  // Each simulation's active flag is written even when it is off; its values are then left as
  // stored.
  KRTVLANSimParams& vlan = *group.GetVLANSimParams();
  vlan.SetActive(special.vlan);
  if (special.vlan) {
    if (Selected(special.priority)) vlan.SetPriority(PcpOfItem(special.priority));
    if (Selected(special.dropEligible)) vlan.SetDropEligible(special.dropEligible > 0);
    // The VLAN ID is capped at 4095, the largest 12-bit value.
    vlan.SetVlanId(uint16_t(ReadCheckedNumber(special.vlanId, 4095)));
    vlan.SetCheckVlanIdsStrictly(special.ignoreUntagged);
  }
  KRTFailSimParams& failure = *group.GetFailSimParams();
  failure.SetActive(special.failure);
  if (special.failure) {
    failure.SetTbfFrom(int32_t(ReadCheckedNumber(special.tbfFrom, UINT32_MAX)));
    failure.SetTbfTo(int32_t(ReadCheckedNumber(special.tbfTo, UINT32_MAX)));
    failure.SetTtrFrom(int32_t(ReadCheckedNumber(special.ttrFrom, UINT32_MAX)));
    failure.SetTtrTo(int32_t(ReadCheckedNumber(special.ttrTo, UINT32_MAX)));
  }
  KRTDateSimParams& date = *group.GetDateSimParams();
  date.SetActive(special.date);
  if (special.date) {
    // OK refuses a form without a day: the stored start is never replaced.
    const int64_t start = special.simulatedDate.value_or(0) + 3600 * int64_t(ReadCheckedNumber(special.hours, 23)) +
                          60 * int64_t(ReadCheckedNumber(special.minutes, 59));
    // Hours 2 and minutes 30 add 7200 + 1800 = 9000 seconds to the day's start.
    date.SetSimulatedDateTime(uint32_t(start));  // the record carries 32 bits
    if (Selected(special.leapSecond)) date.SetLeapSecondIndicator(special.leapSecond);
  }
}

// The reference ID of the selected type; none keeps the stored one.
std::optional<uint32_t> ReferenceIdOfForm(const NtpForm& ntp) {
  // Each reference type fills the 32-bit ID its own way; a type with no selection, or any other
  // item, returns none.
  switch (ntp.refIdType) {
    case kKRTNTPRefIdClock: {
      // A clock other than the custom one stores 0 as the ID; the clock itself is written by
      // SetRefIdClock in SaveNtpPage.
      if (ntp.refIdClock != kNTPReferenceClockCustom) return 0;
      // Its UTF-8 bytes, cut at a character, zero-padded to four.
      const std::string text = ReadText(ntp.refIdText, 4);
      return ReadBigEndian32(text.c_str());
    }
    // The parsed address is used without a null test; this relies on the checks having accepted
    // the IPv4 field.
    case kKRTNTPRefIdIPv4: return ReadAddress(ntp.refIdIPv4, kKRTParseIPv4)->GetIPv4();
    case kKRTNTPRefIdMD5: return uint32_t(ReadCheckedHexNumber(ntp.refIdHex, UINT32_MAX));
    case kKRTNTPRefIdUnsynchronized: return 0;
    default: return std::nullopt;
  }
}

// Only the custom and fast-sync modes write their own fields. Any other item from 2 up sets an
// exponent one above the item, so item 2 stores exponent 3. Items below 2 that are neither leave
// the stored mode.
void SavePolling(const NtpForm& ntp, KRTNTPParams& params) {
  if (ntp.polling == kKRTNTPPollCustom) {
    params.SetPollMode(kKRTNTPPollCustom);
    params.SetCustomIntervalMs(uint16_t(ReadCheckedNumber(ntp.customInterval, 65535)));
  } else if (ntp.polling == kKRTNTPPollFastSync) {
    params.SetPollMode(kKRTNTPPollFastSync);
    params.SetFastSyncIntervalMs(uint16_t(ReadCheckedNumber(ntp.fastSyncInterval, 65535)));
    params.SetFastSyncDurationSecs(uint16_t(ReadCheckedNumber(ntp.fastSyncDuration, 65535)));
    params.SetFastSyncTargetPercentage(uint8_t(ReadCheckedNumber(ntp.fastSyncPercentage, 100)));
    params.SetFastSyncDefaultIntervalSecs(uint16_t(ReadCheckedNumber(ntp.fastSyncDefaultInterval, 65535)));
  } else if (ntp.polling >= 2) {
    params.SetPollMode(kKRTNTPPollExponent);
    params.SetPollExponent(uint8_t(ntp.polling + 1));
  }
}

// Step 11.
void SaveNtpPage(const NtpForm& ntp, int protocol, const NtpKeyTable& keys, KRTNTPParams& params) {
  // Items count from 0 while stratum counts from 1: item 0 stores stratum 1.
  if (Selected(ntp.stratum)) params.SetStratum(uint8_t(ntp.stratum + 1));
  // Item n stores precision -n, so item 20 stores -20.
  if (Selected(ntp.precision)) params.SetPrecision(int8_t(-ntp.precision));
  params.SetRootDelay(uint32_t(ReadCheckedNumber(ntp.rootDelay, UINT32_MAX)));
  params.SetRootDispersion(uint32_t(ReadCheckedNumber(ntp.rootDispersion, UINT32_MAX)));
  if (Selected(ntp.refIdType)) params.SetRefIdType(ntp.refIdType);
  if (ntp.refIdType == kKRTNTPRefIdClock && Selected(ntp.refIdClock)) params.SetRefIdClock(ntp.refIdClock);
  // None, for an unknown type, leaves the stored ID.
  if (const std::optional<uint32_t> refId = ReferenceIdOfForm(ntp)) params.SetRefId(*refId);
  if (Selected(ntp.sourcePort)) params.SetSourcePortType(ntp.sourcePort);
  // Only source-port item 1 writes the custom port number; any other item leaves the stored port.
  if (ntp.sourcePort == 1) params.SetCustomSourcePort(uint16_t(ReadCheckedNumber(ntp.customPort, 65535)));
  params.SetAuthentication(ntp.authentication);
  const NtpKeyTable none{};
  // With authentication off, a value-initialised table is stored instead of the keys the checks
  // read.
  params.SetSymmetricKeys(ntp.authentication ? keys.data() : none.data());
  params.SetSymmetricKeyId(int32_t(uint32_t(ReadCheckedNumber(ntp.keyId, UINT32_MAX))));
  // The server address and polling are written only while client simulation is on.
  if (ntp.clientSimulation) {
    params.GetServerAddress()->Assign(ReadIpAddress(protocol, ntp.serverIPv4, ntp.serverIPv6).get());
    SavePolling(ntp, params);
  } else {
    // How the model keeps that client simulation is off; polling stays.
    params.GetServerAddress()->SetIPv4(0);
  }
}

}  // namespace

// The custom code point is read as hex and capped at 0x3F, the largest 6-bit value; the other
// classes map their AF or CS item through DscpOfItems.
std::optional<uint8_t> DscpOfForm(const MainForm& main) {
  if (main.dscpClass == kDscpCustom) return uint8_t(ReadCheckedHexNumber(main.customDscp, 0x3F));
  return DscpOfItems(main.dscpClass, main.dscpAF, main.dscpCS);
}

void SaveUnitGroupForm(const UnitGroupForm& form, const NtpKeyTable& keys, const std::string& owner,
                       KRTUnitGroup& group) {
  // The lock lives until the function returns, so every step below runs under it.
  KRTLock hold(&group);
  group.SetOwner(owner);
  // The kind goes first, because the NTP and PTP steps below test GetKind; a mode with no
  // selection keeps the stored kind.
  if (Selected(form.main.mode)) group.SetKind(form.main.mode);
  group.SetName(ReadText(form.main.name, kUnitGroupNameBytes));
  // kept is the smaller of the old and new unit counts: the number of units whose objects stayed.
  const uint32_t kept = SaveUnits(form, group);
  const bool controller = IsUnicastController(form);
  // Runs after SaveUnits, which supplies kept; the protocol is the form's item mapped through
  // ProtocolOfItem.
  if (controller) SaveControllerPeers(group, form.ulb, ProtocolOfItem(form.main.protocol), kept);
  SaveNetworkSettings(form.main, group);
  SaveSpecialPage(form.special, group);
  if (group.GetKind() == kKRTKindNTP) SaveNtpPage(form.ntp, form.main.protocol, keys, *group.GetNTPParams());
  if (group.GetKind() == kKRTKindPTP) {
    SavePtpForm(form.ptp, form.main.protocol, *group.GetPTPParams(), *group.GetPTPProfileParams(),
                *group.GetPTPUnicastParams());
    // Runs after SavePtpForm has written the same unicast params, so on any field both write, this
    // page's value is the one kept.
    if (controller) SaveUlbPage(*group.GetPTPUnicastParams(), form.ulb, ProtocolOfItem(form.main.protocol));
    SavePtpSecurity(*group.GetPTPParams(), form.ptp.page.version, form.ptp.page.security, form.security);
  }
}
