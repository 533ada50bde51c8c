// One connection against the test service over loopback: connect and login,
// the connection thread's sending and receiving, disconnect from either side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "model/BigEndian.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "support/ConnectionTestAccess.h"
#include "support/ControllerHome.h"
#include "support/ModelFileSeams.h"

namespace connection_net_test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using ConnectionRef = KRTRef<KRTRemoteConnection>;

KRTRef<KRTNetAddr> Addr(const char* text) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text, kKRTParseAny)); }

// A connection to the service at `address` as discovery makes it.
ConnectionRef NewConnection(const char* address = "127.0.0.1", uint8_t notDiscovered = 0) {
  return ConnectionRef::Adopt(
      new KRTRemoteConnection(AnnouncedDaemon(0).get(), Addr(address).get(), nullptr, notDiscovered));
}

// The connection is given back only once its thread has let go of it.
struct Ended {
  explicit Ended(KRTRemoteConnection* connection) : connection(connection) {}
  ~Ended() {
    connection->Disconnect(true);
  }
  KRTRemoteConnection* connection;
};

TEST(Login, FailuresLeaveTheConnectionLoggedOut) {
  const struct {
    const char* name;
    FakeLoginAnswer answer;
    int delayMs;
    std::chrono::milliseconds atLeast, atMost;
  } cases[] = {
      {"no answer: given up after 2 s", FakeLoginAnswer::kNever, 0, 1900ms, 3000ms},
      {"answer after 2.5 s", FakeLoginAnswer::kLate, 2500, 1900ms, 3000ms},
      {"closed at once", FakeLoginAnswer::kClose, 0, 0ms, 1000ms},
      {"refused", FakeLoginAnswer::kRefuse, 0, 0ms, 1000ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeService service;
    service.SetLoginAnswer(c.answer, c.delayMs);
    ASSERT_TRUE(service.Start());
    ConnectionRef connection = NewConnection();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(connection->Connect(0, service.TcpPort()), 0);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, c.atLeast);
    EXPECT_LE(took, c.atMost);
    EXPECT_EQ(connection->GetState(), kKRTStateOnline);
    EXPECT_TRUE(connection->WaitForThreadEnd());
    if (c.answer == FakeLoginAnswer::kLate) {
      std::this_thread::sleep_for(800ms);  // the late answer has come and gone
      EXPECT_EQ(connection->GetState(), kKRTStateOnline);
    }
    EXPECT_EQ(connection->GetRefCount(), 1);  // the thread has let go
  }
}

TEST(Login, NobodyListeningFailsAtOnceAndChangesNothing) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  const uint16_t port = service.TcpPort();
  service.Stop();  // the port is closed now
  ConnectionRef connection = NewConnection();
  connection->SetState(kKRTStateOffline);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(connection->Connect(0, port), 0);
  EXPECT_LT(Clock::now() - start, 500ms);
  EXPECT_EQ(connection->GetState(), kKRTStateOffline);
  // Nor can a MAC address be connected to.
  ConnectionRef mac = NewConnection("02:00:00:00:00:01");
  EXPECT_EQ(mac->Connect(0, port), 0);
  EXPECT_EQ(mac->GetState(), kKRTStateOnline);
}

