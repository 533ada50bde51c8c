// Progress with a service that answers only what a service answers (no
// group definition, reset or configuration is answered to its sender, no
// request about a group it does not hold) and with the faults of a lab
// network: statistics left unanswered, every frame lost for a while, a
// service that reads slowly while it asks, answers nobody here asked for.
// Whatever the service's system takes moves the link on: the user's
// commands arrive, the service's requests are answered, the statistics
// come back once the service answers again, and the goodbye goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "model/BigEndian.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/FlowClockTestAccess.h"
#include "support/FlowSettle.h"
#include "support/WaitUntil.h"

namespace flow_progress_net_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using GroupList = std::vector<KRTRef<KRTUnitGroup>>;

std::vector<uint8_t> IdPayload(uint32_t id) {
  std::vector<uint8_t> payload(4);
  PutBigEndian(payload.data(), id, 4);
  return payload;
}

// Logged in to a test service that holds `groups` one-unit groups (every
// other one PTP), as the program's page is: its statistics asked about
// every group each second by Tick.
class PartsService : public ::testing::Test {
 protected:
  void LogIn(uint32_t groups, FakeServiceOptions options = {}, uint32_t unitsEach = 1) {
    options.keepFrames = false;
    options.keepFrame = [this](uint16_t type, const std::vector<uint8_t>&) {
      return type != kKRTMsgRequestStatistics || keepStatistics;
    };
    service = std::make_unique<FakeService>(options);
    {
      KRTDaemon* model = service->Model();
      KRTLock hold(model);
      for (uint32_t id = 1; id <= groups; ++id) {
        auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u + id * 16, 0x0200));
        auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
        auto* group = new KRTUnitGroup(id, "tests", unitsEach, mac.get(), ip.get());
        group->SetKind(id % 2 == 0 ? kKRTKindPTP : kKRTKindNTP);
        model->AddUnitGroup(group);
      }
    }
    ASSERT_TRUE(service->Start());
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == groups; }, 20s));
    KRTDaemon* model = connection->GetDaemon();
    KRTLock hold(model);
    for (size_t i = 0; i < model->GetUnitGroupCount(); ++i)
      this->groups.push_back(KRTRef<KRTUnitGroup>::Share(model->GetUnitGroup(i)));
  }
  void TearDown() override {
    if (connection->IsThreadRunning()) connection->Disconnect(true);
  }

  // The page's tick, as often as it comes: every group's statistics asked.
  void Tick() {
    if (Clock::now() < nextTick) return;
    connection->QueueStatisticsRequests(groups);
    nextTick = Clock::now() + 1s;
  }
  // Ticks for `span`.
  void TickFor(Clock::duration span) {
    for (const Clock::time_point end = Clock::now() + span; Clock::now() < end;) {
      Tick();
      std::this_thread::sleep_for(10ms);
    }
  }
  // Ticks until `done`, at most `limit`; whether it came.
  template <typename Done>
  bool TickUntil(Done done, Clock::duration limit) {
    for (const Clock::time_point end = Clock::now() + limit; Clock::now() < end;) {
      if (done()) return true;
      Tick();
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }
  size_t StatisticsAsked() const { return service->CountFrames(kKRTMsgRequestStatistics); }
  // The program's close: the goodbye, and a deadline a second on, which the
  // flow's clock, held, passes at once.
  void CloseNow() {
    HeldFlowClock held;
    connection->Disconnect(false);
    connection->EndBy(FlowClock::Now() + 1s);
    std::this_thread::sleep_for(50ms);  // the goodbye goes ahead of what waits
    FlowClockTestAccess::Advance(1s);
    ConnectionTestAccess::Wake(*connection);
    ASSERT_TRUE(connection->WaitForThreadEnd());
  }

  std::unique_ptr<FakeService> service;
  KRTRef<KRTRemoteConnection> connection = KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(
      AnnouncedDaemon(0).get(), KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseAny)).get(),
      nullptr, 0));
  GroupList groups;
  Clock::time_point nextTick{};
  bool keepStatistics = false;  // set before LogIn
};

