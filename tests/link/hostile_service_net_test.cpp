// Services that try to exhaust the controller's memory, against two test
// services on loopback: a group past what the service's MAC range allows is
// refused before a unit is built and the connection goes on; the units held
// for one service stay within that range however many groups it sends; so do
// its interfaces, however many names it reports; an allocation that fails on
// a connection thread ends that connection only, at whichever step of
// answering a request it fails.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/UnitCountLimit.h"
#include "support/ControllerHome.h"
#include "support/DaemonTestAccess.h"

// ---- allocation failure on demand
//
// This test program replaces the global allocation functions (their
// non-aligned forms, all of them, so that every new meets its delete): once
// armed, the first allocation of at least the given size made on a
// connection thread of the link fails. Or, armed with a count, the
// allocations a connection thread makes are counted down, and the one that
// reaches 0 fails, and so does every later one of that thread, as they would
// once memory is gone.

namespace {

std::atomic<size_t> failFromSize{0};  // 0: not armed
std::atomic<long> failCountdown{-1};  // below 0: not armed
std::atomic<bool> threadFailing{false};
std::atomic<pthread_t> failingThread{};

bool OnConnectionThread() {
  char name[16] = {};
  return pthread_getname_np(pthread_self(), name, sizeof name) == 0 && std::strcmp(name, "krt-connection") == 0;
}

bool FailsNow(size_t size) {
  if (threadFailing.load() && pthread_equal(failingThread.load(), pthread_self())) return true;
  if (failCountdown.load(std::memory_order_relaxed) >= 0 && OnConnectionThread() && failCountdown.fetch_sub(1) == 0) {
    failingThread = pthread_self();
    threadFailing = true;
    return true;
  }
  const size_t from = failFromSize.load(std::memory_order_relaxed);
  if (from == 0 || size < from || !OnConnectionThread()) return false;
  return failFromSize.exchange(0) != 0;  // once
}

void DisarmCountdown() {
  failCountdown = -1;
  threadFailing = false;
}

void* Allocate(size_t size) {
  if (FailsNow(size)) throw std::bad_alloc();
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

void* AllocateNoThrow(size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using namespace std::chrono_literals;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

// The hostile service's MAC range: what its groups together may hold.
constexpr uint32_t kRange = 10000;

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), 0 when unknown.
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  return 0;
}

class HostileService : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeServiceOptions second;
    second.bindAddress = "127.0.0.2";
    calm = std::make_unique<FakeService>(second);
    // The hostile service owns a range of kRange addresses and says so in
    // its configuration reply.
    KRTNetAddr* low = hostile.Model()->GetMinMacAddress();
    KRTNetAddr* high = hostile.Model()->GetMaxMacAddress();
    high->Assign(low);
    high->Add(kRange - 1);
    ASSERT_TRUE(hostile.Start());
    ASSERT_TRUE(calm->Start());
    ASSERT_EQ(hostileLink->Connect(0, hostile.TcpPort()), 1);
    ASSERT_EQ(calmLink->Connect(0, calm->TcpPort()), 1);
    ASSERT_TRUE(WaitUntil([&] { return UnitCountLimit(*Model(hostileLink)) == kRange; }, 5s));
  }

  void TearDown() override {
    failFromSize = 0;
    hostileLink->Disconnect(true);
    calmLink->Disconnect(true);
  }

  static ConnectionRef NewConnection(const char* address) {
    KRTRef<KRTNetAddr> at = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address, kKRTParseAny));
    return ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(0).get(), at.get(), nullptr, 0));
  }
  static KRTDaemon* Model(const ConnectionRef& connection) { return connection->GetDaemon(); }
  static uint32_t UnitsOf(const ConnectionRef& connection, uint32_t id) {
    KRTDaemon* model = Model(connection);
    KRTLock hold(model);
    KRTUnitGroup* group = model->FindUnitGroupById(id);
    return group ? group->GetUnitCount() : 0;
  }
  static uint64_t HeldUnits(const ConnectionRef& connection) {
    KRTDaemon* model = Model(connection);
    KRTLock hold(model);
    uint64_t units = 0;
    for (size_t i = 0; i < model->GetUnitGroupCount(); ++i) units += model->GetUnitGroup(i)->GetUnitCount();
    return units;
  }

  // The calm service's groups still arrive: its connection was not touched.
  void ExpectTheCalmServiceServed() {
    calm->SendUnitGroupsClaiming(77, 1, 3);
    EXPECT_TRUE(WaitUntil([&] { return UnitsOf(calmLink, 77) == 3; }, 5s));
    EXPECT_EQ(calmLink->GetState(), kKRTStateConnected);
  }

  FakeService hostile;
  std::unique_ptr<FakeService> calm;
  ConnectionRef hostileLink = NewConnection("127.0.0.1");
  ConnectionRef calmLink = NewConnection("127.0.0.2");
};