TEST(Login, AnonymousAndWithAUser) {
  FakeService service;
  service.Model()->AddUser(new KRTRemoteUser("ann", 1, 1, "pass word", 0));
  ASSERT_TRUE(service.Start());
  {
    ConnectionRef connection = NewConnection("127.0.0.1", 1);
    ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
    Ended ended(connection.get());
    EXPECT_EQ(connection->GetState(), kKRTStateConnected);
    auto login = service.WaitForFrame(kKRTMsgLogin, 1s);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->payload, Bytes({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Logged in: the groups and the configuration are asked for.
    EXPECT_TRUE(service.WaitForFrame(kKRTMsgRequestAllUnitGroups, 1s));
    EXPECT_TRUE(service.WaitForFrame(kKRTMsgRequestConfiguration, 1s));
  }
  service.ClearFrames();
  {
    ConnectionRef connection = NewConnection();
    auto ann = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 1, "pass word", 0));
    connection->SetUser(ann.get());
    ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
    auto login = service.WaitForFrame(kKRTMsgLogin, 1s);
    ASSERT_TRUE(login);
    ASSERT_GT(login->payload.size(), 20u);
    EXPECT_EQ(login->payload[0], 0);  // not anonymous
    EXPECT_EQ(login->payload[1], 0);  // discovered
    uint32_t remaining = uint32_t(login->payload.size() - 20), position = 20;
    auto sent = DeserializeAs<KRTRemoteUser>(login->payload.data(), remaining, position, kKRTClassRemoteUser);
    ASSERT_TRUE(sent);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(sent->GetName(), "ann");
    EXPECT_EQ(sent->GetPassword(), "pass word");
    EXPECT_EQ(sent->GetRole(), 1);
    // The thread detaches the user when it ends: the next login needs one set.
    ASSERT_TRUE(connection->Disconnect(true));
    EXPECT_EQ(connection->GetUser(), nullptr);
    EXPECT_EQ(ann->GetInUse(), 0);
    EXPECT_EQ(ann->GetRefCount(), 1);
  }
  {
    // The service checks what it was sent: a wrong password is refused.
    ConnectionRef connection = NewConnection();
    auto wrong = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 1, "guess", 0));
    connection->SetUser(wrong.get());
    EXPECT_EQ(connection->Connect(0, service.TcpPort()), 0);
    EXPECT_EQ(connection->GetState(), kKRTStateOnline);
    EXPECT_EQ(connection->GetConnectFailure(), KRTRemoteConnection::ConnectFailure::kNone) << "the service's reason";
  }
  {
    // Without the cipher library the user's password cannot be sent: the
    // login fails, saying why, and the program goes on.
    ConnectionRef connection = NewConnection();
    auto ann = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 1, "pass word", 0));
    connection->SetUser(ann.get());
    ModelFileTestAccess::LoadCipherLibrary("libkrt-no-such-crypto.so.0");
    EXPECT_EQ(connection->Connect(0, service.TcpPort()), 0);
    ModelFileTestAccess::LoadCipherLibrary(nullptr);
    EXPECT_EQ(connection->GetConnectFailure(), KRTRemoteConnection::ConnectFailure::kNoCipher);
    EXPECT_EQ(connection->GetState(), kKRTStateOnline);
  }
}

// A connection that is logged in to the test service for the test's time.
class LoggedIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.Start());
    ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
    ASSERT_TRUE(service.WaitForFrame(kKRTMsgRequestConfiguration, 1s));
  }
  void TearDown() override { connection->Disconnect(true); }

  KRTDaemon* Model() const { return connection->GetDaemon(); }
  size_t GroupCount() const { return Model()->GetUnitGroupCount(); }

  FakeService service;
  ConnectionRef connection = NewConnection();
};

// Group `id` (below 256) with addresses of its own.
KRTRef<KRTUnitGroup> Group(uint32_t id, uint32_t units = 1) {
  const std::string mac = "02:00:00:00:" + std::to_string(10 + id % 90) + ":00";
  const std::string ip = "10.0." + std::to_string(id % 256) + ".1";
  KRTUnitGroupSettings settings;
  settings.id = id;
  settings.owner = "tests";
  settings.interfaceIndex = 1;
  settings.name = "group";
  settings.macCacheTimeout = 0;
  const KRTRef<KRTNetAddr> firstMac = Addr(mac.c_str()), firstIp = Addr(ip.c_str()), gateway = Addr("10.0.0.1");
  KRTUnitGroupParts parts;
  parts.unitCount = units;
  parts.firstMacAddress = firstMac.get();
  parts.firstIPAddress = firstIp.get();
  parts.gateway = gateway.get();
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(settings, parts));
}

Bytes GroupPayload(uint32_t id, uint32_t units = 1) {
  Bytes frame = RecordFrame(kKRTMsgUnitGroup, Group(id, units).get());
  return Bytes(frame.begin() + kKRTFrameHeaderSize, frame.end());
}

TEST_F(LoggedIn, FramesArriveWholeHoweverTheyAreCut) {
  const struct {
    const char* name;
    FakeWriteMode mode;
  } cases[] = {{"one write each", FakeWriteMode::kWhole},
               {"byte by byte", FakeWriteMode::kByteByByte},
               {"coalesced", FakeWriteMode::kCoalesce}};
  uint32_t id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.SetWriteMode(c.mode);
    const size_t before = GroupCount();
    service.SendFrames({FakeService::MakeFrame(kKRTMsgUnitGroup, GroupPayload(id)),
                        FakeService::MakeFrame(kKRTMsgUnitGroup, GroupPayload(id + 1))});
    ASSERT_TRUE(WaitUntil([&] { return GroupCount() == before + 2; }, 5s));
    EXPECT_EQ(Model()->GetUnitGroup(before)->GetId(), id);  // in order
    EXPECT_EQ(Model()->GetUnitGroup(before + 1)->GetId(), id + 1);
    id += 2;
  }
}

