// The test service itself, seen from a raw socket client: what the other
// loopback tests rely on when they use it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/FrameHeader.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/TimeOfDay.h"

namespace fakesvc_net_test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(const char* address, uint16_t port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  inet_pton(AF_INET, address, &target.sin_addr);
  return target;
}

// A controller reduced to system calls.
class RawClient {
 public:
  explicit RawClient(uint16_t port, const char* address = "127.0.0.1") {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target = Loopback(address, port);
    connected = connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  }
  ~RawClient() { close(fd); }

  void Send(const Bytes& bytes) { ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
  // Anonymous without a user; else the user's record after the block.
  void SendLogin(const KRTRemoteUser* user = nullptr) {
    Bytes payload(20 + 100, 0);
    payload[0] = user ? 0 : 1;
    uint32_t position = 20;
    EXPECT_EQ(SerializeObject(payload.data(), uint32_t(payload.size()), position, user), kKRTStatusSuccess);
    payload.resize(position);
    Send(FakeService::MakeFrame(kKRTMsgLogin, payload));
  }

  // One read of what has arrived within the timeout: empty on timeout, and
  // `closed` set when the service closed the connection.
  Bytes ReadSome(std::chrono::milliseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, int(timeout.count())) != 1) return {};
    uint8_t chunk[65536];
    ssize_t count = recv(fd, chunk, sizeof chunk, 0);
    if (count <= 0) {
      closed = true;
      return {};
    }
    ++reads;
    return Bytes(chunk, chunk + count);
  }

  // The next whole frame, collected from as many reads as it takes.
  Bytes ReadFrame(std::chrono::milliseconds timeout = 2000ms) {
    const auto end = Clock::now() + timeout;
    for (;;) {
      if (kept.size() >= kKRTFrameHeaderSize) {
        size_t length = kept.size();
        uint16_t type;
        if (CheckFrameHeader(kept.data(), &type, &length) == kKRTStatusSuccess) {
          Bytes frame(kept.begin(), kept.begin() + length);
          kept.erase(kept.begin(), kept.begin() + length);
          return frame;
        }
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0 || closed) return {};
      Bytes more = ReadSome(left);
      kept.insert(kept.end(), more.begin(), more.end());
    }
  }

  // True when the service closes the connection within the timeout.
  bool SeesClose(std::chrono::milliseconds timeout = 2000ms) {
    const auto end = Clock::now() + timeout;
    while (!closed && Clock::now() < end) ReadSome(5ms);
    return closed;
  }

  int fd;
  bool connected = false;
  bool closed = false;
  int reads = 0;
  Bytes kept;
};

uint16_t TypeOf(const Bytes& frame) { return frame.size() >= 12 ? uint16_t(frame[10] << 8 | frame[11]) : 0; }

// The one record a frame carries after `skip` payload bytes.
template <typename T>
KRTRef<T> RecordOf(const Bytes& frame, KRTClassId classId, uint32_t skip = 0) {
  if (frame.size() < 12 + skip) return {};
  uint32_t remaining = uint32_t(frame.size()) - 12 - skip, position = 12 + skip;
  return DeserializeAs<T>(frame.data(), remaining, position, classId);
}

KRTRef<KRTRemoteUser> User(const char* name, const char* password) {
  return KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser(name, kKRTRoleDefaultUser, 0, password, 0));
}

TEST(FakeService, AnswersTheLoginAndRecordsWhatItReceives) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  ASSERT_NE(service.TcpPort(), 0);
  RawClient client(service.TcpPort());
  ASSERT_TRUE(client.connected);

  client.Send(FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups));  // before the login: not served
  client.SendLogin();
  auto daemon = RecordOf<KRTDaemon>(client.ReadFrame(), kKRTClassDaemon);
  ASSERT_TRUE(daemon);
  EXPECT_EQ(daemon->GetTcpPort(), service.TcpPort());
  EXPECT_TRUE(service.WaitForLoginsAnswered(1, 2000ms));

  client.Send(FakeService::MakeFrame(kKRTMsgRequestStatistics, {0, 0, 0, 5}));
  auto request = service.WaitForFrame(kKRTMsgRequestStatistics, 2000ms);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->client, 1);
  EXPECT_EQ(request->payload, (Bytes{0, 0, 0, 5}));
  auto login = service.WaitForFrame(kKRTMsgLogin, 0ms);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->payload.size(), 20u);
  EXPECT_EQ(login->payload[0], 1);
  EXPECT_EQ(service.CountFrames(kKRTMsgRequestAllUnitGroups), 1u);
  EXPECT_FALSE(service.WaitForFrame(kKRTMsgRequestStatistics, 10ms, 2));

  client.Send(FakeService::MakeFrame(kKRTMsgDisconnect));
  EXPECT_TRUE(client.SeesClose());
  EXPECT_TRUE(service.WaitForOpenConnections(0, 2000ms));
  EXPECT_EQ(service.AcceptedConnections(), 1u);
}