// A service that answers every request at once is never probed: each
// answer proves its own request, the moment it comes. Every group is asked
// as often as the others.
TEST_F(PartsService, AServiceThatAnswersIsNeverProbed) {
  keepStatistics = true;
  LogIn(4);
  service->ClearFrames();
  TickFor(3s);
  std::vector<size_t> asked(4);
  for (const FakeFrame& frame : service->Frames()) {
    if (frame.type != kKRTMsgRequestStatistics || frame.payload.size() < 4) continue;
    const uint32_t id = uint32_t(GetBigEndian(frame.payload.data(), 4));
    if (id >= 1 && id <= 4) ++asked[id - 1];
  }
  const auto [least, most] = std::minmax_element(asked.begin(), asked.end());
  EXPECT_GE(*least, 2u) << "asked on every tick";
  EXPECT_LE(*most - *least, 1u);
}

// The service reads everything and answers starts and stops, but no
// statistics request from some moment on: every later stop and start
// arrives, in order, and the logout's goodbye after them.
TEST_F(PartsService, UnansweredStatisticsHoldBackNoCommand) {
  LogIn(1000);
  TickFor(1s);
  ASSERT_GT(StatisticsAsked(), 500u) << "answered at first";
  service->SetStatisticsAnswers(false);
  TickFor(1500ms);  // the requests on their way turn late
  constexpr int kPairs = 14;
  for (int pair = 0; pair < kPairs; ++pair) {
    connection->QueueCommand(kKRTMsgStopUnitGroup, groups[size_t(pair)].get());
    connection->QueueCommand(kKRTMsgStartUnitGroup, groups[size_t(pair)].get());
    TickFor(50ms);
  }
  EXPECT_TRUE(TickUntil([&] { return service->CountFrames(kKRTMsgStartUnitGroup) == kPairs; }, 5s));
  EXPECT_EQ(service->CountFrames(kKRTMsgStopUnitGroup), size_t(kPairs));
  const Clock::time_point loggedOut = Clock::now();
  connection->Disconnect(false);
  ASSERT_TRUE(WaitUntil([&] { return !connection->IsThreadRunning(); }, 5s));
  EXPECT_LT(Clock::now() - loggedOut, 2s) << "the service closes once it has the goodbye";
  std::vector<uint16_t> last;
  for (const FakeFrame& frame : service->Frames()) last.push_back(frame.type);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), kKRTMsgDisconnect);
  EXPECT_FALSE(connection->TakeEnding());
}

// Every frame lost for a while (a service restarting its handling): the
// statistics requests lost with them are given up once a probe shows the
// service reads again, and the groups are asked at the full rate within a
// second and a half of the loss's end; a command given after arrives.
TEST_F(PartsService, AfterFramesWereLostTheStatisticsComeBack) {
  LogIn(300);
  TickFor(500ms);
  size_t asked = StatisticsAsked();
  TickFor(1s);
  const size_t rate = StatisticsAsked() - asked;  // a second's worth, before
  constexpr auto kLoss = 2500ms;
  service->DropFramesFor(kLoss);
  const Clock::time_point dropEnds = Clock::now() + kLoss;
  TickFor(kLoss);
  ASSERT_GT(service->DroppedFrames(), 0u);
  const size_t before = StatisticsAsked();
  EXPECT_TRUE(
      TickUntil([&] { return StatisticsAsked() >= before + groups.size(); }, 1500ms - (Clock::now() - dropEnds)))
      << StatisticsAsked() - before << " of " << groups.size();
  connection->QueueCommand(kKRTMsgStartUnitGroup, groups[7].get());
  EXPECT_TRUE(TickUntil([&] { return service->CountFrames(kKRTMsgStartUnitGroup) == 1; }, 2s));
  // And on at the pace of before.
  asked = StatisticsAsked();
  TickFor(1s);
  EXPECT_GE(StatisticsAsked() - asked, rate * 8 / 10) << "as before: " << rate;
}

