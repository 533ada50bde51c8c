#pragma once
// Object records written out by hand from the record layouts, byte by byte:
// the reference our writer and reader are checked against, and the seed
// corpus of the record fuzzer. Never produce these with our own writer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// A byte string built in layout order.
class Bytes {
 public:
  Bytes() = default;
  Bytes(std::initializer_list<uint8_t> bytes) : data(bytes) {}
  Bytes& operator()(std::initializer_list<uint8_t> bytes) {
    data.insert(data.end(), bytes);
    return *this;
  }
  Bytes& operator()(const Bytes& more) {
    data.insert(data.end(), more.data.begin(), more.data.end());
    return *this;
  }
  Bytes& Zeros(size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
  }
  Bytes& Fill(uint8_t value, size_t count) {
    data.insert(data.end(), count, value);
    return *this;
  }
  // A text field: the characters, then zeros to the width.
  Bytes& Text(const char* text, size_t width) {
    size_t length = std::strlen(text);
    data.insert(data.end(), text, text + length);
    return Zeros(width - length);
  }
  const std::vector<uint8_t>& Vector() const { return data; }
  size_t size() const { return data.size(); }

 private:
  std::vector<uint8_t> data;
};

namespace golden {

inline Bytes Header(uint8_t classId) { return Bytes{0x7F, classId, 0, 0}; }

// Class 0 records.
inline Bytes IPv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return Header(0)({0x00, 0x01, 0, 0, a, b, c, d}).Zeros(28);
}
inline Bytes Mac(uint8_t last) { return Header(0)({0x00, 0x03, 0, 0, 0x02, 0, 0, 0, 0, last}).Zeros(26); }
inline Bytes IPv6Doc1() {  // 2001:db8::1
  return Header(0)({0x00, 0x02, 0, 0, 0x20, 0x01, 0x0D, 0xB8}).Zeros(11)({0x01}).Zeros(16);
}

// Class 1: "eth0", alias "lab", index 2, two addresses (MAC, IPv4).
inline Bytes Interface() {
  return Header(1)
      .Text("eth0", 16)
      .Text("lab", 16)({0, 0, 0, 2})
      .Zeros(4)({0, 0, 0, 2})
      .Zeros(16)(Mac(0x11))(IPv4(192, 168, 1, 5));
}

// Class 3: on, failures every 300 to 360 s, recovery after 30 to 35 s.
inline Bytes FailSim() {
  return Header(3)({0x01, 0, 0, 0})({0, 0, 0x01, 0x2C})({0, 0, 0x01, 0x68})({0, 0, 0, 0x1E})({0, 0, 0, 0x23}).Zeros(16);
}

// Class 4: on, a leap second to insert, starting at 1,700,000,000 s.
inline Bytes DateSim() { return Header(4)({0x01, 0x01, 0, 0})({0x65, 0x53, 0xF1, 0x00}).Zeros(16); }

// Class 5: on, VLAN 100, priority 5, drop eligible, not strict.
inline Bytes VLANSim() { return Header(5)({0x01, 0, 0x00, 0x64})({0x05, 0x01, 0x00}).Zeros(17); }

// Class 6 block: version 4, stratum 12, poll mode 2, exponent 6, custom
// interval 1000 ms, fast sync 100 ms / 15 s / 50 s / 90 %, precision -20, root
// delay 1000 us, dispersion 10000 us, reference id type 3, clock 5, value
// "GPS", custom source port 1024; key id 7 when authenticating.
inline Bytes NTPParamsBlock(bool authentication) {
  uint8_t keyId = authentication ? 7 : 0;
  return Bytes{0x04, 0x0C, 0x02, 0x06, 0x03, 0xE8, 0x00, uint8_t(authentication ? 1 : 0)}(
      {0x00, 0x64, 0x00, 0x0F, 0x00, 0x32, 0x5A, 0x00})({0xEC, 0, 0, 0})({0x00, 0x00, 0x03, 0xE8})(
      {0x00, 0x00, 0x27, 0x10})({0x03, 0x05, 0, 0})({0x47, 0x50, 0x53, 0x00})({0x01, 0x00, 0x04, 0x00})(
      {0, 0, 0, keyId})
      .Zeros(12);
}

// The key table: entry 1 id 1 MD5 "secret", entry 2 id 7 AES128CMAC sixteen
// 0x11 bytes, the rest empty.
inline Bytes NTPKeyBlock() {
  return Bytes{0, 0, 0, 1, 0x00, 0x00}
      .Text("secret", 40)({0, 0, 0, 7, 0x02, 0x00})
      .Fill(0x11, 16)
      .Zeros(24)
      .Zeros(3 * 46);
}

inline Bytes NTPParams(bool authentication) {
  Bytes record = Header(6)(NTPParamsBlock(authentication));
  if (authentication) record(NTPKeyBlock());
  return record(IPv4(192, 168, 1, 1));
}