TEST_F(LoggedIn, GarbageIsDroppedAndReceptionGoesOn) {
  service.SendGarbage(40);
  std::this_thread::sleep_for(50ms);  // a write of its own
  service.SendFrame(kKRTMsgUnitGroup, GroupPayload(7));
  ASSERT_TRUE(WaitUntil([&] { return GroupCount() == 1; }, 2s));
  EXPECT_EQ(Model()->GetUnitGroup(0)->GetId(), 7u);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// The service stops reading while large frames queue up: they wait in the
// send and all arrive intact once it reads again.
TEST(BackPressure, DelaysButLosesNothing) {
  FakeService service;
  // A group it holds, which the probes that show what it read ask about.
  service.Model()->AddUnitGroup(
      new KRTUnitGroup(1, "tests", 1, Addr("02:00:00:00:01:00").get(), Addr("10.7.0.1").get()));
  ASSERT_TRUE(service.Start());
  ConnectionRef connection = NewConnection();
  ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
  Ended ended(connection.get());
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgRequestConfiguration, 1s));
  ASSERT_TRUE(WaitUntil([&] { return connection->GetDaemon()->GetUnitGroupCount() == 1; }, 2s));
  // Details of a unit with 400 unicast slaves make a frame of some 40 KB,
  // which the service passes over at once (it has no such unit).
  auto unit = KRTRef<KRTUnit>::Adopt(new KRTUnit(Addr("02:00:00:99:00:01").get(), Addr("10.99.0.1").get(), 0, 0));
  for (int i = 0; i < 400; ++i) unit->AddUnicastSlave(new KRTPTPUnicastSlave(Addr("10.98.0.1").get()));
  service.ClearFrames();
  service.SetReading(false);
  // A task run on the service thread: its polls from now on leave the data
  // unread (data that met a poll made while reading would count as a hang-up).
  service.SendFrames({});
  constexpr size_t kCount = 150;  // 6 MB: more than the send buffer takes (4 MB)
  for (size_t i = 0; i < kCount; ++i) connection->QueueCommand(kKRTMsgPTPUnitDetails, unit.get());
  std::this_thread::sleep_for(1000ms);
  EXPECT_GT(ConnectionTestAccess::Waiting(*connection), 0u) << "state " << connection->GetState();  // held up
  EXPECT_EQ(service.CountFrames(kKRTMsgPTPUnitDetails), 0u);
  service.SetReading(true);
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgPTPUnitDetails, 30s, kCount)) << "state " << connection->GetState();
  std::vector<FakeFrame> frames = service.Frames();
  // The probes that showed what the service read went with them.
  frames.erase(std::remove_if(frames.begin(), frames.end(),
                              [](const FakeFrame& frame) { return frame.type != kKRTMsgPTPUnitDetails; }),
               frames.end());
  ASSERT_EQ(frames.size(), kCount);
  EXPECT_GT(frames[0].payload.size(), 30000u) << frames[0].payload.size();
  for (const FakeFrame& frame : frames) EXPECT_EQ(frame.payload, frames[0].payload);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// Commands leave oldest first, a statistics request after every other
// command waiting. (How soon they leave is the benchmark's business.)
TEST_F(LoggedIn, QueuedCommandsLeaveOldestFirstStatisticsLast) {
  service.ClearFrames();
  auto group = Group(3);
  {
    KRTDaemon* model = Model();  // the connection's lock, before the model's
    KRTLock hold(model);         // a group of the model's: the page asks about those
    group->AddRef();
    model->AddUnitGroup(group.get());
  }
  const uint16_t queued[] = {kKRTMsgStartUnitGroup, kKRTMsgRequestStatistics, kKRTMsgStopUnitGroup};
  {
    KRTLock hold(connection.get());  // all three there before the thread takes one
    for (uint16_t type : queued) connection->QueueCommand(type, group.get());
  }
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgRequestStatistics, 1s));
  std::vector<uint16_t> received;
  for (const FakeFrame& frame : service.Frames()) received.push_back(frame.type);
  EXPECT_EQ(received, (std::vector<uint16_t>{kKRTMsgStartUnitGroup, kKRTMsgStopUnitGroup, kKRTMsgRequestStatistics}));
}

