// Encode and decode speed of the object record, per record class: records
// per second ("items_per_second").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/RecordCodec.h"

namespace {

using Make = KRTDefClass* (*)();

KRTDefClass* MakeAddress() { return new KRTNetAddr("2001:db8::1", kKRTParseIPv6); }

KRTDefClass* MakeInterface() {
  auto* netIf = new KRTNetIf("enp3s0", 2, "lab uplink");
  netIf->AddAddress(new KRTNetAddr("02:00:00:00:00:01", kKRTParseMAC));
  netIf->AddAddress(new KRTNetAddr("192.168.1.5", kKRTParseIPv4));
  netIf->AddAddress(new KRTNetAddr("fe80::1", kKRTParseIPv6));
  return netIf;
}

void Encode(benchmark::State& state, Make make) {
  KRTDefClass* object = make();
  std::vector<uint8_t> buffer(kRecordLimit);
  for (auto _ : state) {
    uint32_t position = 0;
    benchmark::DoNotOptimize(SerializeObject(buffer.data(), uint32_t(buffer.size()), position, object));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  object->Release();
}

void Decode(benchmark::State& state, Make make) {
  KRTDefClass* object = make();
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t length = 0;
  SerializeObject(buffer.data(), uint32_t(buffer.size()), length, object);
  int32_t classId = object->GetClassId();
  object->Release();
  for (auto _ : state) {
    uint32_t position = 0, remaining = length;
    KRTDefClass* read = DeserializeObject(buffer.data(), remaining, position, classId);
    benchmark::DoNotOptimize(read);
    if (read) read->Release();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

#define KRT_RECORD_BENCH(name, make)         \
  BENCHMARK_CAPTURE(Encode, name, make);     \
  BENCHMARK_CAPTURE(Decode, name, make)

KRT_RECORD_BENCH(c00_address, MakeAddress);
KRT_RECORD_BENCH(c01_interface, MakeInterface);
