#include "panel/LegacyGroupReader.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "model/HexGroups.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "panel/LegacyItemScan.h"
#include "panel/LegacyParamReaders.h"

namespace {

constexpr uint32_t kNoGroupId = 0xFFFFFFFF;
constexpr int32_t kCustomDSCPClass = 5;
constexpr uint8_t kLegacyTTL = 64;
constexpr uint8_t kNoInterfacePosition = 255;

// The group's own keys. A numeric key whose value is not a number counts as
// absent, also after an earlier item of the same key.
struct GroupKeys {
  std::optional<int32_t> id, unitCount, isIPv4, dscp, interfacePosition, macResolutionPerUnit, macCacheLifetime,
      prefixLength, timeout;
  bool gatewayEnabled = false;
  std::string name;
  KRTRef<KRTNetAddr> mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(kKRTAddrMAC));
  KRTRef<KRTNetAddr> ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t{0}));
  KRTRef<KRTNetAddr> gateway = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t{0}));

  // The parse mode the addresses read so far were read in.
  int32_t AddressKind() const { return !isIPv4 ? kKRTParseAny : *isIPv4 != 0 ? kKRTParseIPv4 : kKRTParseIPv6; }
};

// Six hexadecimal fields separated by ":", failing that by "-".
void ParseLegacyMac(KRTNetAddr& mac, std::string_view value) {
  const std::string text(value);
  uint8_t raw[6] = {};
  if (!ParseHexGroups(text.c_str(), ':', 6, raw)) ParseHexGroups(text.c_str(), '-', 6, raw);
  mac.SetRaw(raw, kKRTAddrMAC);
}

GroupKeys ReadGroupKeys(std::string_view element) {
  GroupKeys k;
  auto number = [](std::optional<int32_t>& field) {
    return [&field](const LegacyItem& i) { field = LegacyGroupNumber(i.value); };
  };
  ScanLegacyItems(element, {
                               {"id", number(k.id)},
                               {"name", [&](const LegacyItem& i) { k.name = std::string(i.value); }},
                               {"cntUnits", number(k.unitCount)},
                               {"isIPv4", number(k.isIPv4)},
                               {"perHobBehaviour", number(k.dscp)},
                               {"ifNumber", number(k.interfacePosition)},
                               {"isMACResolutionPerUnit", number(k.macResolutionPerUnit)},
                               {"macCacheLifetime", number(k.macCacheLifetime)},
                               {"firstMACAddress", [&](const LegacyItem& i) { ParseLegacyMac(*k.mac, i.value); }},
                               {"firstIPAddress",
                                [&](const LegacyItem& i) { ParseLegacyAddress(*k.ip, i.value, k.AddressKind()); }},
                               {"subnetMaskBits", number(k.prefixLength)},
                               {"useGateway",
                                [&](const LegacyItem& i) {
                                  std::optional<int32_t> n = LegacyGroupNumber(i.value);
                                  k.gatewayEnabled = n && *n > 0;
                                }},
                               {"gatewayAddress",
                                [&](const LegacyItem& i) {
                                  if (k.gatewayEnabled) ParseLegacyAddress(*k.gateway, i.value, k.AddressKind());
                                }},
                               {"timeout", number(k.timeout)},
                           });
  return k;
}

// The interface index at a position of the service's list; a position
// outside the list (also the format's 255 for "none given") takes the first
// interface. None when the service has no interface.
std::optional<uint32_t> InterfaceIndexAt(const KRTDaemon& daemon, std::optional<int32_t> position) {
  KRTLock hold(&daemon);
  const size_t count = daemon.GetInterfaceCount();
  if (count == 0) return std::nullopt;
  size_t at = position ? uint8_t(*position) : kNoInterfacePosition;
  if (at >= count) at = 0;
  return uint32_t(daemon.GetInterface(at)->GetIndex());
}

struct LegacyParams {
  KRTRef<KRTNTPParams> ntp;
  KRTRef<KRTPTPParams> ptp;
  KRTRef<KRTPTPUnicastParams> unicast;
  KRTRef<KRTPTPProfileParams> profile;
  KRTRef<KRTDateSimParams> date;
  KRTRef<KRTFailSimParams> fail;
  KRTRef<KRTVLANSimParams> vlan;
};

// Each reader gets the whole element; the PTP reader may turn the address
// kind into MAC addresses before the unicast reader reads the masters.
LegacyParams ReadParams(std::string_view element, int32_t kind, int32_t& addressKind) {
  LegacyParams p;
  if (kind == kLegacyKindNTP) {
    p.ntp = KRTRef<KRTNTPParams>::Adopt(ParseLegacyNTPParams(element, addressKind));
  } else if (kind == kLegacyKindPTP) {
    p.ptp = KRTRef<KRTPTPParams>::Adopt(ParseLegacyPTPParams(element, addressKind));
    p.unicast = KRTRef<KRTPTPUnicastParams>::Adopt(ParseLegacyPTPUnicastParams(element, addressKind));
    p.profile = KRTRef<KRTPTPProfileParams>::Adopt(ParseLegacyPTPProfileParams(element));
  }
  p.date = KRTRef<KRTDateSimParams>::Adopt(ParseLegacyDateSimParams(element));
  p.fail = KRTRef<KRTFailSimParams>::Adopt(ParseLegacyFailSimParams(element));
  p.vlan = KRTRef<KRTVLANSimParams>::Adopt(ParseLegacyVLANSimParams(element));
  return p;
}