TEST(FakeService, LoginAnswerSwitch) {
  const struct {
    FakeLoginAnswer answer;
    bool answered, closes;
    std::chrono::milliseconds earliest;
  } cases[] = {
      {FakeLoginAnswer::kNow, true, false, 0ms},
      {FakeLoginAnswer::kLate, true, false, 300ms},
      {FakeLoginAnswer::kNever, false, false, 0ms},
      {FakeLoginAnswer::kRefuse, false, true, 0ms},
      {FakeLoginAnswer::kClose, false, true, 0ms},
  };
  FakeService service;
  ASSERT_TRUE(service.Start());
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.answer));
    service.SetLoginAnswer(c.answer, 300);
    RawClient client(service.TcpPort());
    const auto sent = Clock::now();
    client.SendLogin();
    Bytes answer = client.ReadFrame(c.answered ? 2000ms : 400ms);
    EXPECT_EQ(TypeOf(answer), c.answered ? kKRTMsgDaemonRecord : 0);
    EXPECT_GE(Clock::now() - sent, c.earliest);
    EXPECT_EQ(client.SeesClose(c.closes ? 2000ms : 50ms), c.closes);
  }
}

// The login is checked against the service's model, the user's record
// deciphered.
TEST(FakeService, ChecksTheLogin) {
  FakeService service;
  service.Model()->AddUser(User("alice", "secret").Detach());
  ASSERT_TRUE(service.Start());
  const struct {
    bool anonymousAllowed;
    const char *name, *password;
    bool accepted;
  } cases[] = {
      {true, nullptr, nullptr, true},     {false, nullptr, nullptr, false},
      {false, "alice", "secret", true},   {true, "alice", "guess", false},
      {true, "bob", "secret", false},     {true, "Alice", "secret", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "anonymous");
    service.Model()->SetAnonymousLogin(c.anonymousAllowed);
    RawClient client(service.TcpPort());
    client.SendLogin(c.name ? User(c.name, c.password).get() : nullptr);
    EXPECT_EQ(TypeOf(client.ReadFrame(c.accepted ? 2000ms : 500ms)), c.accepted ? kKRTMsgDaemonRecord : 0);
    EXPECT_EQ(client.SeesClose(c.accepted ? 20ms : 2000ms), !c.accepted);
  }
}

// Requests are answered from the model; changes land in it and are echoed.
TEST(FakeService, ServesItsModel) {
  FakeService service;
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:00:00:00:00:10", kKRTParseMAC));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.0.0.10", kKRTParseIPv4));
  service.Model()->AddUnitGroup(new KRTUnitGroup(7, "tester", 1, mac.get(), ip.get()));
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);

  client.Send(FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups));
  auto group = RecordOf<KRTUnitGroup>(client.ReadFrame(), kKRTClassUnitGroup);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->GetId(), 7u);
  EXPECT_EQ(group->GetUnitCount(), 10u);

  client.Send(FakeService::MakeFrame(kKRTMsgRequestConfiguration));
  Bytes configuration = client.ReadFrame();
  EXPECT_EQ(TypeOf(configuration), kKRTMsgConfiguration);
  EXPECT_GE(configuration.size(), 12u + 180u);

  const Bytes start = FakeService::MakeFrame(kKRTMsgStartUnitGroup, {0, 0, 0, 7});
  client.Send(start);
  EXPECT_EQ(client.ReadFrame(), start);
  EXPECT_TRUE(service.Model()->GetUnitGroup(0)->IsRunning());

  client.Send(FakeService::MakeFrame(kKRTMsgRequestStatistics, {0, 0, 0, 7}));
  Bytes statistics = client.ReadFrame();
  EXPECT_EQ(TypeOf(statistics), kKRTMsgStatistics);
  EXPECT_TRUE(RecordOf<KRTDefClass>(statistics, kKRTClassStats, 4));

  service.Send(kKRTMsgLeapSecondApplied, service.Model()->GetUnitGroup(0));
  EXPECT_EQ(client.ReadFrame(), FakeService::MakeFrame(kKRTMsgLeapSecondApplied, {0, 0, 0, 7}));
}

// A service of many groups sends them over several passes, in the model's
// order, and what was asked after them comes after them.
TEST(FakeService, ManyGroupsGoInOrderAheadOfLaterAnswers) {
  constexpr uint32_t kGroups = 1000;
  FakeService service;
  for (uint32_t id = 1; id <= kGroups; ++id) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00100000u + id * 16, 0x0200));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
    service.Model()->AddUnitGroup(new KRTUnitGroup(id, "tester", 1, mac.get(), ip.get()));
  }
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
  client.Send(FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups));
  client.Send(FakeService::MakeFrame(kKRTMsgRequestConfiguration));
  std::vector<uint32_t> ids;
  Bytes frame;
  while (TypeOf(frame = client.ReadFrame()) == kKRTMsgUnitGroup) {
    auto group = RecordOf<KRTUnitGroup>(frame, kKRTClassUnitGroup);
    ASSERT_TRUE(group);
    ids.push_back(group->GetId());
  }
  EXPECT_EQ(TypeOf(frame), kKRTMsgConfiguration);
  ASSERT_EQ(ids.size(), kGroups);
  for (uint32_t i = 0; i < kGroups; ++i) EXPECT_EQ(ids[i], i + 1);
}