// Class 7 block: PTPv2 multicast, profile 0, slave, E2E, PTP time scale, time
// traceable, reserved word 0x0102, two-step, domain 24, receipt timeout 3,
// priorities 128/127, class 248, accuracy 0x2B, variance 0xFFFF, grandmaster
// 00:11:22:33:44:55:66:77, 2 steps removed, time source choice 5 (0xA0),
// intervals -3/-4/0, hybrid, UTC offset 36, scope 14, BMCA not ignored.
inline Bytes PTPParamsBlock(bool extension) {
  return Bytes{0x02, 0x01, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00}({0x01, 0x02, 0x01, 0x18, 0x03, 0x80, 0xF8, 0x2B})(
      {0xFF, 0xFF, 0x7F, uint8_t(extension ? 1 : 0)})({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77})(
      {0x00, 0x02, 0x05, 0xA0, 0xFD, 0xFC, 0x00, 0x01})({0x00, 0x24, 0x0E, 0x00})
      .Zeros(16);
}

// The extension: subdomain "_DFLT", stratum 4, variance 0x7FFF, identifier
// "HAND", grandmaster stratum 4, variance 0x7FFF, identifier "GPS", preferred,
// parent 88:99:AA:BB:CC:DD:EE:FF, SdoId 0x100, security on, message-type
// value 0x01020304, pointer 2, correction change allowed, non-compliant kept,
// keys 1 to 4 of bytes 0xA1 to 0xA4, the default key assignment.
inline Bytes PTPExtensionBlock() {
  Bytes ext;
  ext.Text("_DFLT", 16)({0x04, 0x00, 0x7F, 0xFF}).Text("HAND", 5)({0x04, 0x7F, 0xFF}).Text("GPS", 5)(
      {0x01, 0x00, 0x00})({0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF})({0x01, 0x00, 0x01, 0x00})(
      {0x01, 0x02, 0x03, 0x04})({0x02, 0x01, 0x00, 0x00});
  for (uint8_t i = 1; i <= 4; ++i) ext({0, 0, 0, i}).Fill(uint8_t(0xA0 + i), 32);
  return ext({1, 3, 3, 3, 0xFF, 0xFF, 0xFF, 0xFF, 2, 3, 3, 0, 0xFF, 0xFF, 0xFF, 0xFF});
}

inline Bytes PTPParams() { return Header(7)(PTPParamsBlock(true))(PTPExtensionBlock()); }
inline Bytes PTPParamsWithoutExtension() { return Header(7)(PTPParamsBlock(false)); }

// Class 14 with all but the group ID zero, then its address.
inline Bytes PlainControlledMaster(uint8_t groupId, const Bytes& address) {
  return Header(14).Zeros(8)({groupId}).Zeros(71)(address);
}

// Class 8: 300 s, load balancing, no master hopping, validity 5, 5
// recommended masters, 90 %, group IDs 0, 1, 255, 10000 requests/s; primary
// 10.0.0.1, alternate 0.0.0.0; then the two master entries.
inline Bytes PTPUnicast(const Bytes& first, const Bytes& second) {
  return Header(8)({0x00, 0x00, 0x01, 0x2C, 0x01, 0x01, 0x05, 0x05})({0x5A, 0x00, 0x01, 0xFF, 0x00, 0x00, 0x00, 0x00})(
             {0, 0, 0, 3})({0, 0, 0, 2})({0x00, 0x00, 0x27, 0x10})
      .Zeros(16)(IPv4(10, 0, 0, 1))(IPv4(0, 0, 0, 0))(first)(second);
}
inline Bytes PTPUnicastPlainMasters() { return PTPUnicast(IPv4(10, 0, 0, 2), IPv4(10, 0, 0, 3)); }
inline Bytes PTPUnicastControlledMasters() {
  return PTPUnicast(PlainControlledMaster(1, IPv4(10, 0, 0, 2)), PlainControlledMaster(255, IPv4(10, 0, 0, 3)));
}

// Class 9: forwardable MAC, frame rate 3, custom 40 Hz, locking status 1,
// colour frame, local offset 3637 s, jam time 18, daylight saving now,
// power profile 2017, grandmaster ID 3 (little-endian), inaccuracy 50 ns,
// standard offset 3600 s, zone "CET", ATOI included.
inline Bytes PTPProfile() {
  return Header(9)({0x01, 0x03, 0x00, 0x28, 0x01, 0x00, 0x01, 0x00})({0x00, 0x00, 0x0E, 0x35})(
             {0x12, 0x01, 0x00, 0x00})({0x01, 0x00, 0x03, 0x00})({0x00, 0x00, 0x00, 0x32})({0x00, 0x00, 0x0E, 0x10})(
             {0x43, 0x45, 0x54, 0x00})
      .Zeros(4)({0x01})
      .Zeros(39);
}

