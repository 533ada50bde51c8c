/*
 * Holds one IPv4, IPv6 or MAC address as a type plus 16 big-endian bytes. It offers parsing,
 * formatting, comparison, arithmetic, and the construction of netmask, network and broadcast
 * addresses. The New functions return fresh objects whose one reference the caller releases.
 * Methods that read another address copy it out under that address's lock before taking their own,
 * so two address locks are never held together. A host name is requested at most once per object,
 * through a process-wide lookup callback started from GetHostName.
 */
#include "model/KRTNetAddr.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>

#include "model/BigEndian.h"
#include "model/HexGroups.h"

namespace {

constexpr uint64_t kMask48 = (uint64_t(1) << 48) - 1;

// 32 bits of an IPv4 mask, or 64 bits of one IPv6 half, for a prefix.
uint64_t PrefixBits(int64_t prefix, int width) {
  // Example: prefix 24 of width 32 clears the low 8 bits of all ones, giving 0xFFFFFF00. Zero or
  // negative prefixes give no bits, and prefixes at or past the width give all of them.
  if (prefix <= 0) return 0;
  uint64_t all = width == 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
  if (prefix >= width) return all;
  return all & ~((uint64_t(1) << (width - prefix)) - 1);
}

bool ParseMac(const char* text, uint8_t* out) {
  // Colon-separated groups are tried first, then dash-separated ones.
  return ParseHexGroups(text, ':', 6, out) || ParseHexGroups(text, '-', 6, out);
}

}  // namespace

const char* KRTNetAddrTypeName(int32_t type) {
  switch (type) {
    case kKRTAddrIPv4: return "IPv4";
    case kKRTAddrIPv6: return "IPv6";
    case kKRTAddrMAC: return "IEEE 802.3";
    default: return "Unknown";
  }
}

int KRTNetAddr::ByteWidth(int32_t type) {
  switch (type) {
    case kKRTAddrIPv4: return 4;
    case kKRTAddrIPv6: return 16;
    case kKRTAddrMAC: return 6;
    default: return 0;
  }
}

KRTNetAddr::KRTNetAddr(KRTAddressType t) : KRTDefClass(kKRTClassNetAddr), type(t) {}

// The two parts form one 48-bit value, stored with the high 16 bits first in the bytes.
KRTNetAddr::KRTNetAddr(uint32_t macLow32, uint16_t macHigh16) : KRTDefClass(kKRTClassNetAddr) {
  SetValue48((uint64_t(macHigh16) << 32) | macLow32);
  type = kKRTAddrMAC;
}

KRTNetAddr::KRTNetAddr(uint32_t ipv4) : KRTDefClass(kKRTClassNetAddr) { SetIPv4(ipv4); }

KRTNetAddr::KRTNetAddr(KRTInterfaceId id) : KRTDefClass(kKRTClassNetAddr) {
  // The interface id fills the low 64 bits, and the high half is a fixed value.
  SetIPv6(uint64_t(0x2000) << 48, id.value);
}

KRTNetAddr::KRTNetAddr(const uint8_t* raw, int32_t t) : KRTDefClass(kKRTClassNetAddr) { SetRaw(raw, t); }

KRTNetAddr::KRTNetAddr(const KRTNetAddr* other) : KRTDefClass(kKRTClassNetAddr) { Assign(other); }

// References to this address count on `owner`, which frees it along with itself.
KRTNetAddr::KRTNetAddr(const KRTNetAddr* other, const KRTDefClass* owner) : KRTDefClass(kKRTClassNetAddr, owner) {
  Assign(other);
}

KRTNetAddr::KRTNetAddr(const char* text, int32_t mode) : KRTDefClass(kKRTClassNetAddr) { Parse(text, mode); }

KRTNetAddr* KRTNetAddr::NewNetmask(uint32_t prefixLength, int32_t family) {
  auto* mask = new KRTNetAddr(kKRTAddrUnknown);
  if (family == kKRTAddrIPv4) {
    mask->SetIPv4(uint32_t(PrefixBits(prefixLength, 32)));
  } else if (family == kKRTAddrIPv6) {
    // The low half gets the prefix minus 64, computed signed so that prefixes under 64 give a zero
    // low half. Example: prefix 72 fills the high half and the top 8 bits of the low half.
    mask->SetIPv6(PrefixBits(prefixLength, 64), PrefixBits(int64_t(prefixLength) - 64, 64));
  }
  // Any other family leaves the mask of unknown type, with zero width.
  return mask;
}

KRTNetAddr* KRTNetAddr::NewNetwork(const KRTNetAddr* address, const KRTNetAddr* mask) {
  auto* net = new KRTNetAddr(kKRTAddrUnknown);
  uint8_t a[16] = {}, m[16] = {};
  int32_t t = address ? address->GetType() : kKRTAddrUnknown;
  if (t != kKRTAddrIPv4 && t != kKRTAddrIPv6) return net;
  address->GetRaw(a);
  if (mask && mask->GetType() == t) mask->GetRaw(m);  // another family counts as zero
  // All 16 bytes are masked, and SetRaw keeps only the family's width.
  for (int i = 0; i < 16; ++i) a[i] &= m[i];
  net->SetRaw(a, t);
  return net;
}