TEST(FakeService, GarbageSwitchSendsBytesThatFailTheHeaderCheck) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  service.SetGarbage(true);
  RawClient client(service.TcpPort());
  client.SendLogin();
  Bytes garbage = client.ReadSome(2000ms);
  ASSERT_GE(garbage.size(), kKRTFrameHeaderSize);
  uint16_t type;
  size_t length = garbage.size();
  EXPECT_EQ(CheckFrameHeader(garbage.data(), &type, &length), kKRTStatusBadFrameMagic);

  service.SetGarbage(false);
  service.SendGarbage(5);
  service.SendFrame(kKRTMsgLeapSecondApplied, {0, 0, 0, 9});
  Bytes bytes;
  while (bytes.size() < 5 + 16 && !client.closed) {
    Bytes more = client.ReadSome(2000ms);
    if (more.empty()) break;
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  Bytes expected(5, 0x5A);
  Bytes frame = FakeService::MakeFrame(kKRTMsgLeapSecondApplied, {0, 0, 0, 9});
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(bytes, expected);
}

TEST(FakeService, SplitsAndCoalescesItsWrites) {
  FakeService service;
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);

  const Bytes first = FakeService::MakeFrame(kKRTMsgStartUnitGroup, {0, 0, 0, 1});
  const Bytes second = FakeService::MakeFrame(kKRTMsgStopUnitGroup, {0, 0, 0, 1});
  service.SetWriteMode(FakeWriteMode::kByteByByte);
  client.reads = 0;
  service.SendFrame(kKRTMsgStartUnitGroup, {0, 0, 0, 1});
  EXPECT_EQ(client.ReadFrame(), first);
  EXPECT_GT(client.reads, 1);

  service.SetWriteMode(FakeWriteMode::kCoalesce);
  service.SendFrames({first, second});
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(client.ReadSome(2000ms), both);  // one write, one read
}

TEST(FakeService, StopsReadingUntilToldAndLosesNothing) {
  FakeServiceOptions options;
  options.receiveBufferBytes = 4096;
  options.reading = false;
  FakeService service(options);
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  EXPECT_FALSE(service.WaitForFrame(kKRTMsgLogin, 100ms));

  // Frames go out until the service's buffers are full and a send would block.
  const Bytes big = FakeService::MakeFrame(kKRTMsgUnitGroup, Bytes(60000, 7));
  size_t queued = 0, offset = 0;
  for (;;) {
    ssize_t sent = send(client.fd, big.data() + offset, big.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent <= 0) break;
    offset += size_t(sent);
    if (offset == big.size()) offset = 0, ++queued;
  }
  ASSERT_GT(queued, 0u);
  service.SetReading(true);
  if (offset) client.Send(Bytes(big.begin() + offset, big.end())), ++queued;
  auto last = service.WaitForFrame(kKRTMsgUnitGroup, 5000ms, queued);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->payload, Bytes(60000, 7));
  EXPECT_EQ(service.CountFrames(kKRTMsgUnitGroup), queued);
}

TEST(FakeService, SendsDaemonRecordsAndSaysGoodbye) {
  FakeServiceOptions options;
  options.tcpDaemonRecordIntervalMs = 20;
  FakeService service(options);
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
  service.SetTcpDaemonRecords(true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
  service.SetTcpDaemonRecords(false);
  service.SetSilent(true);
  while (!client.ReadSome(100ms).empty()) {
  }
  service.Disconnect();  // a test's own call is sent, silent or not
  auto type = TypeOf(client.ReadFrame());
  while (type == kKRTMsgDaemonRecord) type = TypeOf(client.ReadFrame());  // one still on its way on a loaded machine
  EXPECT_EQ(type, kKRTMsgDisconnect);
  EXPECT_TRUE(client.SeesClose());
  EXPECT_TRUE(service.WaitForOpenConnections(0, 2000ms));
}

// Groups `firstId` on, of ten units each at addresses of their own.
void AddGroups(FakeService& service, uint32_t firstId, uint32_t count, int32_t kind = kKRTKindNTP) {
  for (uint32_t id = firstId; id < firstId + count; ++id) {
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00100000u + id * 16, 0x0200));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id * 16));
    auto* group = new KRTUnitGroup(id, "tester", 1, mac.get(), ip.get());
    group->SetKind(kind);
    group->SetRunning(true);
    service.Model()->AddUnitGroup(group);
  }
}