// A command whose frame cannot be built is not sent, and not dropped in
// silence: the connection notes it for the service's page, and goes on.
TEST_F(LoggedIn, ACommandThatCannotBeBuiltIsNoted) {
  KRTRef<KRTDaemon> settings = AnnouncedDaemon(0);
  for (int i = 0; i < 800; ++i)  // more users than a frame holds
    settings->AddUser(new KRTRemoteUser("user" + std::to_string(i), kKRTRoleDefaultUser, 1, "pw", 0));
  service.ClearFrames();
  connection->QueueCommand(kKRTMsgConfiguration, settings.get());
  auto group = Group(3);
  connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgStartUnitGroup, 1s));  // sent after the one that was not
  EXPECT_EQ(service.CountFrames(kKRTMsgConfiguration), 0u);
  const KRTRemoteConnection::UnsentCommands unsent = connection->TakeUnsentCommands();
  EXPECT_EQ(unsent.count, 1u);
  EXPECT_EQ(unsent.lastType, kKRTMsgConfiguration);
  EXPECT_EQ(connection->TakeUnsentCommands().count, 0u);  // told once
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
}

// At the connection's end, what could not be built counts among the user's
// commands that did not reach the service only where it was the user's: an
// answer to the service's request is not.
TEST_F(LoggedIn, TheEndingCountsOnlyTheUsersCommandsThatCouldNotBeBuilt) {
  KRTRef<KRTDaemon> settings = AnnouncedDaemon(0);
  for (int i = 0; i < 800; ++i)  // more users than a frame holds
    settings->AddUser(new KRTRemoteUser("user" + std::to_string(i), kKRTRoleDefaultUser, 1, "pw", 0));
  connection->QueueAnswer(kKRTMsgConfiguration, settings.get());
  connection->QueueCommand(kKRTMsgConfiguration, settings.get());
  auto group = Group(3);
  connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgStartUnitGroup, 1s));
  service.CloseConnections();
  ASSERT_TRUE(connection->WaitForThreadEnd());
  const KRTRemoteConnection::Ending ending = connection->TakeEnding();
  EXPECT_EQ(ending.notReached, 1u) << "the user's configuration, not the answer";
}

TEST_F(LoggedIn, DisconnectFromTheController) {
  auto group = Group(3);
  {
    KRTLock hold(connection.get());  // both queued before the thread takes one
    ASSERT_TRUE(connection->Disconnect(false));
    connection->QueueCommand(kKRTMsgStartUnitGroup, group.get());  // after the disconnect: never sent
  }
  ASSERT_TRUE(connection->WaitForThreadEnd());
  EXPECT_EQ(connection->GetState(), kKRTStateOnline);
  EXPECT_EQ(ConnectionTestAccess::Waiting(*connection), 0u);
  EXPECT_EQ(group->GetRefCount(), 1);
  EXPECT_TRUE(service.WaitForFrame(kKRTMsgDisconnect, 1s));
  EXPECT_TRUE(WaitUntil([&] { return service.OpenConnections() == 0; }, 2s));
  EXPECT_EQ(service.CountFrames(kKRTMsgStartUnitGroup), 0u);
  // It can log in again.
  EXPECT_EQ(connection->Connect(0, service.TcpPort()), 1);
}

TEST_F(LoggedIn, DisconnectFromTheService) {
  service.Disconnect();  // a disconnect frame, then the close
  ASSERT_TRUE(WaitUntil([&] { return connection->GetState() == kKRTStateOnline; }, 2s));
  EXPECT_TRUE(connection->WaitForThreadEnd());
  EXPECT_EQ(connection->Connect(0, service.TcpPort()), 1);
  service.CloseConnections();  // without a word
  ASSERT_TRUE(WaitUntil([&] { return connection->GetState() == kKRTStateOnline; }, 2s));
  EXPECT_TRUE(connection->WaitForThreadEnd());
}

