// A service that asks this program for data faster than it reads the
// answers: what waits to be answered stays bounded (merged, and refused past
// its bound), the program's own commands and statistics requests still go
// out, and what the service sends is always read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/CommandBuilder.h"
#include "link/DispatchAnswers.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"

namespace service_requests_net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using GroupList = std::vector<KRTRef<KRTUnitGroup>>;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

std::vector<uint8_t> IdPayload(uint32_t id) {
  return {uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
}

// A service of `groups` one-unit groups of `kind`, logged in to and
// downloaded; it only counts the frames it receives.
class Requests : public ::testing::Test {
 protected:
  void LogIn(uint32_t groups, int32_t kind, int receiveBufferBytes = 0) {
    FakeServiceOptions options;
    options.keepFrames = false;
    options.receiveBufferBytes = receiveBufferBytes;
    service = std::make_unique<FakeService>(options);
    {
      KRTDaemon* model = service->Model();
      KRTLock hold(model);
      for (uint32_t id = 1; id <= groups; ++id) {
        auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id, 0x0200));
        auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
        auto* group = new KRTUnitGroup(id, "tests", 1, mac.get(), ip.get());
        group->SetKind(kind);
        model->AddUnitGroup(group);
      }
    }
    ASSERT_TRUE(service->Start());
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == groups; }, 20s));
  }
  void TearDown() override { connection->Disconnect(true); }

  GroupList ControllerGroups() const {
    GroupList groups;
    KRTDaemon* model = connection->GetDaemon();
    KRTLock hold(model);
    for (size_t i = 0; i < model->GetUnitGroupCount(); ++i)
      groups.push_back(KRTRef<KRTUnitGroup>::Share(model->GetUnitGroup(i)));
    return groups;
  }

  std::unique_ptr<FakeService> service;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr("127.0.0.1").get(), nullptr, 0));
};