KRTNetAddr* KRTNetAddr::NewBroadcast(const KRTNetAddr* address, uint32_t prefixLength) {
  auto* broadcast = new KRTNetAddr(kKRTAddrUnknown);
  int32_t t = address ? address->GetType() : kKRTAddrUnknown;
  if (t != kKRTAddrIPv4 && t != kKRTAddrIPv6) return broadcast;
  broadcast->Assign(address);
  KRTNetAddr* mask = NewNetmask(prefixLength, t);
  uint8_t a[16] = {}, m[16] = {};
  broadcast->GetRaw(a);
  mask->GetRaw(m);
  // The mask was made only to read its bytes, so its one reference is dropped here.
  mask->Release();
  for (int i = 0; i < ByteWidth(t); ++i) a[i] |= uint8_t(~m[i]);
  broadcast->SetRaw(a, t);
  return broadcast;
}

void KRTNetAddr::Store(int32_t newType, const uint8_t* raw) {
  uint8_t copy[16] = {};
  if (raw) std::memcpy(copy, raw, size_t(ByteWidth(newType)));  // raw may be our own bytes
  // Zeroing first and then copying the padded copy leaves every byte past the new width zero; an
  // unknown type stores all zeros.
  std::memset(bytes, 0, sizeof bytes);
  type = newType;
  std::memcpy(bytes, copy, sizeof copy);
}

uint64_t KRTNetAddr::High64() const { return GetBigEndian(bytes, 8); }
uint64_t KRTNetAddr::Low64() const { return GetBigEndian(bytes + 8, 8); }

void KRTNetAddr::SetHalves(uint64_t high, uint64_t low) {
  PutBigEndian(bytes, high, 8);
  PutBigEndian(bytes + 8, low, 8);
}

uint64_t KRTNetAddr::Value48() const { return GetBigEndian(bytes, 6); }
void KRTNetAddr::SetValue48(uint64_t value) { PutBigEndian(bytes, value & kMask48, 6); }

void KRTNetAddr::SetIPv4(uint32_t value) {
  KRTLock hold(this);
  std::memset(bytes, 0, sizeof bytes);
  type = kKRTAddrIPv4;
  PutBigEndian(bytes, value, 4);
}

void KRTNetAddr::SetIPv6(uint64_t high, uint64_t low) {
  KRTLock hold(this);
  type = kKRTAddrIPv6;
  SetHalves(high, low);
}

void KRTNetAddr::SetRaw(const uint8_t* raw, int32_t t) {
  KRTLock hold(this);
  if (!raw) {
    // A null source gives the all-zero IPv4 address, as Assign does for a null other.
    Store(kKRTAddrIPv4, nullptr);
    return;
  }
  Store(t, raw);
}

void KRTNetAddr::Assign(const KRTNetAddr* other) {
  if (other == this) return;  // zeroing first would wipe our own address
  uint8_t raw[16] = {};
  int32_t t = other ? other->CopyOut(raw) : kKRTAddrIPv4;
  KRTLock hold(this);
  Store(t, other ? raw : nullptr);
}

int32_t KRTNetAddr::CopyOut(uint8_t raw[16]) const {
  KRTLock hold(this);
  std::memcpy(raw, bytes, sizeof bytes);
  return type;
}

int32_t KRTNetAddr::GetType() const {
  KRTLock hold(this);
  return type;
}

uint32_t KRTNetAddr::GetIPv4() const {
  KRTLock hold(this);
  return type == kKRTAddrIPv4 ? uint32_t(GetBigEndian(bytes, 4)) : 0;
}

void KRTNetAddr::GetIPv6Halves(uint64_t* high, uint64_t* low) const {
  if (!high || !low) return;
  KRTLock hold(this);
  bool v6 = type == kKRTAddrIPv6;
  *high = v6 ? High64() : 0;
  *low = v6 ? Low64() : 0;
}

uint64_t KRTNetAddr::GetMac48() const {
  KRTLock hold(this);
  return type == kKRTAddrMAC ? Value48() : 0;
}

void KRTNetAddr::GetRaw(uint8_t* out) const {
  if (!out) return;
  KRTLock hold(this);
  std::memcpy(out, bytes, size_t(ByteWidth(type)));
}

bool KRTNetAddr::Parse(const char* text, int32_t mode) {
  KRTLock hold(this);
  // The bytes are cleared before parsing, so a failed parse leaves zero bytes under the old type.
  std::memset(bytes, 0, sizeof bytes);
  if (!text) return false;
  uint8_t raw[16] = {};
  int32_t found = kKRTAddrUnknown;
  // In the any mode, a text that reads as a MAC wins over IPv4, and IPv4 wins over IPv6.
  if ((mode == kKRTParseMAC || mode == kKRTParseAny) && ParseMac(text, raw)) {
    found = kKRTAddrMAC;
  } else if ((mode == kKRTParseIPv4 || mode == kKRTParseAny) && inet_pton(AF_INET, text, raw) == 1) {
    found = kKRTAddrIPv4;
  } else if ((mode == kKRTParseIPv6 || mode == kKRTParseAny) && inet_pton(AF_INET6, text, raw) == 1) {
    found = kKRTAddrIPv6;
  }
  if (found == kKRTAddrUnknown) return false;
  Store(found, raw);
  return true;
}