// A group the service starts counts from that start, however long ago it
// was made: the statistics answered after it give the time since the start.
TEST(FakeService, AStartedGroupCountsFromItsStart) {
  const Bytes start = FakeService::MakeFrame(kKRTMsgStartUnitGroup, {0, 0, 0, 7});
  for (const bool relayed : {false, true}) {
    SCOPED_TRACE(relayed ? "another controller's start" : "the peer's start");
    FakeService service;
    AddGroups(service, 7, 1);
    KRTUnitGroup* group = service.Model()->GetUnitGroup(0);
    group->SetRunning(false);
    KRTTimeOfDay hourAgo;
    GetCurrentTimeOfDay(&hourAgo);
    hourAgo.seconds -= 3600;
    for (KRTStats* stats : group->GetAllStats()) stats->SetStartTime(hourAgo);
    ASSERT_TRUE(service.Start());
    RawClient client(service.TcpPort());
    client.SendLogin();
    ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);

    const auto sent = Clock::now();
    if (relayed)
      service.SetRelayedStartsAndStops(1);  // the first at once, the next (a stop) a second later
    else
      client.Send(start);
    EXPECT_EQ(client.ReadFrame(), start);
    service.SetRelayedStartsAndStops(0);
    std::this_thread::sleep_for(200ms);
    client.Send(FakeService::MakeFrame(kKRTMsgRequestStatistics, {0, 0, 0, 7}));
    auto stats = RecordOf<KRTStats>(client.ReadFrame(), kKRTClassStats, 4);
    ASSERT_TRUE(stats);
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
    // Read from the wall clock: a few milliseconds either way.
    EXPECT_GE(stats->GetElapsed(), 190000u);
    EXPECT_LE(stats->GetElapsed(), uint64_t(since.count()) + 10000u);
  }
}

std::chrono::milliseconds MillisecondsSince(Clock::time_point then) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then);
}

// A loaded service answers each frame, the login's too, no sooner than the
// least after it read it and no later than the most (and a margin for a
// loaded machine); its periodic records begin after the login's answer.
TEST(FakeService, AnswerDelayHoldsEachAnswerWithinItsSpan) {
  constexpr auto kLeast = 100ms, kMost = 200ms, kMargin = 100ms;
  FakeServiceOptions options;
  options.tcpDaemonRecords = true;
  options.tcpDaemonRecordIntervalMs = 20;
  FakeService service(options);
  AddGroups(service, 9, 1);
  service.SetAnswerDelay(kLeast, kMost);
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  auto sent = Clock::now();
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
  EXPECT_GE(MillisecondsSince(sent), kLeast) << "the login's answer";

  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    sent = Clock::now();
    client.Send(FakeService::MakeFrame(kKRTMsgRequestStatistics, {0, 0, 0, 9}));
    Bytes frame;
    while (TypeOf(frame = client.ReadFrame()) == kKRTMsgDaemonRecord) {
    }
    const auto waited = MillisecondsSince(sent);
    EXPECT_EQ(TypeOf(frame), kKRTMsgStatistics);
    EXPECT_GE(waited, kLeast);
    EXPECT_LE(waited, kMost + kMargin);
  }
}

// However the delays fall, the answers leave in the order of the frames they
// answer, the groups streamed for a request for all of them included; what
// the service passes on to its other peer is not held back.
TEST(FakeService, AnswerDelayKeepsTheOrderAndHoldsNoRelay) {
  constexpr auto kLeast = 200ms, kMost = 400ms;
  FakeService service;
  AddGroups(service, 1, 3);
  service.SetAnswerDelay(kLeast, kMost);
  ASSERT_TRUE(service.Start());
  RawClient asker(service.TcpPort()), other(service.TcpPort());
  for (RawClient* client : {&asker, &other}) {
    client->SendLogin();
    ASSERT_EQ(TypeOf(client->ReadFrame()), kKRTMsgDaemonRecord);
  }
  // Each frame, and the answers it gets: the type and group of each.
  using Answer = std::pair<uint16_t, uint8_t>;
  const std::vector<Answer> kAllGroups = {{kKRTMsgUnitGroup, 1}, {kKRTMsgUnitGroup, 2}, {kKRTMsgUnitGroup, 3}};
  const struct {
    uint16_t type;
    uint8_t group;
    std::vector<Answer> answers;
  } frames[] = {
      {kKRTMsgRequestStatistics, 1, {{kKRTMsgStatistics, 1}}},
      {kKRTMsgStopUnitGroup, 1, {{kKRTMsgStopUnitGroup, 1}}},
      {kKRTMsgRequestStatistics, 2, {{kKRTMsgStatistics, 2}}},
      {kKRTMsgRequestAllUnitGroups, 0, kAllGroups},
      {kKRTMsgRequestConfiguration, 0, {{kKRTMsgConfiguration, 0}}},
      {kKRTMsgStartUnitGroup, 1, {{kKRTMsgStartUnitGroup, 1}}},
      {kKRTMsgRequestStatistics, 3, {{kKRTMsgStatistics, 3}}},
      {kKRTMsgStopUnitGroup, 2, {{kKRTMsgStopUnitGroup, 2}}},
      {kKRTMsgRequestAllUnitGroups, 0, kAllGroups},
      {kKRTMsgRequestStatistics, 1, {{kKRTMsgStatistics, 1}}},
      {kKRTMsgStartUnitGroup, 2, {{kKRTMsgStartUnitGroup, 2}}},
  };
  Bytes burst;
  std::vector<Answer> expected;
  for (int round = 0; round < 2; ++round) {
    for (const auto& f : frames) {
      const Bytes frame = f.group ? FakeService::MakeFrame(f.type, {0, 0, 0, f.group}) : FakeService::MakeFrame(f.type);
      burst.insert(burst.end(), frame.begin(), frame.end());
      expected.insert(expected.end(), f.answers.begin(), f.answers.end());
    }
  }
  const auto sent = Clock::now();
  asker.Send(burst);
  EXPECT_EQ(TypeOf(other.ReadFrame()), kKRTMsgStopUnitGroup);
  EXPECT_LT(MillisecondsSince(sent), kLeast) << "a relay waited";

  std::vector<Answer> answers;
  while (answers.size() < expected.size()) {
    const Bytes frame = asker.ReadFrame();
    ASSERT_FALSE(frame.empty()) << "after " << answers.size() << " answers";
    if (answers.empty()) {
      EXPECT_GE(MillisecondsSince(sent), kLeast);
    }
    const uint16_t type = TypeOf(frame);
    if (type == kKRTMsgUnitGroup) {
      auto group = RecordOf<KRTUnitGroup>(frame, kKRTClassUnitGroup);
      ASSERT_TRUE(group);
      answers.emplace_back(type, uint8_t(group->GetId()));
    } else {
      answers.emplace_back(type, type == kKRTMsgConfiguration ? 0 : frame[15]);
    }
  }
  EXPECT_EQ(answers, expected);
}