// Requests for all groups, a thousand a second: each is merged into the
// answer that waits, which holds the groups' ids only, or follows the one
// leaving as a second set of ids, never a third; meanwhile the page's
// statistics requests go out at their pace and a command given goes at once.
TEST_F(Requests, AFloodForAllGroupsIsMergedAndTheProgramsOwnGoOut) {
  constexpr uint32_t kGroups = 500;
  // The service's own backlog of what it received (its socket's buffer) is
  // kept small: what is measured is the program's queue, not the service's.
  LogIn(kGroups, kKRTKindNTP, 256 * 1024);
  const GroupList groups = ControllerGroups();
  const size_t groupsBefore = service->CountFrames(kKRTMsgUnitGroup);
  service->SetRequestFlood(kKRTMsgRequestAllUnitGroups, 1000);

  size_t mostBytes = 0, mostWaiting = 0;
  double commandMs = -1;
  const Clock::time_point start = Clock::now();
  Clock::time_point commandGiven{}, nextAsk = start;
  while (Clock::now() < start + 3s) {
    const Clock::time_point now = Clock::now();
    if (now >= nextAsk) {  // the page's tick
      connection->QueueStatisticsRequests(groups);
      nextAsk = now + 250ms;
    }
    if (commandGiven == Clock::time_point{} && now >= start + 1s) {
      commandGiven = now;
      connection->QueueCommand(kKRTMsgStartUnitGroup, groups[kGroups / 2].get());
    }
    if (commandMs < 0 && commandGiven != Clock::time_point{} && service->CountFrames(kKRTMsgStartUnitGroup) > 0)
      commandMs = std::chrono::duration<double, std::milli>(now - commandGiven).count();
    mostBytes = std::max(mostBytes, ConnectionTestAccess::AnswerBytes(*connection));
    mostWaiting = std::max(mostWaiting, ConnectionTestAccess::Waiting(*connection));
    std::this_thread::sleep_for(5ms);
  }
  service->SetRequestFlood(kKRTMsgRequestAllUnitGroups, 0);
  // The answer leaves at the pace the service shows it reads, which on a
  // busy machine (or under a sanitizer) can outlast the flood.
  EXPECT_TRUE(WaitUntil([&] { return service->CountFrames(kKRTMsgUnitGroup) - groupsBefore >= kGroups; }, 15s))
      << "the groups were answered: " << service->CountFrames(kKRTMsgUnitGroup) - groupsBefore;

  EXPECT_GT(service->FloodRequestsSent(), 1000u);
  EXPECT_LE(mostBytes, 2 * kGroups * sizeof(uint32_t)) << "two answer sets of ids at a time at most";
  EXPECT_LE(mostWaiting, 2 * kGroups + 10) << "the requests and two answer sets";
  // Their pace is the service's too, which echoes every group it gets: on a
  // busy machine it answers only so fast.
  EXPECT_GE(service->CountFrames(kKRTMsgRequestStatistics), kKRTStatisticsRequestsPerSecond / 2)
      << "statistics requests kept going";
  EXPECT_GE(commandMs, 0) << "the command never left";
  EXPECT_LT(commandMs, 2000) << "behind the answers that wait";
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// Thousands of requests for different groups while the service reads
// nothing: the answers wait up to their bound and the rest is refused and
// counted, while reading goes on (a start the service sends then is seen at
// once); once it reads again, every answer that waited arrives.
TEST_F(Requests, AnswersOverTheirBoundAreRefusedWhileReadingGoesOn) {
  constexpr uint32_t kGroups = 6000;
  LogIn(kGroups, kKRTKindPTP);
  service->SetReading(false);
  std::vector<std::vector<uint8_t>> frames;
  for (uint32_t id = 1; id <= kGroups; ++id) {
    frames.push_back(FakeService::MakeFrame(kKRTMsgRequestStatistics, IdPayload(id)));
    frames.push_back(FakeService::MakeFrame(kKRTMsgRequestPortStateCounts, IdPayload(id)));
  }
  service->SendFrames(frames);
  KRTRef<KRTUnitGroup> first;
  {
    KRTDaemon* model = connection->GetDaemon();
    KRTLock hold(model);
    first = KRTRef<KRTUnitGroup>::Share(model->FindUnitGroupById(1));
  }
  ASSERT_TRUE(first);

  size_t mostBytes = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        mostBytes = std::max(mostBytes, ConnectionTestAccess::AnswerBytes(*connection));
        return ConnectionTestAccess::RefusedRequests(*connection) > 0;
      },
      10s));
  service->SendFrame(kKRTMsgStartUnitGroup, IdPayload(1));
  EXPECT_TRUE(WaitUntil([&] { return first->IsRunning(); }, 5s)) << "read while the answers were at their bound";
  const uint64_t refused = ConnectionTestAccess::RefusedRequests(*connection);
  EXPECT_LE(mostBytes, flow::kAnswerBacklogBytes);
  // Told, for the status bar to say.
  EXPECT_GE(connection->GetSendStanding().refusedRequests, refused);
  EXPECT_NE(connection->GetSendStanding().lastRefusedMicros, 0);

  service->SetReading(true);
  const size_t answered = 2 * kGroups - refused;
  EXPECT_TRUE(WaitUntil(
      [&] {
        return service->CountFrames(kKRTMsgPortStateCounts) + service->CountFrames(kKRTMsgStatistics) >= answered;
      },
      20s))
      << refused << " refused";
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(service->CountFrames(kKRTMsgPortStateCounts) + service->CountFrames(kKRTMsgStatistics), answered);
  EXPECT_EQ(ConnectionTestAccess::AnswerBytes(*connection), 0u);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// Answers are no commands of the user's: a service that asks for all its
// groups and then reads nothing has none of the user's commands waiting,
// and the window keeps its answers in the program.
TEST_F(Requests, AnswersAreNotTheUsersCommands) {
  constexpr uint32_t kGroups = 3000;
  LogIn(kGroups, kKRTKindNTP);
  service->SetReading(false);
  service->SendFrame(kKRTMsgRequestAllUnitGroups);
  ASSERT_TRUE(WaitUntil([&] { return ConnectionTestAccess::Waiting(*connection) > 0; }, 5s));
  std::this_thread::sleep_for(500ms);
  const KRTRemoteConnection::SendStanding standing = connection->GetSendStanding();
  EXPECT_EQ(standing.commandsNotReached + standing.commandsHeld, 0u);
  EXPECT_EQ(standing.stalledSinceMicros, 0) << "no command of the user's waits on the service";
  service->SetReading(true);
  EXPECT_TRUE(WaitUntil([&] { return ConnectionTestAccess::Waiting(*connection) == 0; }, 20s));
}

