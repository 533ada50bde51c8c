#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RecordTestKit.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPUnicastParams.h"

namespace {

// A writer holds each nested object while it writes it: another thread that
// empties and refills the lists meanwhile frees nothing under the writer
// (AddressSanitizer reports a use after free otherwise).
TEST(RecordThreads, NestedObjectsOutliveAConcurrentClear) {
  auto params = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams);
  auto netIf = KRTRef<KRTNetIf>::Adopt(new KRTNetIf("eth0", 1, ""));
  std::atomic<bool> done{false};
  std::thread changer([&] {
    while (!done) {
      params->ClearMasterAddresses();
      netIf->ClearAddresses();
      for (int i = 0; i < 4; ++i) {
        params->AddMasterAddress(new KRTNetAddr(uint32_t(0x0A000000 + i)));
        netIf->AddAddress(new KRTNetAddr(uint32_t(0x0A000000 + i)));
      }
    }
  });
  for (int i = 0; i < 500; ++i) {
    std::vector<uint8_t> a = Encode(params.get());
    std::vector<uint8_t> b = Encode(netIf.get());
    ASSERT_TRUE(Decode<KRTPTPUnicastParams>(a, kKRTClassPTPUnicastParams));
    ASSERT_TRUE(Decode<KRTNetIf>(b, kKRTClassNetIf));
  }
  done = true;
  changer.join();
}

}  // namespace
