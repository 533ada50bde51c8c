/*
 * Times three model operations, each repeated in the benchmark loop: stepping a MAC address by
 * one, parsing and printing an IPv6 address, and enciphering then deciphering one user block.
 */
#include <benchmark/benchmark.h>

#include "model/KRTNetAddr.h"
#include "model/RecordCipher.h"

static void BM_AddressStep(benchmark::State& state) {
  auto* address = new KRTNetAddr("00:1b:19:00:00:01", kKRTParseMAC);
  for (auto _ : state) {
    // The same address advances every iteration, so each step starts from where the last ended.
    address->Add(1);
    benchmark::DoNotOptimize(address->GetMac48());
  }
  address->Release();
}
BENCHMARK(BM_AddressStep);

static void BM_AddressParsePrint(benchmark::State& state) {
  auto* address = new KRTNetAddr(kKRTAddrUnknown);
  for (auto _ : state) {
    address->Parse("2001:db8::1234", kKRTParseAny);
    benchmark::DoNotOptimize(address->ToString());
  }
  address->Release();
}
BENCHMARK(BM_AddressParsePrint);

static void BM_UserBlockCipher(benchmark::State& state) {
  uint8_t block[kUserBlockSize] = {};
  for (auto _ : state) {
    EncipherUserBlock(block);
    DecipherUserBlock(block);
  }
  // Each iteration does one encipher and one decipher, so two items per iteration.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UserBlockCipher);