// A slow reader handles what one read brought at its pace and in order, a
// frame that costs nothing waiting behind the slow ones, while its passes
// go on: its periodic records leave between the echoes.
TEST(FakeService, SlowReaderWorksThroughWhatItReadAndStaysAlive) {
  constexpr int kStops = 20;
  constexpr auto kPerStop = 50ms;
  FakeServiceOptions options;
  options.tcpDaemonRecords = true;
  options.tcpDaemonRecordIntervalMs = 20;
  FakeService service(options);
  AddGroups(service, 1, kStops);
  service.SetSlowReading(kPerStop, {kKRTMsgStopUnitGroup});
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);

  Bytes burst;
  for (uint8_t id = 1; id <= kStops; ++id) {
    const Bytes stop = FakeService::MakeFrame(kKRTMsgStopUnitGroup, {0, 0, 0, id});
    burst.insert(burst.end(), stop.begin(), stop.end());
  }
  const Bytes ask = FakeService::MakeFrame(kKRTMsgRequestConfiguration);
  burst.insert(burst.end(), ask.begin(), ask.end());
  const auto sent = Clock::now();
  client.Send(burst);
  std::vector<uint16_t> types;
  while (types.empty() || types.back() != kKRTMsgConfiguration) {
    const Bytes frame = client.ReadFrame(10s);
    ASSERT_FALSE(frame.empty()) << "after " << types.size() << " frames";
    types.push_back(TypeOf(frame));
  }
  EXPECT_GE(Clock::now() - sent, kStops * kPerStop);
  std::vector<size_t> echoes;
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i] == kKRTMsgStopUnitGroup) echoes.push_back(i);
  ASSERT_EQ(echoes.size(), size_t(kStops));
  EXPECT_GT(std::count(types.begin() + echoes.front(), types.begin() + echoes.back(), kKRTMsgDaemonRecord), 0);
  EXPECT_EQ(service.CountFrames(kKRTMsgStopUnitGroup), size_t(kStops));
  for (uint32_t i = 0; i < kStops; ++i) EXPECT_FALSE(service.Model()->GetUnitGroup(i)->IsRunning()) << i;
}

// The unit flood names every unit of the model in turn, with the request
// its case asks, and round again; a peer that stops reading holds it back.
TEST(FakeService, UnitDetailsFloodAsksAboutEveryUnitInTurn) {
  const struct {
    FakeUnitFlood flood;
    uint16_t ntpUnits, ptpUnits;  // the request for a unit of each kind
  } cases[] = {
      {FakeUnitFlood::kNTP, kKRTMsgRequestNTPUnitDetails, kKRTMsgRequestNTPUnitDetails},
      {FakeUnitFlood::kPTP, kKRTMsgRequestPTPUnitDetails, kKRTMsgRequestPTPUnitDetails},
      {FakeUnitFlood::kMixed, kKRTMsgRequestNTPUnitDetails, kKRTMsgRequestPTPUnitDetails},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.flood));
    FakeService service;
    AddGroups(service, 1, 2);
    AddGroups(service, 3, 1, kKRTKindPTP);
    ASSERT_TRUE(service.Start());
    RawClient client(service.TcpPort());
    client.SendLogin();
    ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
    service.SetUnitDetailsFlood(c.flood);
    for (int round = 0; round < 2; ++round) {
      for (uint32_t g = 0; g < 3; ++g) {
        const KRTUnitGroup* group = service.Model()->GetUnitGroup(g);
        for (uint32_t u = 0; u < group->GetUnitCount(); ++u) {
          const Bytes frame = client.ReadFrame();
          ASSERT_EQ(TypeOf(frame), group->GetKind() == kKRTKindPTP ? c.ptpUnits : c.ntpUnits);
          auto named = RecordOf<KRTNetAddr>(frame, kKRTClassNetAddr);
          ASSERT_TRUE(named);
          EXPECT_TRUE(named->Equals(group->GetUnit(u)->GetMacAddress())) << g << "." << u;
        }
      }
    }
    // Unread, the requests stop once the sockets are full.
    size_t sent = service.FloodRequestsSent();
    bool held = false;
    for (const auto end = Clock::now() + 10s; !held && Clock::now() < end;) {
      std::this_thread::sleep_for(200ms);
      held = service.FloodRequestsSent() == sent;
      sent = service.FloodRequestsSent();
    }
    EXPECT_TRUE(held);
  }
}