// A service that takes 1.5 ms over every frame it reads, while the page
// asks its statistics: a request of each kind it sends is answered.
TEST_F(PartsService, ASlowReadersRequestsAreAnswered) {
  LogIn(1000);
  std::vector<uint16_t> everyType;
  for (uint16_t type = kKRTMsgLogin; type <= kKRTMsgLeapSecondApplied; ++type) everyType.push_back(type);
  service->SetSlowReading(1500us, everyType);
  TickFor(1s);
  KRTRef<KRTUnit> unit;
  {
    KRTLock hold(service->Model());
    unit = KRTRef<KRTUnit>::Share(service->Model()->GetUnitGroup(0)->GetUnit(0));
  }
  const struct {
    const char* name;
    uint16_t type;
    std::vector<uint8_t> payload;
    uint16_t answer;
  } requests[] = {
      {"configuration", kKRTMsgRequestConfiguration, {}, kKRTMsgConfiguration},
      {"statistics", kKRTMsgRequestStatistics, IdPayload(5), kKRTMsgStatistics},
      {"port-state counts", kKRTMsgRequestPortStateCounts, IdPayload(6), kKRTMsgPortStateCounts},
      {"all groups", kKRTMsgRequestAllUnitGroups, {}, kKRTMsgUnitGroup},
  };
  for (const auto& r : requests) {
    SCOPED_TRACE(r.name);
    const size_t before = service->CountFrames(r.answer);
    service->SendFrame(r.type, r.payload);
    EXPECT_TRUE(TickUntil([&] { return service->CountFrames(r.answer) > before; }, 10s));
  }
  const size_t before = service->CountFrames(kKRTMsgNTPUnitDetails);
  service->Send(kKRTMsgRequestNTPUnitDetails, unit.get());
  EXPECT_TRUE(TickUntil([&] { return service->CountFrames(kKRTMsgNTPUnitDetails) > before; }, 10s));
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// Groups deleted and others defined in their place, as an Open of a group
// file does, at a service that answers the deletes but no definition: every
// definition arrives, and the statistics requests that waited for the old
// groups go nowhere.
TEST_F(PartsService, DefinitionsArriveThoughNoneIsAnswered) {
  constexpr uint32_t kGroups = 2000;
  LogIn(kGroups);
  std::vector<uint16_t> commands = {kKRTMsgStopUnitGroup, kKRTMsgDeleteUnitGroup, kKRTMsgUnitGroup};
  service->SetSlowReading(500us, commands);
  TickFor(1s);
  const size_t askedBefore = StatisticsAsked();
  KRTDaemon* model = connection->GetDaemon();
  {
    // As the page does: the groups leave the model at once, their deletes
    // awaited.
    KRTLock hold(model);
    while (model->GetUnitGroupCount() > 0) {
      model->NoteDeleteAsked(model->GetUnitGroup(0)->GetId());
      model->RemoveUnitGroupAt(0);
    }
  }
  for (const auto& group : groups) connection->QueueCommand(kKRTMsgStopUnitGroup, group.get());
  for (const auto& group : groups) connection->QueueCommand(kKRTMsgDeleteUnitGroup, group.get());
  ASSERT_TRUE(TickUntil(
      [&] {
        KRTLock hold(model);
        return model->GetIdsAwaitingDeleteAnswers().empty();
      },
      30s));
  GroupList loaded;
  for (uint32_t id = 1; id <= kGroups; ++id) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00020000u + id * 16, 0x0200));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0B000000u + id * 16));
    loaded.push_back(KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(kGroups + id, "loaded", 1, mac.get(), ip.get())));
  }
  EXPECT_LE(StatisticsAsked() - askedBefore, 2 * flow::kStatisticsBurst) << "none for the groups going";
  {
    // As the page does: the model holds the file's groups as they are sent.
    KRTLock hold(model);
    for (const auto& group : loaded) {
      group->AddRef();
      model->AddUnitGroup(group.get());
    }
  }
  for (const auto& group : loaded) connection->QueueCommand(kKRTMsgUnitGroup, group.get());
  EXPECT_TRUE(TickUntil([&] { return service->CountFrames(kKRTMsgUnitGroup) == kGroups; }, 30s))
      << service->CountFrames(kKRTMsgUnitGroup) << " of " << kGroups;
  EXPECT_FALSE(connection->TakeEnding());
}