std::string KRTNetAddr::ToString(bool numeric) const {
  KRTLock hold(this);
  char text[INET6_ADDRSTRLEN] = "";
  switch (type) {
    case kKRTAddrIPv4:
      // The loopback address reads as localhost only in the non-numeric form.
      if (!numeric && GetBigEndian(bytes, 4) == INADDR_LOOPBACK) return "localhost";
      inet_ntop(AF_INET, bytes, text, sizeof text);
      return text;
    case kKRTAddrIPv6:
      if (!numeric && High64() == 0 && Low64() == 1) return "localhost";
      inet_ntop(AF_INET6, bytes, text, sizeof text);
      return text;
    case kKRTAddrMAC:
      snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
               bytes[5]);
      return text;
    default:
      return std::string();
  }
}

bool KRTNetAddr::IsZero() const {
  KRTLock hold(this);
  // An unknown type has zero width, so it counts as zero.
  for (int i = 0; i < ByteWidth(type); ++i)
    if (bytes[i]) return false;
  return true;
}

bool KRTNetAddr::IsInRange(const KRTNetAddr* low, const KRTNetAddr* high) const {
  if (!low || !high) return false;
  // The bounds are copied first, each under its own lock: holding ours while
  // taking theirs could deadlock with a caller that has the roles swapped.
  uint8_t lo[16], hi[16];
  int32_t lowType = low->CopyOut(lo), highType = high->CopyOut(hi);
  KRTLock hold(this);
  int width = ByteWidth(type);
  // Bounds are inclusive, and all three addresses must share a known type.
  if (width == 0 || lowType != type || highType != type) return false;
  // Big-endian bytes of equal width compare like the unsigned values.
  return std::memcmp(lo, bytes, size_t(width)) <= 0 && std::memcmp(bytes, hi, size_t(width)) <= 0;
}

bool KRTNetAddr::EqualsRaw(const uint8_t* raw, int32_t t) const {
  KRTLock hold(this);
  int width = ByteWidth(t);
  // Only the first width bytes of the given type are compared.
  return raw && width > 0 && t == type && std::memcmp(raw, bytes, size_t(width)) == 0;
}

bool KRTNetAddr::Equals(const KRTNetAddr* other) const {
  if (!other) return false;
  uint8_t raw[16];
  int32_t t = other->CopyOut(raw);
  return EqualsRaw(raw, t);
}

void KRTNetAddr::Add(uint64_t count) {
  KRTLock hold(this);
  switch (type) {
    case kKRTAddrIPv4: PutBigEndian(bytes, GetBigEndian(bytes, 4) + uint32_t(count), 4); break;
    case kKRTAddrIPv6: PutBigEndian(bytes + 8, Low64() + count, 8); break;  // no carry into the high half
    case kKRTAddrMAC: SetValue48(Value48() + count); break;
    default: break;
  }
}

void KRTNetAddr::Subtract(uint64_t count) {
  KRTLock hold(this);
  switch (type) {
    case kKRTAddrIPv4: PutBigEndian(bytes, GetBigEndian(bytes, 4) - uint32_t(count), 4); break;
    case kKRTAddrIPv6: {
      uint64_t low = Low64();
      // One is borrowed from the high half when the low half is smaller. Example: low 0 minus 1
      // gives an all-ones low half and the high half minus 1.
      SetHalves(High64() - (low < count ? 1 : 0), low - count);
      break;
    }
    case kKRTAddrMAC: SetValue48(Value48() - count); break;
    default: break;
  }
}

namespace {
std::atomic<KRTNetAddr::HostNameLookup> hostNameLookup{nullptr};
}  // namespace

void KRTNetAddr::SetHostNameLookup(HostNameLookup lookup) { hostNameLookup = lookup; }

std::string KRTNetAddr::GetHostName() {
  bool ask = false;
  std::string name;
  // Loaded once: the lookup called is the one that decided to ask.
  const HostNameLookup lookup = hostNameLookup.load();
  {
    KRTLock hold(this);
    // Only the first call with a lookup set starts it; later calls just read whatever name has
    // been stored.
    ask = lookup != nullptr && !lookupStarted;
    lookupStarted = lookupStarted || ask;
    name = hostName;
  }
  // Outside the lock: the lookup may store its name at once.
  if (ask) lookup(this);
  // The name was read before the lookup ran, so the first call can return empty even when the
  // lookup stores a name at once.
  return name;
}

void KRTNetAddr::StoreHostName(const std::string& name) {
  // An empty name is ignored, so a failed lookup never clears a stored name.
  if (name.empty()) return;
  KRTLock hold(this);
  hostName = name;
}
