// Encode and decode speed of the object record, per record class: records
// per second ("items_per_second").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTStats.h"
#include "model/KRTVLANSimParams.h"
#include "model/RecordCodec.h"

namespace {

using Make = KRTDefClass* (*)();

KRTNetAddr* IPv4(const char* text) { return new KRTNetAddr(text, kKRTParseIPv4); }

KRTDefClass* MakeAddress() { return new KRTNetAddr("2001:db8::1", kKRTParseIPv6); }

KRTDefClass* MakeInterface() {
  // Three addresses of three kinds (MAC, IPv4, IPv6), so the record carries each address form.
  auto* netIf = new KRTNetIf("enp3s0", 2, "lab uplink");
  netIf->AddAddress(new KRTNetAddr("02:00:00:00:00:01", kKRTParseMAC));
  netIf->AddAddress(IPv4("192.168.1.5"));
  netIf->AddAddress(new KRTNetAddr("fe80::1", kKRTParseIPv6));
  return netIf;
}

KRTDefClass* MakeFailSim() { return new KRTFailSimParams(true, 300, 360, 30, 35); }
KRTDefClass* MakeDateSim() { return new KRTDateSimParams(true, 1, 1700000000); }
KRTDefClass* MakeVLANSim() { return new KRTVLANSimParams(true, 100, 5, true, false); }

KRTDefClass* MakeNTPParams() {
  auto* params = new KRTNTPParams;
  // Zero-initialised, so only slot 0 carries a key; its id 1 is the one SetSymmetricKeyId(1)
  // selects below.
  NtpSymmetricKey keys[kNtpSymmetricKeyCount] = {};
  keys[0].keyId = 1;
  std::memcpy(keys[0].key, "secret", 6);
  params->SetSymmetricKeys(keys);
  params->SetAuthentication(true);
  params->SetSymmetricKeyId(1);
  return params;
}

KRTDefClass* MakePTPParams() { return new KRTPTPParams; }
KRTDefClass* MakePTPProfile() { return new KRTPTPProfileParams; }

// A unicast controller's parameters with eight controlled masters.
KRTDefClass* MakePTPUnicast() {
  auto* params = new KRTPTPUnicastParams;
  for (uint32_t i = 0; i < 8; ++i) {
    // Eight consecutive 32-bit addresses, each with its index as the controlled master's second
    // argument.
    KRTNetAddr* address = new KRTNetAddr(0x0A000001 + i);
    params->AddMasterAddress(new KRTPTPUnicastControlledMaster(address, uint8_t(i)));
    address->Release();
  }
  return params;
}

KRTDefClass* MakeStats() {
  auto* stats = new KRTStats;
  // Every counter from the second on exceeds 32 bits, e.g. i = 2 gives (2 << 32) + 2000 =
  // 8589936592; counter 0 stays 0.
  for (int i = 0; i < kKRTStatCount; ++i) stats->SetCounter(KRTStatsCounter(i), (uint64_t(i) << 32) + 1000 * i);
  return stats;
}

KRTDefClass* MakeNTPServer() { return new KRTNTPServer; }

KRTDefClass* MakePTPUnicastSlave() {
  KRTNetAddr* address = IPv4("10.0.0.9");
  auto* slave = new KRTPTPUnicastSlave(address);
  address->Release();
  return slave;
}

KRTDefClass* MakePTPMaster() {
  KRTNetAddr* address = IPv4("10.0.0.7");
  auto* master = new KRTPTPMaster(address);
  address->Release();
  return master;
}

KRTDefClass* MakeControlledMaster() {
  KRTNetAddr* address = IPv4("10.0.0.8");
  auto* master = new KRTPTPUnicastControlledMaster(address, 3);
  address->Release();
  return master;
}

// Builds the object once, outside the timed loop, so only SerializeObject is measured; position
// restarts at 0 on every iteration, so each pass rewrites the same bytes from the buffer's start,
// and ClobberMemory keeps those writes from being dropped.
void Encode(benchmark::State& state, Make make) {
  KRTDefClass* object = make();
  std::vector<uint8_t> buffer(kRecordLimit);
  for (auto _ : state) {
    uint32_t position = 0;
    benchmark::DoNotOptimize(SerializeObject(buffer.data(), uint32_t(buffer.size()), position, object));
    benchmark::ClobberMemory();
  }
  // One record per iteration, which Google Benchmark reports as items_per_second.
  state.SetItemsProcessed(state.iterations());
  object->Release();
}

// Encodes the object once into a buffer, then decodes those same bytes over and over; length is
// where the encode stopped, the record's size.
void Decode(benchmark::State& state, Make make) {
  KRTDefClass* object = make();
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t length = 0;
  SerializeObject(buffer.data(), uint32_t(buffer.size()), length, object);
  // Read before Release, since the object may be gone after it; DeserializeObject needs the class
  // id to know what to build.
  int32_t classId = object->GetClassId();
  object->Release();
  for (auto _ : state) {
    // Both are reset on every pass because the decode is handed them as variables it may advance,
    // and each pass must start at the record's first byte with its whole length left.
    uint32_t position = 0, remaining = length;
    KRTDefClass* read = DeserializeObject(buffer.data(), remaining, position, classId);
    benchmark::DoNotOptimize(read);
    // Each decoded object is released at once so memory does not grow over millions of iterations;
    // a null result is still counted as an item.
    if (read) read->Release();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Registers an Encode and a Decode benchmark under one name, e.g. Encode/c10_stats and
// Decode/c10_stats, both built by the same Make function.
#define KRT_RECORD_BENCH(name, make)     \
  BENCHMARK_CAPTURE(Encode, name, make); \
  BENCHMARK_CAPTURE(Decode, name, make)

KRT_RECORD_BENCH(c00_address, MakeAddress);
KRT_RECORD_BENCH(c01_interface_3addr, MakeInterface);
KRT_RECORD_BENCH(c03_failsim, MakeFailSim);
KRT_RECORD_BENCH(c04_datesim, MakeDateSim);
KRT_RECORD_BENCH(c05_vlansim, MakeVLANSim);
KRT_RECORD_BENCH(c06_ntp_params_keys, MakeNTPParams);
KRT_RECORD_BENCH(c07_ptp_params, MakePTPParams);
KRT_RECORD_BENCH(c08_ptp_unicast_8masters, MakePTPUnicast);
KRT_RECORD_BENCH(c09_ptp_profile, MakePTPProfile);
KRT_RECORD_BENCH(c10_stats, MakeStats);
KRT_RECORD_BENCH(c11_ntp_server, MakeNTPServer);
KRT_RECORD_BENCH(c12_ptp_unicast_slave, MakePTPUnicastSlave);
KRT_RECORD_BENCH(c13_ptp_master, MakePTPMaster);
KRT_RECORD_BENCH(c14_ptp_controlled_master, MakeControlledMaster);
