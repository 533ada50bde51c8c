#pragma once
// Frames written out by hand from the frame layouts, for the command builder
// and the dispatcher tests and the dispatcher fuzzer's seeds. Never produce
// these with our own builder.
#include <cstdint>
#include <string>

#include "model/RecordCipher.h"
#include "support/GoldenRecords.h"

namespace golden {

inline Bytes U16(uint16_t value) { return Bytes{uint8_t(value >> 8), uint8_t(value)}; }
inline Bytes U32(uint32_t value) {
  return Bytes{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

inline Bytes Raw(const std::vector<uint8_t>& bytes) {
  Bytes out;
  for (uint8_t byte : bytes) out({byte});
  return out;
}

// Header: start marker, "KRT2", end marker, total length, type.
inline Bytes Frame(uint16_t type, const Bytes& payload = Bytes()) {
  const uint16_t total = uint16_t(12 + payload.size());
  return Bytes{0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF}(U16(total))(U16(type))(payload);
}

// Class 22: the 80-byte block (name, role, private, in use, password)
// enciphered as the record format asks.
inline Bytes User(const char* name, uint8_t role, uint8_t privateFlag, uint8_t inUse, const char* password) {
  Bytes plain;
  plain.Text(name, 16)({role, privateFlag, inUse}).Zeros(13).Text(password, 16).Zeros(32);
  std::vector<uint8_t> block = plain.Vector();
  EncipherUserBlock(block.data());
  return Header(22)(Raw(block));
}

// Class 18 without users: version 2.3.4 "beta", 8 cores at 25 %, anonymous
// login as given, TCP port 63624, 3,600.5 s running, 42 running units.
inline Bytes DaemonBlock(uint8_t anonymous, uint32_t userCount) {
  return Bytes{0x02, 0x03, 0x00, 0x04}
      .Text("beta", 16)
      .Zeros(4)({0x08, 0x19, anonymous, 0x00})(U16(63624))
      .Zeros(2)(U32(3600))(U32(500000))(U32(42))(U32(userCount))
      .Zeros(16);
}
inline Bytes Daemon(uint8_t anonymous = 1) { return Header(18)(DaemonBlock(anonymous, 0)); }

// Class 20: NTP group 5 of owner "tester" on interface 2, named "lab", IPv4
// /24, no MAC cache, TTL 64, cache timeout 60 s, DSCP 0, request timeout
// 1000 ms, three units from 02:00:00:00:00:10 and 10.0.0.1, gateway
// 10.0.0.254; the NTP parameters of golden::NTPParams.
inline Bytes UnitGroup() {
  return Header(20)(U32(5))
      .Text("tester", 16)(U32(2))({0x00, 0x00, 0x00, 0x00})
      .Text("lab", 32)({0x01, 0x18, 0x00, 0x40})(U32(60))({0x00, 0x00})(U16(1000))(U32(3))
      .Zeros(32)(Mac(0x10))(IPv4(10, 0, 0, 1))(IPv4(10, 0, 0, 254))(NTPParams(false));
}

}  // namespace golden

namespace golden {

// One frame of each kind the dispatcher acts on, for a model like the
// dispatcher fixture's (groups 1 NTP and 2 PTP, units from 02:..:10 and
// 02:..:40): the dispatcher fuzzer's seeds.
struct GoldenFrame {
  const char* name;
  std::vector<uint8_t> bytes;
};

inline std::vector<GoldenFrame> GoldenFrames() {
  Bytes counts = U32(2);
  for (uint32_t i = 0; i < 9; ++i) counts(U32(i));
  Bytes ptpBlock = Bytes{0x06, 0, 0, 0}(U32(100))(U32(250))(U32(7))(U32(1))(U32(1)).Zeros(16);
  Bytes configuration = Bytes{0x01, 0x01, 0x00, 0x00}
                            .Zeros(86)({0x01, 0x00})(U32(30))
                            .Text("stats.txt", 64)(U16(1))(U16(1))
                            .Zeros(16)(User("root", 0, 0, 0, "r"))(Interface());
  return {
      {"disconnect", Frame(0x7FA6).Vector()},
      {"request-groups", Frame(0x7FA7).Vector()},
      {"unit-group", Frame(0x7FA8, UnitGroup()).Vector()},
      {"request-statistics", Frame(0x7FA9, U32(1)).Vector()},
      {"statistics", Frame(0x7FAA, U32(1)(Stats())(Stats())(Stats())).Vector()},
      {"reset-statistics", Frame(0x7FAB, U32(2)).Vector()},
      {"request-ntp-details", Frame(0x7FAC, Mac(0x11)).Vector()},
      {"ntp-details", Frame(0x7FAD, Mac(0x11)({0, 0, 0, 1})(NTPServer())).Vector()},
      {"request-port-states", Frame(0x7FAE, U32(2)).Vector()},
      {"port-states", Frame(0x7FAF, counts).Vector()},
      {"request-ptp-details", Frame(0x7FB0, Mac(0x41)).Vector()},
      {"ptp-details", Frame(0x7FB1, Mac(0x41)(ptpBlock)(PTPMaster())(PTPControlledMaster())(PTPUnicastSlave())).Vector()},
      {"daemon", Frame(0x7FB3, Header(18)(DaemonBlock(1, 1))(User("root", 0, 0, 1, "r"))).Vector()},
      {"request-configuration", Frame(0x7FB4).Vector()},
      {"configuration", Frame(0x7FB5, configuration).Vector()},
      {"start", Frame(0x7FB6, U32(1)).Vector()},
      {"stop", Frame(0x7FB7, U32(1)).Vector()},
      {"delete", Frame(0x7FB8, U32(2)).Vector()},
      {"leap-second", Frame(0x7FB9, U32(2)).Vector()},
  };
}

}  // namespace golden