KRTUnitGroupSettings GroupSettings(const GroupKeys& k, const LegacyParams& p, bool layer2, uint32_t interfaceIndex,
                                   const std::string& owner) {
  KRTUnitGroupSettings settings;
  settings.id = k.id ? uint32_t(*k.id) : kNoGroupId;
  settings.owner = owner;
  settings.interfaceIndex = interfaceIndex;
  settings.kind = p.ntp ? kKRTKindNTP : kKRTKindPTP;
  settings.name = k.name;
  settings.networkProtocol = layer2 ? kKRTProtoIEEE8023 : *k.isIPv4 != 0 ? kKRTProtoIPv4 : kKRTProtoIPv6;
  settings.prefixLength = k.prefixLength ? uint8_t(*k.prefixLength) : 16;
  settings.macCachePerGroup = k.macResolutionPerUnit && *k.macResolutionPerUnit == 0 ? 1 : 0;
  settings.macCacheTimeout = k.macCacheLifetime ? uint32_t(*k.macCacheLifetime) : 0;
  settings.dscpClass = kCustomDSCPClass;
  settings.dscp = k.dscp ? uint8_t(*k.dscp) : 0;
  settings.ttl = kLegacyTTL;
  settings.requestTimeout = k.timeout ? uint16_t(*k.timeout) : 1000;
  return settings;
}

// The keys and objects hold the references: the group adds its own.
KRTUnitGroupParts GroupParts(const GroupKeys& k, const LegacyParams& p) {
  KRTUnitGroupParts parts;
  parts.unitCount = uint32_t(*k.unitCount);
  parts.firstMacAddress = k.mac.get();
  parts.firstIPAddress = k.ip.get();
  parts.gateway = k.gateway.get();
  parts.ntpParams = p.ntp.get();
  parts.ptpParams = p.ptp.get();
  parts.ptpUnicastParams = p.unicast.get();
  parts.ptpProfileParams = p.profile.get();
  parts.dateSimParams = p.date.get();
  parts.failSimParams = p.fail.get();
  parts.vlanSimParams = p.vlan.get();
  return parts;
}

// What an element's items make of a group, before any group is built.
struct GroupElement {
  explicit GroupElement(GroupKeys read) : keys(std::move(read)) {}

  GroupKeys keys;
  LegacyParams params;
  bool layer2 = false;
  // Every item a group needs is there.
  bool complete = false;
};

GroupElement ReadGroupElement(std::string_view element, int32_t kind) {
  GroupElement e(ReadGroupKeys(element));
  GroupKeys& k = e.keys;
  int32_t addressKind = k.AddressKind();
  e.params = ReadParams(element, kind, addressKind);
  e.layer2 = addressKind == kKRTParseMAC;
  // A layer-2 group's units have no IP address.
  if (e.layer2) k.ip->SetIPv4(0);
  e.complete = k.unitCount && *k.unitCount > 0 && k.isIPv4 && !k.mac->IsZero() && (e.layer2 || !k.ip->IsZero()) &&
               (e.params.ntp || e.params.ptp);
  return e;
}

KRTUnitGroup* BuildGroup(std::string_view element, int32_t kind, const LegacyGroupContext& context) {
  const GroupElement e = ReadGroupElement(element, kind);
  const GroupKeys& k = e.keys;
  const LegacyParams& p = e.params;
  // The count is checked before a single unit is built.
  if (!e.complete || uint32_t(*k.unitCount) > context.maxUnits || !context.daemon) return nullptr;
  std::optional<uint32_t> interfaceIndex = InterfaceIndexAt(*context.daemon, k.interfacePosition);
  if (!interfaceIndex) return nullptr;
  return new KRTUnitGroup(GroupSettings(k, p, e.layer2, *interfaceIndex, context.owner), GroupParts(k, p));
}

// A group element would give a group, were there room for its units.
bool WouldGiveGroup(std::string_view element, int32_t kind, const LegacyGroupContext& context) {
  const GroupElement e = ReadGroupElement(element, kind);
  return e.complete && context.daemon && InterfaceIndexAt(*context.daemon, e.keys.interfacePosition).has_value();
}

bool IsHeader(std::string_view element) { return element == "ntp" || element == "ptpu" || element == "ptpm"; }

// Consumes everything up to and including the ">" that closes the first "<"
// and gives the element between them; consumes nothing, and gives none, when
// no complete element is left.
std::optional<std::string_view> TakeElement(const uint8_t* buffer, uint32_t& remaining, uint32_t& position) {
  if (!buffer || remaining == 0) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(buffer) + position, remaining);
  const size_t open = text.find('<');
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = text.find('>', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const uint32_t consumed = uint32_t(close + 1);
  position += consumed;
  remaining -= consumed;
  return text.substr(open + 1, close - open - 1);
}

}  // namespace

void CompactLegacyText(std::vector<uint8_t>& data) {
  data.erase(std::remove_if(data.begin(), data.end(), [](uint8_t c) { return c <= 0x20 || c == 0x7F; }),
             data.end());
}

KRTUnitGroup* ParseLegacyUnitGroup(const uint8_t* buffer, uint32_t& remaining, uint32_t& position, int32_t kind,
                                   const LegacyGroupContext& context) {
  const std::optional<std::string_view> element = TakeElement(buffer, remaining, position);
  if (!element || IsHeader(*element)) return nullptr;
  return BuildGroup(*element, kind, context);
}

bool WeighLegacyUnitGroup(const uint8_t* buffer, uint32_t& remaining, uint32_t& position, int32_t kind,
                          const LegacyGroupContext& context) {
  const std::optional<std::string_view> element = TakeElement(buffer, remaining, position);
  return element && !IsHeader(*element) && WouldGiveGroup(*element, kind, context);
}
