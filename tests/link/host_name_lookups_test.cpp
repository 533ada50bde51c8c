// Host names are looked up by a small fixed pool, each address once: a LAN
// of thousands of services where DNS does not answer must not make a thread
// per address.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/HostNameLookups.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "support/HostNameLookupsTestAccess.h"
#include "support/WaitUntil.h"

namespace host_name_lookups_test {
namespace {

using namespace std::chrono_literals;

// Threads of this process with the lookup threads' name.
size_t LookupThreadsAlive() {
  size_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "krt-lookup") ++count;
  }
  return count;
}

// A resolver that hangs like an unanswered DNS query until the test lets it go.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  void Wait() {
    std::unique_lock<std::mutex> hold(mutex);
    opened.wait(hold, [this] { return open; });
  }
  void Open() {
    std::lock_guard<std::mutex> hold(mutex);
    open = true;
    opened.notify_all();
  }
};
Gate* gate = nullptr;
std::atomic<int> lookups{0};

std::string SlowResolver(const KRTNetAddr* address) {
  ++lookups;
  gate->Wait();
  return "host-" + address->ToString(true);
}

class SlowLookups : public testing::Test {
 protected:
  SlowLookups() {
    gate = &open;
    lookups = 0;
    HostNameLookupsTestAccess::UseResolver(&SlowResolver);
  }
  ~SlowLookups() override {
    open.Open();
    EXPECT_TRUE(WaitUntil([] { return HostNameLookupsTestAccess::ThreadCount(HostNameLookups::Shared()) == 0; }, 10s));
    HostNameLookupsTestAccess::UseResolver(nullptr);
    gate = nullptr;
  }
  Gate open;
};

TEST_F(SlowLookups, TwoThousandAddressesQueueOnAFewThreads) {
  std::vector<KRTRef<KRTNetAddr>> addresses;
  for (uint32_t i = 0; i < 2000; ++i) {
    addresses.push_back(KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xC6120000u + i)));  // 198.18.x.y
    EXPECT_EQ(addresses.back()->GetHostName(), "");
  }
  ASSERT_TRUE(WaitUntil([] { return lookups == int(HostNameLookups::kMaxThreads); }, 10s));
  EXPECT_LE(LookupThreadsAlive(), HostNameLookups::kMaxThreads);
  EXPECT_LE(HostNameLookupsTestAccess::ThreadCount(HostNameLookups::Shared()), HostNameLookups::kMaxThreads);
  EXPECT_EQ(HostNameLookupsTestAccess::QueuedCount(HostNameLookups::Shared()), 2000 - HostNameLookups::kMaxThreads);
  for (const auto& address : addresses) address->GetHostName();  // asked again: not queued again
  EXPECT_EQ(HostNameLookupsTestAccess::QueuedCount(HostNameLookups::Shared()), 2000 - HostNameLookups::kMaxThreads);

  open.Open();
  ASSERT_TRUE(WaitUntil([&] { return addresses.back()->GetHostName() == "host-198.18.7.207"; }, 20s));
  ASSERT_TRUE(WaitUntil([] { return HostNameLookupsTestAccess::ThreadCount(HostNameLookups::Shared()) == 0; }, 10s));
  EXPECT_EQ(lookups, 2000);  // each address once
  EXPECT_EQ(addresses.front()->GetHostName(), "host-198.18.0.0");
  EXPECT_TRUE(WaitUntil([] { return LookupThreadsAlive() == 0; }, 10s));  // an idle pool holds no thread
}

// A flood of senders lists and drops addresses by the thousand: one that
// nobody holds by the time its turn comes is not looked up, as nobody will
// show its name; its job held it until then.
TEST_F(SlowLookups, AnAddressReleasedWhileQueuedIsNotLookedUp) {
  std::vector<KRTRef<KRTNetAddr>> addresses;
  for (uint32_t i = 0; i < 10; ++i) {
    addresses.push_back(KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xC6130000u + i)));
    addresses.back()->GetHostName();
  }
  ASSERT_TRUE(WaitUntil([] { return lookups == int(HostNameLookups::kMaxThreads); }, 10s));
  // All but one of those still queued are released; the queued jobs hold them.
  KRTRef<KRTNetAddr> kept = addresses[HostNameLookups::kMaxThreads + 1];
  addresses.clear();
  open.Open();
  ASSERT_TRUE(WaitUntil([] { return HostNameLookupsTestAccess::ThreadCount(HostNameLookups::Shared()) == 0; }, 10s));
  EXPECT_EQ(lookups, int(HostNameLookups::kMaxThreads) + 1) << "the ones under way, and the one still held";
  EXPECT_EQ(kept->GetHostName(), "host-198.19.0." + std::to_string(HostNameLookups::kMaxThreads + 1));
}

TEST(HostNameLookupPool, StopDropsTheQueueAndLaterJobsStillRun) {
  HostNameLookups pool(2);
  Gate held;
  std::atomic<int> started{0}, ran{0};
  for (int i = 0; i < 6; ++i)
    pool.Queue([&] {
      ++started;
      held.Wait();
      ++ran;
    });
  EXPECT_EQ(HostNameLookupsTestAccess::ThreadCount(pool), 2u);
  ASSERT_TRUE(WaitUntil([&] { return started == 2; }, 10s));
  EXPECT_FALSE(pool.Stop(20ms));  // two are still inside their job
  EXPECT_EQ(HostNameLookupsTestAccess::QueuedCount(pool), 0u);
  held.Open();
  EXPECT_TRUE(pool.Stop(10s));
  EXPECT_EQ(ran, 2);  // the four queued ones were dropped
  pool.Queue([&] { ++ran; });
  EXPECT_TRUE(WaitUntil([&] { return ran == 3; }, 10s));
  EXPECT_TRUE(pool.Stop(10s));
}

}  // namespace
}  // namespace host_name_lookups_test