// A service that ignores the goodbye keeps the connection and goes on
// answering and sending its records; switched back, a goodbye closes it.
TEST(FakeService, KeepsTalkingAfterTheGoodbyeWhenToldTo) {
  FakeServiceOptions options;
  options.tcpDaemonRecords = true;
  options.tcpDaemonRecordIntervalMs = 20;
  FakeService service(options);
  service.SetKeepAfterGoodbye(true);
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);

  client.Send(FakeService::MakeFrame(kKRTMsgDisconnect));
  client.Send(FakeService::MakeFrame(kKRTMsgRequestConfiguration));
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgDisconnect, 2000ms));
  std::vector<uint16_t> types;
  while (types.size() < 6 && !client.closed) types.push_back(TypeOf(client.ReadFrame()));
  EXPECT_EQ(std::count(types.begin(), types.end(), kKRTMsgConfiguration), 1);
  EXPECT_GE(std::count(types.begin(), types.end(), kKRTMsgDaemonRecord), 4);
  EXPECT_FALSE(client.closed);

  service.SetKeepAfterGoodbye(false);
  client.Send(FakeService::MakeFrame(kKRTMsgDisconnect));
  EXPECT_TRUE(client.SeesClose());
  EXPECT_TRUE(service.WaitForOpenConnections(0, 2000ms));
}

// While it answers nothing, what it reads is recorded and changes its
// model, and what it passes on still goes to its other peers; once the
// outage is over it answers again, and nothing of what it read meanwhile.
TEST(FakeService, AnswersNothingItReadsForAWhile) {
  constexpr auto kOutage = 1500ms;
  FakeService service;
  AddGroups(service, 7, 1);  // running
  ASSERT_TRUE(service.Start());
  RawClient asker(service.TcpPort()), other(service.TcpPort());
  for (RawClient* client : {&asker, &other}) {
    client->SendLogin();
    ASSERT_EQ(TypeOf(client->ReadFrame()), kKRTMsgDaemonRecord);
  }

  const auto outageEnds = Clock::now() + kOutage;
  service.AnswerNothingFor(kOutage);
  const Bytes stop = FakeService::MakeFrame(kKRTMsgStopUnitGroup, {0, 0, 0, 7});
  Bytes burst;
  for (const Bytes& frame :
       {FakeService::MakeFrame(kKRTMsgRequestStatistics, {0, 0, 0, 7}),
        FakeService::MakeFrame(kKRTMsgRequestConfiguration), FakeService::MakeFrame(kKRTMsgRequestAllUnitGroups), stop})
    burst.insert(burst.end(), frame.begin(), frame.end());
  asker.Send(burst);
  EXPECT_EQ(other.ReadFrame(), stop);
  ASSERT_TRUE(service.WaitForFrame(kKRTMsgStopUnitGroup, 1000ms));
  ASSERT_LT(Clock::now(), outageEnds) << "read after the outage: the case says nothing";
  EXPECT_EQ(service.CountFrames(kKRTMsgRequestAllUnitGroups), 1u);
  EXPECT_FALSE(service.Model()->GetUnitGroup(0)->IsRunning());

  std::this_thread::sleep_until(outageEnds);
  asker.Send(FakeService::MakeFrame(kKRTMsgRequestConfiguration));
  EXPECT_EQ(TypeOf(asker.ReadFrame()), kKRTMsgConfiguration) << "the first thing it answers";
}

// The mixed flood asks, every 50 ms, for all groups, then about groups and
// units in turn (each unit with its group's kind, port-state counts of the
// PTP groups), then for the configuration; the next round goes on where the
// last left off. Off, it stops.
TEST(FakeService, MixedFloodAsksAboutWhatItHoldsInTurn) {
  FakeService service;
  AddGroups(service, 1, 1);
  AddGroups(service, 2, 2, kKRTKindPTP);
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
  const KRTUnitGroup* groups[3];
  for (uint32_t g = 0; g < 3; ++g) groups[g] = service.Model()->GetUnitGroup(g);
  const size_t unitsEach = groups[0]->GetUnitCount();

  const Clock::time_point floodOn = Clock::now();
  service.SetMixedRequestFlood(true);
  Clock::time_point roundBegan[3];
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const Bytes all = client.ReadFrame();
    roundBegan[round] = Clock::now();
    EXPECT_EQ(TypeOf(all), kKRTMsgRequestAllUnitGroups);
    // 100 of each round before: each round's statistics begin one group
    // on, its units ten on (the next group's first).
    const size_t asked = size_t(round) * 100;
    for (size_t i = 0; i < 100; ++i) {
      const Bytes frame = client.ReadFrame();
      ASSERT_EQ(TypeOf(frame), kKRTMsgRequestStatistics);
      EXPECT_EQ(frame[15], (asked + i) % 3 + 1) << i;
    }
    for (size_t i = 0; i < 100; ++i) {
      const size_t g = (asked + i) / unitsEach % 3, u = (asked + i) % unitsEach;
      const Bytes frame = client.ReadFrame();
      ASSERT_EQ(TypeOf(frame), g == 0 ? kKRTMsgRequestNTPUnitDetails : kKRTMsgRequestPTPUnitDetails) << i;
      auto named = RecordOf<KRTNetAddr>(frame, kKRTClassNetAddr);
      ASSERT_TRUE(named);
      EXPECT_TRUE(named->Equals(groups[g]->GetUnit(u)->GetMacAddress())) << g << "." << u;
    }
    for (size_t i = 0; i < 50; ++i) {
      const Bytes frame = client.ReadFrame();
      ASSERT_EQ(TypeOf(frame), kKRTMsgRequestPortStateCounts);
      EXPECT_EQ(frame[15], i % 2 + 2) << i;
    }
    EXPECT_EQ(TypeOf(client.ReadFrame()), kKRTMsgRequestConfiguration);
  }
  // The third round goes two rounds' time after the first, which goes at
  // once: however late a slow reader reads them, not sooner.
  EXPECT_GE(roundBegan[2] - floodOn, 90ms);

  service.SetMixedRequestFlood(false);
  const size_t sent = service.FloodRequestsSent();
  EXPECT_EQ(sent % 252, 0u) << "whole rounds";
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(service.FloodRequestsSent(), sent);
}

