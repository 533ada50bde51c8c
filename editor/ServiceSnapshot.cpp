/*
 * Copies addresses out of the model into plain values and compares them. GatherServiceSnapshot
 * holds the daemon's lock throughout and takes each other group's lock in turn while it reads the
 * address bounds and each group's first and last unit. The comparison functions then work on those
 * copies alone, treating bytes as big-endian numbers of the type's width and refusing mixed types.
 */
#include "editor/ServiceSnapshot.h"

#include <cstring>

#include "model/KRTDaemon.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/Utf8Text.h"

NetAddrValue NetAddrValue::Of(const KRTNetAddr* address) {
  NetAddrValue value;
  // A null address stays untyped with zero bytes, which equality, IsWithin and RangesOverlap
  // reject.
  if (!address) return value;
  KRTLock hold(address);  // type and bytes from one moment
  value.type = address->GetType();
  address->GetRaw(value.bytes.data());
  return value;
}

KRTRef<KRTNetAddr> NetAddrValue::ToAddress() const {
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(bytes.data(), type));
}

std::string NetAddrValue::ToString() const { return ToAddress()->ToString(); }

namespace {

// Big-endian bytes of one width compare like the numbers.
int Compare(const NetAddrValue& a, const NetAddrValue& b) {
  return std::memcmp(a.bytes.data(), b.bytes.data(), size_t(KRTNetAddr::ByteWidth(a.type)));
}

bool Typed(const NetAddrValue& a) { return KRTNetAddr::ByteWidth(a.type) > 0; }

}  // namespace

bool operator==(const NetAddrValue& a, const NetAddrValue& b) {
  // Two untyped values are never equal.
  return a.type == b.type && Typed(a) && Compare(a, b) == 0;
}

bool IsBefore(const NetAddrValue& a, const NetAddrValue& b) { return a.type == b.type && Compare(a, b) < 0; }

bool IsWithin(const NetAddrValue& address, const NetAddrValue& low, const NetAddrValue& high) {
  return Typed(address) && address.type == low.type && address.type == high.type && Compare(low, address) <= 0 &&
         Compare(address, high) <= 0;
}

bool RangesOverlap(const NetAddrValue& firstA, const NetAddrValue& lastA, const NetAddrValue& firstB,
                   const NetAddrValue& lastB) {
  const int32_t type = firstA.type;
  if (!Typed(firstA) || lastA.type != type || firstB.type != type || lastB.type != type) return false;
  // Closed ranges meet when each starts no later than the other ends, so 10..20 and 20..30 share
  // 20.
  return Compare(firstA, lastB) <= 0 && Compare(firstB, lastA) <= 0;
}

ServiceSnapshot GatherServiceSnapshot(const KRTDaemon& daemon, const KRTUnitGroup* working) {
  ServiceSnapshot snapshot;
  KRTLock hold(&daemon);
  snapshot.minMac = NetAddrValue::Of(daemon.GetMinMacAddress());
  snapshot.maxMac = NetAddrValue::Of(daemon.GetMaxMacAddress());
  snapshot.minIPv4 = NetAddrValue::Of(daemon.GetMinIPv4Address());
  snapshot.maxIPv4 = NetAddrValue::Of(daemon.GetMaxIPv4Address());
  snapshot.minIPv6 = NetAddrValue::Of(daemon.GetMinIPv6Address());
  snapshot.maxIPv6 = NetAddrValue::Of(daemon.GetMaxIPv6Address());
  const size_t count = daemon.GetUnitGroupCount();
  snapshot.others.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const KRTUnitGroup* group = daemon.GetUnitGroup(i);
    // The edited group is skipped by pointer, not by name.
    if (!group || group == working) continue;
    KRTLock holdGroup(group);
    const uint32_t units = group->GetUnitCount();
    if (units == 0) continue;
    const KRTUnit* first = group->GetUnit(0);
    // A group's range is taken from its first and last unit alone.
    const KRTUnit* last = group->GetUnit(units - 1);
    snapshot.others.push_back({ModelTextToUtf8(group->GetName()), NetAddrValue::Of(first->GetMacAddress()),
                               NetAddrValue::Of(last->GetMacAddress()), NetAddrValue::Of(first->GetIPAddress()),
                               NetAddrValue::Of(last->GetIPAddress())});
  }
  return snapshot;
}