// The same request asked again before its answer left gets one answer.
TEST_F(Requests, ARequestAskedAgainIsMergedIntoTheWaitingAnswer) {
  LogIn(3, kKRTKindPTP);
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 3; ++i) {
    for (uint32_t id = 1; id <= 3; ++id) {
      frames.push_back(FakeService::MakeFrame(kKRTMsgRequestStatistics, IdPayload(id)));
      frames.push_back(FakeService::MakeFrame(kKRTMsgRequestPortStateCounts, IdPayload(id)));
    }
    frames.push_back(FakeService::MakeFrame(kKRTMsgRequestConfiguration));
    frames.push_back(FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups));
  }
  const size_t groupsBefore = service->CountFrames(kKRTMsgUnitGroup);
  // Stops the service does not read yet, more than its system and the
  // window take: the answers wait in the program behind them, where the
  // requests asked again merge into them.
  service->SetReading(false);
  service->SendFrames({});
  KRTRef<KRTUnitGroup> group = KRTRef<KRTUnitGroup>::Share(connection->GetDaemon()->GetUnitGroup(0));
  for (int i = 0; i < 40000; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
  service->SendFrames(frames);
  // Seven answers about single objects and one for every group.
  ASSERT_TRUE(WaitUntil([&] { return ConnectionTestAccess::AnswersWaiting(*connection) == 8; }, 5s))
      << ConnectionTestAccess::AnswersWaiting(*connection);
  service->SetReading(true);
  ASSERT_TRUE(WaitUntil([&] { return service->CountFrames(kKRTMsgConfiguration) >= 1; }, 20s));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(service->CountFrames(kKRTMsgConfiguration), 1u);
  EXPECT_EQ(service->CountFrames(kKRTMsgStatistics), 3u);
  EXPECT_EQ(service->CountFrames(kKRTMsgPortStateCounts), 3u);
  EXPECT_EQ(service->CountFrames(kKRTMsgUnitGroup) - groupsBefore, 3u);
}

// The service asks for all groups, adds one, and asks again, all in one
// read: it gets every group the list held at each request, the new one too.
TEST_F(Requests, EachRequestForAllGroupsGetsTheGroupsHeldWhenAsked) {
  constexpr uint32_t kGroups = 300;
  LogIn(kGroups, kKRTKindNTP);
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00020000u, 0x0200));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0B000000u));
  auto added = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(kGroups + 1, "tests", 1, mac.get(), ip.get()));
  std::vector<uint8_t> groupFrame(kKRTFrameBufferSize);
  groupFrame.resize(BuildCommandFrame(groupFrame.data(), kKRTMsgUnitGroup, added.get()));
  ASSERT_GT(groupFrame.size(), 0u);
  const size_t before = service->CountFrames(kKRTMsgUnitGroup);
  service->SetWriteMode(FakeWriteMode::kCoalesce);
  service->SendFrames({FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups), groupFrame,
                       FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups)});
  // The answers leave at the pace the service shows it reads: once none
  // waits in the program, what is on its way arrives.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return ConnectionTestAccess::AnswerBytes(*connection) == 0 &&
               service->CountFrames(kKRTMsgUnitGroup) - before >= kGroups + 1;
      },
      10s));
  for (size_t seen = 0; seen != service->CountFrames(kKRTMsgUnitGroup);) {
    seen = service->CountFrames(kKRTMsgUnitGroup);
    std::this_thread::sleep_for(300ms);
  }
  // Merged into one answer of the later list, or, where the first had begun
  // to leave, that one and a whole one after it.
  const size_t answered = service->CountFrames(kKRTMsgUnitGroup) - before;
  EXPECT_TRUE(answered == kGroups + 1 || answered == 2 * kGroups + 1) << answered;
  EXPECT_EQ(connection->GetDaemon()->GetUnitGroupCount(), kGroups + 1);
}

}  // namespace
}  // namespace service_requests_net_test