TEST_F(HostileService, GroupsPastTheRangeAreRefusedAndTheConnectionGoesOn) {
  hostile.SendUnitGroupsClaiming(1, 1, kMaxUnitsPerGroup);
  hostile.SendUnitGroupsClaiming(2, 1, 0xFFFFFFFF);
  hostile.SendUnitGroupsClaiming(3, 1, kRange + 1);
  hostile.SendUnitGroupsClaiming(4, 1, kRange);  // exactly the range: taken
  // Frames are read in order: once group 4 is there, 1 to 3 were refused.
  ASSERT_TRUE(WaitUntil([&] { return UnitsOf(hostileLink, 4) == kRange; }, 10s));
  EXPECT_EQ(Model(hostileLink)->GetUnitGroupCount(), 1u);
  EXPECT_EQ(hostileLink->GetState(), kKRTStateConnected);
  ExpectTheCalmServiceServed();
}

// Sixty groups of the whole range each, as many as memory would take: only
// the first fits. The process's peak memory stays far below what sixty would
// cost, even in the sanitizer builds.
TEST_F(HostileService, ManyGroupsUpToTheRangeKeepTheUnitsWithinIt) {
  const long before = StatusKiB("VmRSS");
  hostile.SendUnitGroupsClaiming(100, 60, kRange);
  // A group that replaces group 100 (its own units count for nothing then)
  // marks the end of the flood.
  hostile.SendUnitGroupsClaiming(100, 1, 5);
  ASSERT_TRUE(WaitUntil([&] { return UnitsOf(hostileLink, 100) == 5; }, 60s));
  EXPECT_EQ(Model(hostileLink)->GetUnitGroupCount(), 1u);
  EXPECT_LE(HeldUnits(hostileLink), kRange);
  EXPECT_EQ(hostileLink->GetState(), kKRTStateConnected);
  const long peakGrowthMiB = (StatusKiB("VmHWM") - before) / 1024;
  EXPECT_LT(peakGrowthMiB, 256) << "sixty groups would take several times that";
  ExpectTheCalmServiceServed();
}

TEST_F(HostileService, AllocationFailureOnAConnectionThreadEndsThatConnectionOnly) {
  hostile.SendUnitGroupsClaiming(1, 1, 5);
  ASSERT_TRUE(WaitUntil([&] { return UnitsOf(hostileLink, 1) == 5; }, 5s));
  // The next group's list of units (8 bytes a unit) is the allocation that fails.
  failFromSize = 8 * 5000;
  hostile.SendUnitGroupsClaiming(2, 1, 6000);
  ASSERT_TRUE(WaitUntil([&] { return hostileLink->GetState() != kKRTStateConnected; }, 5s));
  EXPECT_EQ(failFromSize, 0u) << "the failure was not the cause";
  EXPECT_EQ(hostileLink->GetState(), kKRTStateOnline);  // as for a broken stream
  EXPECT_TRUE(hostileLink->WaitForThreadEnd());
  EXPECT_TRUE(hostileLink->TakeEnding().outOfMemory) << "the user is told why";
  EXPECT_TRUE(hostile.WaitForOpenConnections(0, 5s));
  // The model is as it was before the failed group: whole, and usable.
  EXPECT_EQ(Model(hostileLink)->GetUnitGroupCount(), 1u);
  EXPECT_EQ(UnitsOf(hostileLink, 1), 5u);
  ExpectTheCalmServiceServed();
  // The service can be logged in to again.
  EXPECT_EQ(hostileLink->Connect(0, hostile.TcpPort()), 1);
}

// A configuration that reports the interfaces `first` .. `first + count - 1`
// ("if0000", ...), each with `alias`.
void SendInterfaces(FakeService& service, int first, int count, const std::string& alias) {
  KRTRef<KRTDaemon> report = AnnouncedDaemon(0);
  for (int i = first; i < first + count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "if%04d", i);
    auto* netIf = new KRTNetIf(name, i, alias);
    netIf->AddAddress(new KRTNetAddr(uint32_t(0x0A000000 + i)));
    report->InsertInterfaceSorted(netIf);
  }
  service.Send(kKRTMsgConfiguration, report.get());
}

// A service whose interfaces are renamed forever: the model follows the
// latest report, which it takes whole up to kMaxServiceInterfaces, and the
// connection goes on.
TEST_F(HostileService, InterfacesRenamedForeverKeepACurrentList) {
  constexpr int kPerReport = 300, kReports = 8;
  for (int report = 0; report < kReports; ++report) {
    const bool last = report == kReports - 1;
    SendInterfaces(hostile, report * kPerReport, kPerReport, last ? "end" : "");
  }
  KRTDaemon* model = Model(hostileLink);
  const int first = (kReports - 1) * kPerReport;
  ASSERT_TRUE(WaitUntil(
      [&] {
        KRTLock hold(model);
        const KRTNetIf* netIf = model->FindInterfaceByName("IF" + std::to_string(first));
        return netIf && netIf->GetDescription() == "end";
      },
      10s));
  {
    KRTLock hold(model);
    ASSERT_EQ(model->GetInterfaceCount(), size_t(kPerReport));
    for (int i = 0; i < kPerReport; ++i)
      EXPECT_EQ(model->GetInterface(size_t(i))->GetName(), "if" + std::to_string(first + i));
    EXPECT_EQ(DaemonTestAccess::IgnoredInterfaceCount(*model), 0u);
  }
  EXPECT_EQ(hostileLink->GetState(), kKRTStateConnected);
  ExpectTheCalmServiceServed();
}