// A service that reads nothing (it still talks) while another controller's
// starts and stops of the same groups are relayed to this one, or while it
// sends answers nobody here asked for: byte for byte the answers to this
// program's own, they prove none of them read. Whatever ends the
// connection, the commands the service's program never read are all in the
// count, those its system took told apart; what its system took it reads
// later, the rest never reaches it. A stop it sends that matches one of
// ours shows the page that group stopped, and the count names apart those
// it shows carried out, leaving none out. A large receive buffer, which
// takes every command, ends no differently. (Statistics sent unasked about
// a group a probe asked about cannot be told from the probe's answer:
// there the count may leave out what that proves.)
TEST_F(PartsService, EveryEndingCountsWhatTheServiceNeverRead) {
  const struct {
    const char* name;
    int receiveBuffer;
    int relaysPerSecond;
    int unaskedPerSecond;
  } cases[] = {{"the system's buffer, relays", 0, 500, 0},
               {"answers nobody asked for", 0, 0, 200},
               {"a 6 MiB buffer", 6 << 20, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (service) {
      connection->Disconnect(true);
      connection->TakeEnding();
      groups.clear();
    }
    FakeServiceOptions options;
    options.receiveBufferBytes = c.receiveBuffer;
    options.tcpDaemonRecords = true;
    options.tcpDaemonRecordIntervalMs = 100;
    LogIn(100, options);
    service->SetReading(false);
    service->SendFrames({});
    const Clock::time_point talkBegan = Clock::now();
    service->SetRelayedStartsAndStops(c.relaysPerSecond);
    service->SetUnaskedAnswers(c.unaskedPerSecond);
    constexpr uint32_t kResets = 20000;
    for (uint32_t i = 0; i < kResets; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, groups[i % 100].get());
    TickFor(500ms);
    CloseNow();
    service->SetRelayedStartsAndStops(0);
    service->SetUnaskedAnswers(0);
    // Half the relays are stops, and an answer nobody asked for is a start
    // or a stop: each stop may match one of ours.
    const double talked = std::chrono::duration<double>(Clock::now() - talkBegan).count();
    const size_t stopsSent = size_t((c.relaysPerSecond / 2.0 + c.unaskedPerSecond) * talked) + 1;
    const KRTRemoteConnection::Ending ending = connection->TakeEnding();
    service->SetReading(true);
    EXPECT_TRUE(service->WaitForOpenConnections(0, 20s));
    const size_t read = service->CountFrames(kKRTMsgStopUnitGroup);
    EXPECT_EQ(read + ending.notReached, kResets) << "what its system took, it read later";
    EXPECT_LE(ending.takenUnread, read);
    if (c.unaskedPerSecond == 0) {
      EXPECT_GT(ending.takenUnread, 0u);
      EXPECT_EQ(ending.takenUnread, read) << "none shown read, none left out";
    }
    EXPECT_LE(ending.shownCarriedOut, std::min(stopsSent, size_t(ending.takenUnread)));
  }
}

// A late answer out of order: the service answers one group's statistics
// seconds late and every other group's at once, so that a frame sent after
// that group's request is proved first and reads past it; then its program
// stops reading and the user's resets go. The late answer, owed by the
// request read past, proves nothing newer: the ending counts every reset,
// none of which the service read.
TEST_F(PartsService, ALateAnswerOutOfOrderProvesNothingNewer) {
  keepStatistics = true;
  LogIn(8);
  const uint32_t late = groups[0]->GetId();
  service->SetLateStatistics(late, 3s);
  TickFor(1500ms);
  ASSERT_GT(service->CountFrames(kKRTMsgRequestStatistics), 8u);
  service->SetReading(false);
  service->SendFrames({});
  constexpr uint32_t kResets = 128;
  for (uint32_t i = 0; i < kResets; ++i) connection->QueueCommand(kKRTMsgResetStatistics, groups[1].get());
  TickFor(3500ms);  // the late answers come meanwhile
  CloseNow();
  service->SetLateStatistics(0, 0ms);
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  service->SetReading(true);
  EXPECT_TRUE(service->WaitForOpenConnections(0, 20s));
  const size_t read = service->CountFrames(kKRTMsgResetStatistics);
  EXPECT_EQ(read + ending.notReached, kResets) << "what its system took, it read later";
  EXPECT_EQ(ending.notReached + ending.takenUnread, kResets) << "the service read none before the end";
}

// Answers nobody here asked for: the service stops reading and from then on
// passes on, twice a second, the details of the first four units of every
// group, as it passes another controller's answers to its other
// connections. The user resets all three groups three times, starts one,
// and logs out. None of those answers shows anything read, a probe's of the
// same unit included: the ending names every command the service never
// read.
TEST_F(PartsService, AnswersNobodyAskedForShowNothingRead) {
  LogIn(3, {}, 10);
  TickFor(1s);
  service->SetReading(false);
  service->SendFrames({});
  service->SetUnaskedUnitDetails(2, 4);
  TickFor(1s);
  for (int reset = 0; reset < 3; ++reset) {
    for (const KRTRef<KRTUnitGroup>& group : groups) connection->QueueCommand(kKRTMsgResetStatistics, group.get());
  }
  connection->QueueCommand(kKRTMsgStartUnitGroup, groups[0].get());
  TickFor(2s);
  connection->Disconnect(false);
  ASSERT_TRUE(connection->WaitForThreadEnd());
  service->SetUnaskedUnitDetails(0, 0);
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  EXPECT_EQ(ending.notReached + ending.takenUnread, 10u) << "none of them was read";
  EXPECT_EQ(ending.shownCarriedOut, 0u);
  service->SetReading(true);
}

// The case of another controller's relayed commands, small and large: the
// service stops reading; the user stops some groups; another controller's
// stops of one of them are relayed, each followed by a start where the
// case says so; the service ends the connection. Every stop is in the count
// (the service read none); those the page shows carried out are named
// apart, and none that a relayed start undid (the row shows the group
// running); the relay did not restart the clock of the status bar's notice
// of a service that answers nothing.
TEST_F(PartsService, ARelayedCommandHidesNoneOfOurs) {
  const struct {
    uint32_t stops;
    uint32_t relayedStops;
    bool thenStarted;
  } cases[] = {{4, 1, false}, {4, 1, true}, {8000, 16, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stops) + (c.thenStarted ? " stops, each relayed stop undone" : " stops"));
    if (service) {
      connection->Disconnect(true);
      connection->TakeEnding();
      groups.clear();
    }
    LogIn(4);
    service->SetReading(false);
    service->SendFrames({});
    for (uint32_t i = 0; i < c.stops; ++i) connection->QueueCommand(kKRTMsgStopUnitGroup, groups[i % 4].get());
    ASSERT_TRUE(WaitUntil([&] { return connection->GetSendStanding().stalledSinceMicros != 0; }, 5s));
    std::this_thread::sleep_for(300ms);  // what its system takes, taken
    const int64_t stalledSince = connection->GetSendStanding().stalledSinceMicros;
    KRTUnitGroup* relayed = service->Model()->FindUnitGroupById(groups[1]->GetId());
    for (uint32_t i = 0; i < c.relayedStops; ++i) {
      service->Send(kKRTMsgStopUnitGroup, relayed);
      if (c.thenStarted) service->Send(kKRTMsgStartUnitGroup, relayed);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(connection->GetSendStanding().stalledSinceMicros, stalledSince) << "a relay is no answer";
    service->CloseConnections();
    ASSERT_TRUE(connection->WaitForThreadEnd());
    const KRTRemoteConnection::Ending ending = connection->TakeEnding();
    EXPECT_EQ(ending.notReached + ending.takenUnread, c.stops) << "the service read none of them";
    EXPECT_GE(ending.takenUnread, c.relayedStops);
    EXPECT_EQ(ending.shownCarriedOut, c.thenStarted ? 0u : c.relayedStops)
        << "named apart, not left out, and only as the page shows them";
    service->SetReading(true);
  }
}

// A service that reads the goodbye and talks on without closing: the logout
// ends two seconds after its system took the goodbye, however much it says.
TEST_F(PartsService, ALogoutEndsAWhileAfterTheGoodbyeIsTaken) {
  FakeServiceOptions options;
  options.tcpDaemonRecords = true;
  options.tcpDaemonRecordIntervalMs = 50;
  LogIn(10, options);
  service->SetKeepAfterGoodbye(true);
  HeldFlowClock held;
  connection->Disconnect(false);
  ASSERT_TRUE(service->WaitForFrame(kKRTMsgDisconnect, 2s));
  EXPECT_TRUE(connection->IsDisconnecting());
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(connection->IsThreadRunning()) << "a while for its close";
  FlowClockTestAccess::Advance(flow::kGoodbyeCloseWait);
  ConnectionTestAccess::Wake(*connection);
  EXPECT_TRUE(WaitUntil([&] { return !connection->IsThreadRunning(); }, 5s));
  EXPECT_FALSE(connection->TakeEnding()) << "everything before the goodbye was read";
}

// A service holding only group 0 that lost one statistics answer is asked
// again at once, and then at the page's pace, not probed on and on: id 0 is
// a group as any other.
TEST_F(PartsService, AGroupOfIdZeroIsAskedAtItsPaceAfterALostAnswer) {
  keepStatistics = true;
  FakeServiceOptions options;
  options.acksAtOnce = true;  // the held clock moves faster than time
  LogIn(0, options);
  {
    KRTDaemon* model = service->Model();
    KRTLock hold(model);
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000u, 0x0200));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u));
    model->AddUnitGroup(new KRTUnitGroup(0, "tests", 1, mac.get(), ip.get()));
  }
  connection->QueueCommand(kKRTMsgRequestAllUnitGroups, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == 1; }, 5s));
  groups = {KRTRef<KRTUnitGroup>::Share(connection->GetDaemon()->GetUnitGroup(0))};
  HeldFlowClock held;
  // A second of the page: its tick, the clock moved on in quarters, the
  // thread woken and settled at each. The clock stands still in between, so
  // a thread slow to come round (a loaded machine) sees the same times,
  // only later: what goes reaches the service, and its answers the model,
  // before the clock moves on, as on a quick machine.
  const auto second = [&] {
    connection->QueueStatisticsRequests(groups);
    ASSERT_TRUE(SettleAtTheClock(*connection, *service));
    for (int quarter = 0; quarter < 4; ++quarter) {
      FlowClockTestAccess::Advance(250ms);
      ConnectionTestAccess::Wake(*connection);
      ASSERT_TRUE(SettleAtTheClock(*connection, *service));
    }
  };
  second();
  service->SetStatisticsAnswers(false);
  second();
  service->SetStatisticsAnswers(true);
  service->ClearFrames();
  for (int i = 0; i < 2; ++i) second();
  EXPECT_TRUE(WaitUntil([&] { return StatisticsAsked() >= 2u; }, 3s)) << "asked again within two seconds";
  // Its answers come in: the group's figures move on.
  const auto answeredAt = [&] { return groups[0]->GetPacketFigures().last.receivedAt; };
  const uint64_t before = answeredAt();
  second();
  EXPECT_GT(answeredAt(), before) << "answered again within two seconds";
  for (int i = 0; i < 7; ++i) second();
  // From 10 s to 20 s after the loss, at the page's pace: the lag of its
  // proofs does not slow it round after round.
  service->ClearFrames();
  for (int i = 0; i < 10; ++i) second();
  EXPECT_TRUE(WaitUntil([&] { return StatisticsAsked() >= 8u; }, 3s)) << StatisticsAsked();
  std::this_thread::sleep_for(100ms);
  EXPECT_LE(StatisticsAsked(), 12u) << "at the page's pace, no probe on and on";
}

}  // namespace
}  // namespace flow_progress_net_test
