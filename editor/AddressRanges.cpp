/*
 * Turns the texts of the Main page's address fields into the texts of the derived addresses. Each
 * function parses its first address into a KRTNetAddr and gives nothing when the parse yields the
 * zero address. Otherwise the network, broadcast and last addresses come from KRTNetAddr's factory
 * and step calls on copies, so the parsed address itself is never changed. LeadingNumber reads the
 * unit count, mask and prefix fields for all of them.
 */
#include "editor/AddressRanges.h"

#include <algorithm>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"

namespace {

using Address = KRTRef<KRTNetAddr>;

Address Parsed(const std::string& text, int32_t mode) { return Address::Adopt(new KRTNetAddr(text.c_str(), mode)); }

Address Copy(const KRTNetAddr* address) { return Address::Adopt(new KRTNetAddr(address)); }

// The address `units` - 1 steps on from `first`; no units step back by one.
Address LastOf(const KRTNetAddr* first, const std::string& units) {
  Address last = Copy(first);
  last->Add(LeadingNumber(units) - 1);
  return last;
}

}  // namespace

uint64_t LeadingNumber(const std::string& text) {
  // The cap keeps value * 10 + 9 far below 2^64, so the loop cannot overflow however long the
  // digit run is. Reading stops at the first non-digit: "12a" gives 12.
  constexpr uint64_t kCap = uint64_t(1) << 40;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(kCap, value * 10 + uint64_t(c - '0'));
  }
  return value;
}

std::optional<std::string> LastMacText(const std::string& first, const std::string& units) {
  Address mac = Parsed(first, kKRTParseMAC);
  if (mac->IsZero()) return std::nullopt;
  return LastOf(mac.get(), units)->ToString();
}

std::optional<IPv4RangeTexts> IPv4Range(const std::string& first, const std::string& units, const std::string& mask) {
  Address address = Parsed(first, kKRTParseIPv4);
  if (address->IsZero()) return std::nullopt;
  const uint32_t bits = uint32_t(LeadingNumber(mask) % 256);
  Address netmask = Address::Adopt(KRTNetAddr::NewNetmask(bits, kKRTAddrIPv4));
  Address network = Address::Adopt(KRTNetAddr::NewNetwork(address.get(), netmask.get()));
  Address broadcast = Address::Adopt(KRTNetAddr::NewBroadcast(network.get(), bits));
  Address gateway = Copy(broadcast.get());
  gateway->Subtract(1);
  // The gateway is read back on OK: never "localhost".
  return IPv4RangeTexts{LastOf(address.get(), units)->ToString(), network->ToString(), broadcast->ToString(),
                        gateway->ToString(true)};
}

std::optional<IPv6RangeTexts> IPv6Range(const std::string& first, const std::string& units, const std::string& prefix) {
  Address address = Parsed(first, kKRTParseIPv6);
  if (address->IsZero()) return std::nullopt;
  // A prefix text of "1000" gives 128.
  const uint32_t bits = uint32_t(std::min<uint64_t>(LeadingNumber(prefix), 128));
  Address netmask = Address::Adopt(KRTNetAddr::NewNetmask(bits, kKRTAddrIPv6));
  Address network = Address::Adopt(KRTNetAddr::NewNetwork(address.get(), netmask.get()));
  Address top = Address::Adopt(KRTNetAddr::NewBroadcast(network.get(), bits));
  top->Subtract(1);  // borrows from the high 64 bits
  return IPv6RangeTexts{LastOf(address.get(), units)->ToString(), network->ToString(), top->ToString(true)};
}