// A new login waits for the thread of the last one, which may still be ending.
TEST_F(LoggedIn, ReconnectWaitsForTheEarlierThread) {
  connection->Disconnect(false);
  EXPECT_EQ(connection->Connect(0, service.TcpPort()), 1);
  EXPECT_EQ(connection->GetState(), kKRTStateConnected);
  EXPECT_TRUE(WaitUntil([&] { return service.OpenConnections() == 1; }, 2s));
}

// A session against a service with an NTP and a PTP group: the download,
// then each command with its answer applied to the controller's model. Each
// wait ends on that answer itself: a value the service set for the step,
// which nothing else brings (the running flag changes only with an echo),
// or a statistics request about the group the leap second names. So the
// limit is only against a hang: each step takes milliseconds, a sanitized
// build on a loaded machine seconds. The session goes on from each answer.
constexpr auto kHang = 30s;
TEST(Session, DownloadCommandsAndAnswers) {
  FakeService service;
  KRTDaemon* served = service.Model();
  KRTRef<KRTUnitGroup> ntpGroup = Group(1, 4), ptpGroup = Group(2, 4);
  ptpGroup->SetKind(kKRTKindPTP);
  served->AddUnitGroup(KRTRef<KRTUnitGroup>::Share(ntpGroup.get()).Detach());
  served->AddUnitGroup(KRTRef<KRTUnitGroup>::Share(ptpGroup.get()).Detach());
  ASSERT_TRUE(service.Start());
  ConnectionRef connection = NewConnection();
  ASSERT_EQ(connection->Connect(0, service.TcpPort()), 1);
  Ended ended(connection.get());
  KRTDaemon* model = connection->GetDaemon();

  // The download: both groups and the configuration.
  ASSERT_TRUE(WaitUntil([&] { return model->GetUnitGroupCount() == 2 && model->GetSettingsChanged(); }, kHang));
  KRTUnitGroup* ntp = model->FindUnitGroupById(1);
  KRTUnitGroup* ptp = model->FindUnitGroupById(2);
  ASSERT_TRUE(ntp && ptp);
  EXPECT_EQ(ntp->GetUnitCount(), 4u);
  EXPECT_EQ(ptp->GetKind(), kKRTKindPTP);

  // Start and stop come back as echoes.
  connection->QueueCommand(kKRTMsgStartUnitGroup, ntp);
  ASSERT_TRUE(WaitUntil([&] { return ntp->IsRunning(); }, kHang));
  EXPECT_TRUE(ntpGroup->IsRunning());
  connection->QueueCommand(kKRTMsgStopUnitGroup, ntp);
  ASSERT_TRUE(WaitUntil([&] { return !ntp->IsRunning(); }, kHang));

  // Statistics, unit details and port-state counts as the service has them.
  ntpGroup->GetNTPStats()->SetRequestsSent(1234);
  connection->QueueCommand(kKRTMsgRequestStatistics, ntp);
  ASSERT_TRUE(WaitUntil([&] { return ntp->GetNTPStats()->GetRequestsSent() == 1234; }, kHang));
  ntpGroup->GetUnit(1)->GetNTPServer()->SetStratum(3);
  connection->QueueCommand(kKRTMsgRequestNTPUnitDetails, ntp->GetUnit(1));
  ASSERT_TRUE(WaitUntil([&] { return ntp->GetUnit(1)->GetNTPServer()->GetStratum() == 3; }, kHang));
  ptpGroup->GetUnit(2)->SetPortState(8);
  connection->QueueCommand(kKRTMsgRequestPTPUnitDetails, ptp->GetUnit(2));
  ASSERT_TRUE(WaitUntil([&] { return ptp->GetUnit(2)->GetPortState() == 8; }, kHang));
  const uint32_t counts[kKRTPortStateCount] = {1, 0, 0, 0, 0, 0, 0, 0, 3};
  ptpGroup->SetPortStateCounts(counts);
  connection->QueueCommand(kKRTMsgRequestPortStateCounts, ptp);
  ASSERT_TRUE(WaitUntil([&] { return ptp->GetPortStateCount(8) == 3 && ptp->GetPortStateCount(0) == 1; }, kHang));

  // A leap second applied by the service makes the controller ask for the
  // group's statistics.
  ntp->GetDateSimParams()->SetActive(true);
  const size_t asked = service.CountFrames(kKRTMsgRequestStatistics);
  service.SendFrame(kKRTMsgLeapSecondApplied, {0, 0, 0, 1});
  const auto askedAboutTheGroup = [&] {
    size_t seen = 0;
    for (const FakeFrame& frame : service.Frames())
      if (frame.type == kKRTMsgRequestStatistics && ++seen > asked && frame.payload.size() >= 4 &&
          GetBigEndian(frame.payload.data(), 4) == 1)
        return true;
    return false;
  };
  ASSERT_TRUE(WaitUntil(askedAboutTheGroup, kHang));

  // A delete comes back and takes the group out of the model.
  connection->QueueCommand(kKRTMsgDeleteUnitGroup, ptp);
  ASSERT_TRUE(WaitUntil([&] { return model->GetUnitGroupCount() == 1; }, kHang));
  EXPECT_EQ(served->GetUnitGroupCount(), 1u);
}