// A service of a small receive buffer (the system doubles the bytes asked
// for) that sends its records every 20 ms.
FakeServiceOptions TalkingServiceOptions(int receiveBuffer) {
  FakeServiceOptions options;
  options.receiveBufferBytes = receiveBuffer;
  options.tcpDaemonRecords = true;
  options.tcpDaemonRecordIntervalMs = 20;
  return options;
}

// Logs `client` in, its send buffer made to hold `sendBuffer` bytes first.
void LogInWithSendBuffer(RawClient& client, int sendBuffer) {
  setsockopt(client.fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
  client.SendLogin();
  ASSERT_EQ(TypeOf(client.ReadFrame()), kKRTMsgDaemonRecord);
}

// A statistics request for group 9, and `count` of them end to end.
const Bytes kRequestOfNine = FakeService::MakeFrame(kKRTMsgRequestStatistics, {0, 0, 0, 9});
Bytes RequestsOfNine(size_t count) {
  Bytes burst;
  for (size_t i = 0; i < count; ++i) burst.insert(burst.end(), kRequestOfNine.begin(), kRequestOfNine.end());
  return burst;
}

// A small receive buffer is what a service's system holds of what its
// program does not read: once it is full its system takes nothing more,
// however long the peer waits, while the service talks on; what it holds is
// read once reading resumes.
TEST(FakeService, SmallReceiveBufferTakesNothingMoreOnceFull) {
  constexpr size_t kRequests = 65536;  // 1 MiB
  // 16 KiB, as tcp_rmem "4096 16384 32768" gives.
  FakeService service(TalkingServiceOptions(8192));
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  LogInWithSendBuffer(client, 4 << 20);

  service.SetReading(false);
  const Bytes burst = RequestsOfNine(kRequests);
  const ssize_t sent = send(client.fd, burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ASSERT_GT(sent, ssize_t(64 * 1024));
  auto taken = [&] {
    int unacknowledged = 0;
    EXPECT_EQ(ioctl(client.fd, SIOCOUTQ, &unacknowledged), 0);
    return size_t(sent) - size_t(unacknowledged);
  };
  int records = 0;
  auto listen = [&](std::chrono::milliseconds span) {
    for (const auto end = Clock::now() + span; Clock::now() < end;)
      records += TypeOf(client.ReadFrame(50ms)) == kKRTMsgDaemonRecord;
  };
  listen(300ms);
  const size_t full = taken();
  listen(700ms);
  EXPECT_EQ(taken(), full) << "its system took more while its program read nothing";
  EXPECT_LE(full, 32u * 1024);
  EXPECT_GE(records, 20);
  EXPECT_EQ(service.CountFrames(kKRTMsgRequestStatistics), 0u);

  // A window this small on loopback, whose segments are far larger, opens
  // again slowly: what the system held is all this waits for.
  service.SetReading(true);
  EXPECT_TRUE(service.WaitForFrame(kKRTMsgRequestStatistics, 5000ms, full / kRequestOfNine.size()));
}

// The CPU time of this process so far, every thread's.
std::chrono::microseconds ProcessCpuTime() {
  rusage used{};
  getrusage(RUSAGE_SELF, &used);
  const auto seconds = std::chrono::seconds(used.ru_utime.tv_sec + used.ru_stime.tv_sec);
  return seconds + std::chrono::microseconds(used.ru_utime.tv_usec + used.ru_stime.tv_usec);
}

// A reader of a few bytes a second takes only its share from the socket:
// the rest stays with its system, which takes no more than its small buffer
// holds, so the peer's bytes stay unacknowledged. Its thread waits for the
// next byte's time instead of spinning on what waits, and its records leave
// on time meanwhile. Lifted, the limit lets everything through.
TEST(FakeService, SocketReadRateLeavesTheRestInTheSystem) {
  constexpr size_t kRequests = 8192;   // 128 KiB
  constexpr uint64_t kRate = 16 * 10;  // ten requests a second
  FakeService service(TalkingServiceOptions(4096));
  ASSERT_TRUE(service.Start());
  RawClient client(service.TcpPort());
  LogInWithSendBuffer(client, 1 << 20);

  service.SetSocketReadRate(kRate);
  const Bytes burst = RequestsOfNine(kRequests);
  const auto sent = Clock::now();
  const auto cpuBefore = ProcessCpuTime();
  ASSERT_EQ(send(client.fd, burst.data(), burst.size(), MSG_NOSIGNAL | MSG_DONTWAIT), ssize_t(burst.size()));
  int records = 0;
  while (Clock::now() < sent + 400ms) records += TypeOf(client.ReadFrame(50ms)) == kKRTMsgDaemonRecord;
  EXPECT_GE(records, 8);
  const auto elapsed = Clock::now() - sent;
  const auto cpu = ProcessCpuTime() - cpuBefore;
  EXPECT_LT(cpu, elapsed / 2) << "CPU " << cpu.count() << " µs in "
                              << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() << " µs";
  int unacknowledged = 0;
  ASSERT_EQ(ioctl(client.fd, SIOCOUTQ, &unacknowledged), 0);
  EXPECT_LT(burst.size() - size_t(unacknowledged), 32u * 1024) << "taken by the service's system";
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const size_t handled = service.CountFrames(kKRTMsgRequestStatistics);
  EXPECT_GE(handled, 1u);
  EXPECT_LE(handled, size_t(seconds * 10) + 2) << "in " << seconds << " s";

  service.SetSocketReadRate(0);
  EXPECT_TRUE(service.WaitForFrame(kKRTMsgRequestStatistics, 5000ms, kRequests));
}

// Another controller's starts and stops come to every logged-in peer, each
// the group's other state, and change the model as they would.
TEST(FakeService, RelaysAnotherControllersStartsAndStops) {
  FakeService service;
  AddGroups(service, 1, 2);  // running
  service.Model()->GetUnitGroup(1)->SetRunning(false);
  ASSERT_TRUE(service.Start());
  RawClient first(service.TcpPort()), second(service.TcpPort());
  for (RawClient* client : {&first, &second}) {
    client->SendLogin();
    ASSERT_EQ(TypeOf(client->ReadFrame()), kKRTMsgDaemonRecord);
  }
  const auto began = Clock::now();
  service.SetRelayedStartsAndStops(20);
  std::vector<Bytes> relayed;
  for (int i = 0; i < 4; ++i) relayed.push_back(first.ReadFrame());
  EXPECT_GE(Clock::now() - began, 3 * 40ms);  // 50 ms apart, less a pass that came early
  const Bytes expected[] = {
      FakeService::MakeFrame(kKRTMsgStopUnitGroup, {0, 0, 0, 1}),
      FakeService::MakeFrame(kKRTMsgStartUnitGroup, {0, 0, 0, 2}),
      FakeService::MakeFrame(kKRTMsgStartUnitGroup, {0, 0, 0, 1}),
      FakeService::MakeFrame(kKRTMsgStopUnitGroup, {0, 0, 0, 2}),
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(relayed[i], expected[i]) << i;
    EXPECT_EQ(second.ReadFrame(), expected[i]) << i;
  }

  service.SetRelayedStartsAndStops(0);
  // Each group is as it began after those four; the model stands as the last
  // relay of each group left it, whatever came after them.
  bool running[2] = {true, false};
  for (Bytes frame; !(frame = first.ReadFrame(200ms)).empty();)
    running[frame[15] - 1] = TypeOf(frame) == kKRTMsgStartUnitGroup;
  EXPECT_EQ(service.Model()->GetUnitGroup(0)->IsRunning(), running[0]);
  EXPECT_EQ(service.Model()->GetUnitGroup(1)->IsRunning(), running[1]);
}

// Announcements come from the bound address, periodically and on demand.
TEST(FakeService, Announces) {
  int listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in local = Loopback("127.0.0.1", 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  socklen_t length = sizeof local;
  getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);

  FakeServiceOptions options;
  options.bindAddress = "127.0.0.2";
  options.announcePort = ntohs(local.sin_port);
  options.announceIntervalMs = 20;
  FakeService service(options);
  ASSERT_TRUE(service.Start());
  for (int i = 0; i < 2; ++i) {
    pollfd entry{listener, POLLIN, 0};
    ASSERT_EQ(poll(&entry, 1, 2000), 1);
    uint8_t datagram[4096];
    sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    ssize_t count = recvfrom(listener, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    ASSERT_GE(count, 12);
    EXPECT_EQ(TypeOf(Bytes(datagram, datagram + count)), kKRTMsgDaemonRecord);
    EXPECT_EQ(sender.sin_addr.s_addr, htonl(0x7F000002));
  }
  service.SetAnnouncePort(0);
  EXPECT_FALSE(service.Announce());
  close(listener);
}

}  // namespace
}  // namespace fakesvc_net_test
