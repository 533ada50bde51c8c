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
  };
}