std::vector<uint8_t> GroupIdPayload(uint32_t id) {
  return {uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
}

ConnectionRef LoopbackConnection() {
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny));
  return ConnectionRef::Adopt(new KRTRemoteConnection(AnnouncedDaemon(0).get(), address.get(), nullptr, 0));
}

void AddOneUnitGroups(FakeService& service, uint32_t count) {
  KRTDaemon* model = service.Model();
  KRTLock hold(model);
  for (uint32_t id = 1; id <= count; ++id) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id, 0x0200));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
    model->AddUnitGroup(new KRTUnitGroup(id, "tests", 1, mac.get(), ip.get()));
  }
}

// Two services logged in to; the first asks for its groups and a group's
// statistics while an allocation of its connection's thread fails, at each
// of the first steps in turn. Its connection ends (or, where the thread made
// fewer allocations, stays), the other goes on working, and the first logs
// in again.
TEST(ConnectionMemory, AnAllocationFailingAtAnyStepEndsOnlyItsConnection) {
  FakeService failed, other;
  AddOneUnitGroups(failed, 20);
  AddOneUnitGroups(other, 1);
  ASSERT_TRUE(failed.Start());
  ASSERT_TRUE(other.Start());
  ConnectionRef failedLink = LoopbackConnection(), otherLink = LoopbackConnection();
  ASSERT_EQ(otherLink->Connect(0, other.TcpPort()), 1);
  ASSERT_TRUE(WaitUntil([&] { return otherLink->GetDaemon()->GetUnitGroupCount() == 1; }, 5s));
  KRTRef<KRTUnitGroup> otherGroup = KRTRef<KRTUnitGroup>::Share(otherLink->GetDaemon()->GetUnitGroup(0));

  size_t ended = 0;
  for (long step : {0L, 1L, 2L, 3L, 5L, 8L, 13L, 21L, 40L, 80L}) {
    SCOPED_TRACE("allocation " + std::to_string(step));
    ASSERT_EQ(failedLink->Connect(0, failed.TcpPort()), 1);
    ASSERT_TRUE(WaitUntil([&] { return failedLink->GetDaemon()->GetUnitGroupCount() == 20; }, 5s));
    const size_t groupsBefore = failed.CountFrames(kKRTMsgUnitGroup);
    const size_t logins = failed.LoginsAnswered();

    failCountdown = step;
    failed.SendFrames({FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups),
                       FakeService::MakeFrame(kKRTMsgRequestStatistics, GroupIdPayload(7))});
    // Either the thread ends, or it answers everything asked.
    EXPECT_TRUE(WaitUntil(
        [&] {
          return failedLink->GetState() != kKRTStateConnected ||
                 (failed.CountFrames(kKRTMsgUnitGroup) >= groupsBefore + 20 &&
                  failed.CountFrames(kKRTMsgStatistics) > 0);
        },
        5s));
    if (failedLink->GetState() != kKRTStateConnected) {
      ++ended;
      EXPECT_TRUE(failedLink->WaitForThreadEnd());
      EXPECT_EQ(failedLink->GetState(), kKRTStateOnline);
      EXPECT_TRUE(failedLink->TakeEnding().outOfMemory);
      EXPECT_TRUE(WaitUntil([&] { return failed.OpenConnections() == 0; }, 5s)) << "its socket was closed";
    } else {
      DisarmCountdown();
      EXPECT_TRUE(failedLink->Disconnect(true));
      // The countdown may have run out in the moment before it was disarmed:
      // a want of memory then, but never commands lost.
      EXPECT_EQ(failedLink->TakeEnding().notReached, 0u);
    }
    DisarmCountdown();
    failed.ClearFrames();
    EXPECT_EQ(failed.LoginsAnswered(), logins);

    // The other connection never noticed.
    const size_t started = other.CountFrames(kKRTMsgStartUnitGroup);
    otherLink->QueueCommand(kKRTMsgStartUnitGroup, otherGroup.get());
    EXPECT_TRUE(other.WaitForFrame(kKRTMsgStartUnitGroup, 5s, started + 1));
    EXPECT_EQ(otherLink->GetState(), kKRTStateConnected);
  }
  EXPECT_GE(ended, 5u) << "the first steps allocate: those failures end the connection";
  EXPECT_TRUE(otherLink->Disconnect(true));
}

}  // namespace
