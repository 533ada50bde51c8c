#pragma once
#include <cstdint>
#include <string>

#include "model/KRTDefClass.h"

enum KRTAddressType : int32_t {
  kKRTAddrUnknown = 0,
  kKRTAddrIPv4 = 1,
  kKRTAddrIPv6 = 2,
  kKRTAddrMAC = 3,
};

// Parse modes: the address types above, plus "any form".
enum KRTParseMode : int32_t {
  kKRTParseIPv4 = 1,
  kKRTParseIPv6 = 2,
  kKRTParseMAC = 3,
  kKRTParseAny = 4,
};

const char* KRTNetAddrTypeName(int32_t type);

// Tag for the IPv6 constructor (2000::/64 plus an interface identifier), so
// that it cannot be confused with the IPv4 one.
struct KRTInterfaceId {
  uint64_t value;
};

// An IPv4, IPv6 or IEEE 802.3 MAC address in network byte order.
class KRTNetAddr : public KRTDefClass {
 public:
  explicit KRTNetAddr(KRTAddressType type = kKRTAddrUnknown);
  KRTNetAddr(uint32_t macLow32, uint16_t macHigh16);  // MAC from a 48-bit value
  explicit KRTNetAddr(uint32_t ipv4);                 // IPv4, host order
  explicit KRTNetAddr(KRTInterfaceId id);
  KRTNetAddr(const uint8_t* raw, int32_t type);
  explicit KRTNetAddr(const KRTNetAddr* other);  // null gives 0.0.0.0
  KRTNetAddr(const KRTNetAddr& other) : KRTNetAddr(&other) {}
  KRTNetAddr(const char* text, int32_t mode);

  static KRTNetAddr* NewNetmask(uint32_t prefixLength, int32_t family);
  static KRTNetAddr* NewNetwork(const KRTNetAddr* address, const KRTNetAddr* mask);
  static KRTNetAddr* NewBroadcast(const KRTNetAddr* address, uint32_t prefixLength);

  void SetIPv4(uint32_t value);
  void SetIPv6(uint64_t high, uint64_t low);
  void SetRaw(const uint8_t* raw, int32_t type);
  // Copies type and bytes; the cached host name stays. Safe on itself. The
  // other's state is copied before ours is locked: never both locks at once.
  void Assign(const KRTNetAddr* other);

  int32_t GetType() const;
  uint32_t GetIPv4() const;
  void GetIPv6Halves(uint64_t* high, uint64_t* low) const;
  uint64_t GetMac48() const;
  void GetRaw(uint8_t* out) const;

  bool Parse(const char* text, int32_t mode);
  // "localhost" for the loopback addresses unless `numeric`, which gives a
  // text that parses back to the same address.
  std::string ToString(bool numeric = false) const;

  bool IsZero() const;
  bool IsInRange(const KRTNetAddr* low, const KRTNetAddr* high) const;
  bool EqualsRaw(const uint8_t* raw, int32_t type) const;
  bool Equals(const KRTNetAddr* other) const;
  void Add(uint64_t count);
  void Subtract(uint64_t count);

  // The host name found so far ("" until a lookup gave one). The first call
  // asks for the one reverse lookup of this address, from whoever looks
  // names up (the link's pool of lookup threads, link/HostNameLookups.h);
  // while nobody does, the name stays unknown.
  std::string GetHostName();
  // A name a lookup found ("" changes nothing).
  void StoreHostName(const std::string& name);
  // Whoever looks names up: called once per address, it looks the name up
  // on a thread of its own and stores what it found.
  using HostNameLookup = void (*)(KRTNetAddr* address);
  static void SetHostNameLookup(HostNameLookup lookup);

  static int ByteWidth(int32_t type);

 protected:
  // A copy of `other` that lives inside `owner` (see KRTDefClass).
  KRTNetAddr(const KRTNetAddr* other, const KRTDefClass* owner);
  ~KRTNetAddr() override = default;

 private:
  // Type and all 16 bytes from one state, under our lock.
  int32_t CopyOut(uint8_t raw[16]) const;
  // Unlocked helpers; callers hold the lock.
  void Store(int32_t newType, const uint8_t* raw);
  uint64_t High64() const;
  uint64_t Low64() const;
  void SetHalves(uint64_t high, uint64_t low);
  uint64_t Value48() const;
  void SetValue48(uint64_t value);

  std::string hostName;
  int32_t type = kKRTAddrUnknown;
  uint8_t bytes[16] = {};
  bool lookupStarted = false;
};