// A service that restarts with other groups: the next login holds exactly
// what it reports then, running flags and units included, and nothing of
// the first login. Ids 1 to 4 come back stopped and with two units each.
TEST(Restart, ANewLoginStartsFromWhatTheServiceReportsThen) {
  ConnectionRef connection = NewConnection();
  KRTDaemon* model = connection->GetDaemon();
  uint16_t port = 0;
  {
    FakeService first;
    for (uint32_t id = 1; id <= 8; ++id) {
      KRTRef<KRTUnitGroup> group = Group(id);
      group->SetRunning(true);
      first.Model()->AddUnitGroup(group.Detach());
    }
    ASSERT_TRUE(first.Start());
    port = first.TcpPort();
    ASSERT_EQ(connection->Connect(0, port), 1);
    ASSERT_TRUE(WaitUntil([&] { return model->GetUnitGroupCount() == 8; }, 5s));
  }  // the service stops: the connection drops
  ASSERT_TRUE(WaitUntil([&] { return connection->GetState() == kKRTStateOnline; }, 5s));
  ASSERT_TRUE(connection->WaitForThreadEnd());

  FakeServiceOptions options;
  options.tcpPort = port;
  FakeService restarted(options);
  for (uint32_t id = 1; id <= 4; ++id) restarted.Model()->AddUnitGroup(Group(id, 2).Detach());
  ASSERT_TRUE(restarted.Start());
  ASSERT_EQ(connection->Connect(0, port), 1);
  Ended ended(connection.get());
  const auto reported = [&] {
    KRTLock hold(model);
    if (model->GetUnitGroupCount() != 4) return false;
    for (uint32_t i = 0; i < 4; ++i) {
      const KRTUnitGroup* group = model->GetUnitGroup(i);
      if (group->GetId() != i + 1 || group->IsRunning() || group->GetUnitCount() != 2) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitUntil(reported, 5s));
  EXPECT_EQ(model->GetRowsDirty(), 1);
}

TEST(Shutdown, DisconnectsEveryLoggedInServiceAndEndsEveryThread) {
  FakeServiceOptions second;
  second.bindAddress = "127.0.0.2";
  FakeService one, two(second);
  ASSERT_TRUE(one.Start());
  ASSERT_TRUE(two.Start());
  ControllerHome home;
  auto link = KRTRef<KRTRemoteControl>::Adopt(new KRTRemoteControl());
  std::vector<ConnectionRef> kept;
  for (FakeService* service : {&one, &two}) {
    ConnectionRef connection = NewConnection(service->BindAddress().c_str());
    ASSERT_TRUE(link->AppendConnection(connection.get()));
    ASSERT_EQ(connection->Connect(0, service->TcpPort()), 1);
    kept.push_back(connection);
  }
  link->Shutdown();
  EXPECT_EQ(link->GetConnectionCount(), 0u);
  EXPECT_EQ(link->GetRefCount(), 1);  // the listeners have ended
  for (FakeService* service : {&one, &two}) {
    EXPECT_EQ(service->CountFrames(kKRTMsgDisconnect), 1u);
    EXPECT_TRUE(WaitUntil([&] { return service->OpenConnections() == 0; }, 2s));
  }
  for (const ConnectionRef& connection : kept) {
    EXPECT_EQ(connection->GetState(), kKRTStateOnline);
    EXPECT_EQ(connection->GetRefCount(), 1);  // only ours: the threads and the list let go
  }
}

}  // namespace
}  // namespace connection_net_test