// Class 10: elapsed 90.5 s, sample time 1,700,000,000.25 s; announces sent
// 2^32 + 5 (40 bits), simulated failures 2^32 + 5 (32 bits: 5), syncs sent 7,
// successful authentications 0x12_0000_0009, failed integrity checks
// 0x0A0B0C0D.
inline Bytes Stats() {
  Bytes record = Header(10)({0x00, 0x00, 0x00, 0x5A, 0x00, 0x07, 0xA1, 0x20})(
      {0x65, 0x53, 0xF1, 0x00, 0x00, 0x03, 0xD0, 0x90})({0, 0, 0, 5})({0, 0, 0, 0})({0, 0, 0, 5})({0, 0, 0, 7});
  record.Zeros(140 - 32)({0x01}).Zeros(152 - 141)({0x12}).Zeros(3)({0, 0, 0, 9}).Zeros(8)(
      {0x0A, 0x0B, 0x0C, 0x0D});
  return record;
}

// Class 11: leap +1, version 4, stratum 2, precision -23, root delay 0x1234
// us, dispersion 0x5678 us, reference "GPS", port 123; server 192.0.2.1.
inline Bytes NTPServer() {
  return Header(11)({0x01, 0x04, 0x02, 0xE9})({0x00, 0x00, 0x12, 0x34})({0x00, 0x00, 0x56, 0x78})(
             {0x47, 0x50, 0x53, 0x00})({0x00, 0x7B})
      .Zeros(33)(IPv4(192, 0, 2, 1));
}

// Class 12: log intervals -1, -2, 0; 40.25 s left of the announce grant, the
// other two none; master 10.0.0.9.
inline Bytes PTPUnicastSlave() {
  return Header(12)({0xFF, 0xFE, 0x00, 0x00})({0x00, 0x00, 0x00, 0x28, 0x00, 0x03, 0xD0, 0x90})
      .Zeros(16)
      .Zeros(32)(IPv4(10, 0, 0, 9));
}

// Class 13: clock 00:11:22:33:44:55:66:77, priorities 128/128, class 6,
// accuracy 0x21, variance 0x4E5D, extra words 1, 0x0102 (little-endian) and
// 0x0304, grandmaster 88:99:AA:BB:CC:DD:EE:FF, extra byte 7, intervals 1/-4/0
// with the first two known, 2.5 s of sync left; address 10.0.0.7.
inline Bytes PTPMaster() {
  return Header(13)({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77})({0x80, 0x06, 0x21, 0x80})(
             {0x4E, 0x5D, 0x00, 0x01, 0x02, 0x01, 0x03, 0x04})({0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF})(
             {0x07, 0x01, 0xFC, 0x00})({0x01, 0x01, 0x00, 0x00})
      .Zeros(8)({0x00, 0x00, 0x00, 0x02, 0x00, 0x07, 0xA1, 0x20})
      .Zeros(8)
      .Zeros(32)(IPv4(10, 0, 0, 7));
}

// Class 14: clock 01:02:03:04:05:06:07:08, group 3, announce interval -2, no
// grant left, quality valid: 128, class 6, accuracy 0x21, variance 0x4E5D,
// 127, extra 9; utilization 42 % valid; counts 1, 64, 128, 2; address
// 10.0.0.8.
inline Bytes PTPControlledMaster() {
  return Header(14)({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08})({0x03, 0xFE, 0x00, 0x00})
      .Zeros(8)({0x01, 0x80, 0x06, 0x21, 0x4E, 0x5D, 0x7F, 0x09})({0x01, 0x2A, 0x00, 0x00})({0, 0, 0, 1})(
          {0, 0, 0, 0x40})({0, 0, 0, 0x80})({0, 0, 0, 2})
      .Zeros(32)(IPv4(10, 0, 0, 8));
}

}  // namespace golden

struct GoldenRecord {
  const char* name;
  int32_t classId;
  std::vector<uint8_t> bytes;
};

// One or more golden records per class with a record.
inline std::vector<GoldenRecord> GoldenRecords() {
  return {
      {"ipv4", 0, golden::IPv4(10, 0, 0, 1).Vector()},
      {"mac", 0, golden::Mac(0x5F).Vector()},
      {"ipv6", 0, golden::IPv6Doc1().Vector()},
      {"interface", 1, golden::Interface().Vector()},
      {"failsim", 3, golden::FailSim().Vector()},
      {"datesim", 4, golden::DateSim().Vector()},
      {"vlansim", 5, golden::VLANSim().Vector()},
      {"ntp", 6, golden::NTPParams(false).Vector()},
      {"ntp-keys", 6, golden::NTPParams(true).Vector()},
      {"ptp", 7, golden::PTPParams().Vector()},
      {"ptp-no-extension", 7, golden::PTPParamsWithoutExtension().Vector()},
      {"unicast-plain", 8, golden::PTPUnicastPlainMasters().Vector()},
      {"unicast-controlled", 8, golden::PTPUnicastControlledMasters().Vector()},
      {"profile", 9, golden::PTPProfile().Vector()},
      {"stats", 10, golden::Stats().Vector()},
      {"ntp-server", 11, golden::NTPServer().Vector()},
      {"unicast-slave", 12, golden::PTPUnicastSlave().Vector()},
      {"ptp-master", 13, golden::PTPMaster().Vector()},
      {"controlled-master", 14, golden::PTPControlledMaster().Vector()},
  };
}
