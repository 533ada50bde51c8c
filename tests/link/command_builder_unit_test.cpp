/*
 * Checks the frames BuildCommandFrame and BuildLoginFrame write for each command type, byte for
 * byte, against frames put together by hand with the golden helpers. Build cuts its buffer to the
 * returned length, so a command that builds nothing gives an empty vector. Model objects are made
 * directly or decoded from golden records by DecodeGolden. Besides the bytes, the tests cover the
 * cases that build nothing: a wrong or missing payload class, a frame too long for its 16-bit
 * length, and a type beyond 16 bits. They also cover what a build changes in the model: the
 * settings-changed flag, the leap second state, and the statistics it leaves alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "link/CommandBuilder.h"
#include "link/ConfigurationRoom.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastSlave.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/TimeOfDay.h"
#include "support/GoldenFrames.h"
#include "support/ManualClock.h"

namespace command_builder_unit_test {
namespace {

using golden::Frame;
using golden::U32;

// The frame built for a command, cut to its length (empty when it builds to 0).
std::vector<uint8_t> Build(int32_t type, KRTDefClass* payload) {
  // The 0xEE fill means any byte inside the returned length that the builder did not write shows
  // up as 0xEE instead of a zero the golden frames might contain.
  std::vector<uint8_t> buffer(kKRTFrameBufferSize, 0xEE);
  uint32_t length = BuildCommandFrame(buffer.data(), type, payload);
  buffer.resize(length);
  return buffer;
}

KRTRef<KRTNetAddr> Mac(uint8_t last) {
  // The address is 02:00:00:00:00 followed by last.
  const uint8_t raw[6] = {0x02, 0, 0, 0, 0, last};
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(raw, kKRTAddrMAC));
}

// An NTP group of ten units from 02:00:00:00:00:10 and 10.1.0.1.
KRTRef<KRTUnitGroup> NewGroup(uint32_t id) {
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(0x0A010001)));
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "tester", 2, Mac(0x10).get(), ip.get()));
}

template <typename T>
KRTRef<T> DecodeGolden(const Bytes& record, int32_t classId) {
  std::vector<uint8_t> bytes = record.Vector();
  // remaining counts down as bytes are read and position counts up.
  uint32_t remaining = uint32_t(bytes.size()), position = 0;
  KRTRef<T> object = DeserializeAs<T>(bytes.data(), remaining, position, classId);
  // A non-null object with 0 remaining means the record was read exactly to its end.
  EXPECT_TRUE(object && remaining == 0);
  return object;
}

// The record of a unit's default NTP server data (port 123, 0.0.0.0).
Bytes DefaultNTPServer() {
  return golden::Header(11)({0x00, 0x04, 0x10, 0x00}).Zeros(12)({0x00, 0x7B}).Zeros(33)(golden::IPv4(0, 0, 0, 0));
}

// The record of a unit's PTP master at its reset values.
Bytes ResetPTPMaster() {
  return golden::Header(13)
      .Zeros(8)({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00})
      .Zeros(8)({0x00, 0xF9, 0xF9, 0xF9})
      .Zeros(4 + 24 + 32)(golden::IPv4(0, 0, 0, 0));
}

TEST(CommandBuilder, FramesWithoutPayload) {
  auto group = NewGroup(5);
  // The login as a queued command, and a type nobody defines, get a bare header too.
  for (uint16_t type : {0x7FA5, 0x7FA6, 0x7FA7, 0x7FB4, 0x1234, 0x7FBA}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(Build(type, nullptr), Frame(type).Vector());
    EXPECT_EQ(Build(type, group.get()), Frame(type).Vector());
  }
  // Worked bytes: FF FF, then "KRT2", then FF FF, then the length 0x000C = 12, the header alone,
  // then the type 0x7FA6.
  EXPECT_EQ(Build(0x7FA6, nullptr), (std::vector<uint8_t>{0xFF, 0xFF, 0x4B, 0x52, 0x54, 0x32, 0xFF, 0xFF, 0x00, 0x0C,
                                                           0x7F, 0xA6}));
}

TEST(CommandBuilder, NoneIsNeverBuilt) {
  auto group = NewGroup(5);
  // 0x7FA4 builds nothing, with or without payload.
  EXPECT_TRUE(Build(0x7FA4, nullptr).empty());
  EXPECT_TRUE(Build(0x7FA4, group.get()).empty());
  // Nor is a type that the 16-bit field would turn into another one.
  EXPECT_TRUE(Build(0x17FA9, group.get()).empty());
  EXPECT_TRUE(Build(-1, nullptr).empty());
}

TEST(CommandBuilder, GroupIdFrames) {
  auto group = NewGroup(5);
  for (uint16_t type : {0x7FA9, 0x7FAB, 0x7FAE, 0x7FB6, 0x7FB7, 0x7FB8, 0x7FB9}) {
    SCOPED_TRACE(type);
    // The payload is just the group id 5 as a U32.
    EXPECT_EQ(Build(type, group.get()), Frame(type, U32(5)).Vector());
  }
}

TEST(CommandBuilder, PayloadMissingOrOfAnotherClassBuildsNothing) {
  auto group = NewGroup(5);
  // Share takes a reference of the test's own to a unit the group holds.
  KRTRef<KRTUnit> unit = KRTRef<KRTUnit>::Share(group->GetUnit(0));
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  const struct {
    uint16_t type;
    KRTDefClass* wrong;
  } cases[] = {
      {0x7FA8, unit.get()},  {0x7FA9, unit.get()},  {0x7FAA, daemon.get()}, {0x7FAB, unit.get()},
      {0x7FAC, group.get()}, {0x7FAD, group.get()}, {0x7FAE, unit.get()},   {0x7FAF, unit.get()},
      {0x7FB0, group.get()}, {0x7FB1, group.get()}, {0x7FB2, group.get()},  {0x7FB3, group.get()},
      {0x7FB5, group.get()}, {0x7FB6, unit.get()},  {0x7FB7, daemon.get()}, {0x7FB8, unit.get()},
      {0x7FB9, unit.get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A missing payload and one of the wrong class both give an empty frame.
    EXPECT_TRUE(Build(c.type, nullptr).empty());
    EXPECT_TRUE(Build(c.type, c.wrong).empty());
  }
}

TEST(CommandBuilder, UnitAddressRequests) {
  auto group = NewGroup(5);
  for (uint16_t type : {0x7FAC, 0x7FB0}) {
    SCOPED_TRACE(type);
    // Units count up from MAC 0x10, so unit 2 has last byte 0x12.
    EXPECT_EQ(Build(type, group->GetUnit(2)), Frame(type, golden::Mac(0x12)).Vector());
  }
}

TEST(CommandBuilder, NTPUnitDetails) {
  auto group = NewGroup(5);
  KRTUnit* unit = group->GetUnit(0);
  EXPECT_EQ(Build(0x7FAD, unit), Frame(0x7FAD, golden::Mac(0x10)({0, 0, 0, 0})(DefaultNTPServer())).Vector());
  // The detail flag is the first of the four bytes after the MAC record.
  unit->SetNtpDetailFlag(1);
  EXPECT_EQ(Build(0x7FAD, unit), Frame(0x7FAD, golden::Mac(0x10)({1, 0, 0, 0})(DefaultNTPServer())).Vector());
}

TEST(CommandBuilder, PortStateCounts) {
  auto group = NewGroup(7);
  // The last count, 0xFFFFFFFF, checks that the full 32-bit range is carried.
  const uint32_t counts[kKRTPortStateCount] = {1, 2, 3, 4, 5, 6, 7, 8, 0xFFFFFFFF};
  group->SetPortStateCounts(counts);
  Bytes payload = U32(7);
  // The payload is the group id followed by each count in order.
  for (uint32_t count : counts) payload(U32(count));
  EXPECT_EQ(Build(0x7FAF, group.get()), Frame(0x7FAF, payload).Vector());
}

TEST(CommandBuilder, PTPUnitDetails) {
  auto group = NewGroup(5);
  KRTUnit* unit = group->GetUnit(1);
  // State 8, time 12.345 and value 0x01020304 become the first four fields of the block at 645.
  unit->SetPortState(8);
  unit->SetPortStateTime(12.345);
  unit->SetPortStateValue(0x01020304);
  unit->AddControlledMaster(DecodeGolden<KRTPTPUnicastControlledMaster>(golden::PTPControlledMaster(), 14).Detach());
  // A slave whose grants have run out: its record reads back the same.
  Bytes slave = golden::Header(12)({0xFF, 0xFE, 0x00, 0x00}).Zeros(24 + 32)(golden::IPv4(10, 0, 0, 9));
  // The same slave is added twice, and both copies appear in the frame.
  unit->AddUnicastSlave(DecodeGolden<KRTPTPUnicastSlave>(slave, 12).Detach());
  unit->AddUnicastSlave(DecodeGolden<KRTPTPUnicastSlave>(slave, 12).Detach());

  // The block is the state byte padded to 4, then seconds 12, milliseconds 345, the value, then 1
  // controlled master and 2 slaves, then 16 zeros, 40 bytes in all.
  Bytes block = Bytes{0x08, 0, 0, 0}(U32(12))(U32(345))(U32(0x01020304))(U32(1))(U32(2)).Zeros(16);
  // The order is MAC record, block, the master at reset values, then the controlled masters and
  // slaves in the order they were added.
  Bytes payload = golden::Mac(0x11)(block)(ResetPTPMaster())(golden::PTPControlledMaster())(slave)(slave);
  EXPECT_EQ(Build(0x7FB1, unit), Frame(0x7FB1, payload).Vector());
}

TEST(CommandBuilder, PortStateTimeFields) {
  auto group = NewGroup(5);
  KRTUnit* unit = group->GetUnit(0);
  const struct {
    double time;
    uint32_t seconds, milliseconds;
  } cases[] = {
      {0, 0, 0},           {0.001, 0, 1},          {2.999, 2, 999},       {7 + 999 / 1000.0, 7, 999},
      {-5, 0, 0},          {1e12, 4294967295, 999}, {0.0004, 0, 0},        {86400.5, 86400, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    unit->SetPortStateTime(c.time);
    std::vector<uint8_t> frame = Build(0x7FB1, unit);
    // The 12-byte header and the 40-byte MAC record put the block at 52; after its 4-byte state,
    // seconds are at 56 and milliseconds at 60.
    ASSERT_GT(frame.size(), 12u + 40 + 40);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 56, frame.begin() + 64), (U32(c.seconds)(U32(c.milliseconds))).Vector());
  }
}

TEST(CommandBuilder, FrameLargerThanTheLengthFieldIsNotBuilt) {
  auto group = NewGroup(5);
  KRTUnit* unit = group->GetUnit(0);
  auto addMasters = [&](int count) {
    unit->ClearControlledMasters();
    for (int i = 0; i < count; ++i)
      unit->AddControlledMaster(
          DecodeGolden<KRTPTPUnicastControlledMaster>(golden::PTPControlledMaster(), 14).Detach());
  };
  // 124 bytes per controlled master behind 228 bytes of frame.
  addMasters(526);
  // 228 + 526 * 124 = 65452, which still fits the 16-bit length of at most 65535.
  EXPECT_EQ(Build(0x7FB1, unit).size(), 12u + 40 + 40 + 136 + 526 * 124);
  addMasters(527);
  // 527 masters give 228 + 65348 = 65576, more than 65535, so nothing is built.
  EXPECT_TRUE(Build(0x7FB1, unit).empty());
}

TEST(CommandBuilder, StatisticsCarryTheGroupClock) {
  // The manual clock stands at 1700000000250000 microseconds, which the stats carry as 1700000000
  // s and 250000 µs.
  KRTClockTestAccess::UseManual(1700000000250000);
  auto group = NewGroup(9);
  std::vector<uint8_t> frame = Build(0x7FAA, group.get());
  // The system clock is back before any expectation runs, so a failure cannot leave the manual
  // clock in place for other tests.
  KRTClockTestAccess::UseSystem();
  // Not running, no date simulation: elapsed stays 0, the sample time is now.
  Bytes stats = golden::Header(10).Zeros(8)(U32(1700000000))(U32(250000)).Zeros(156);
  // The payload is the group id, then its three statistics records, all stamped the same way.
  EXPECT_EQ(frame, Frame(0x7FAA, U32(9)(stats)(stats)(stats)).Vector());
}

// The answer is stamped, the model is not: the group's sets stay as the
// service reported them, for the windows that show them.
TEST(CommandBuilder, StatisticsAnswerLeavesTheGroupsSetsAsTheyWere) {
  auto group = NewGroup(9);
  group->SetRunning(true);
  std::vector<std::pair<uint64_t, uint64_t>> before;  // elapsed, sample time
  for (KRTStats* stats : group->GetAllStats()) {
    stats->SetElapsed(6800000);
    stats->SetSampleTime(1600000000000005);
    // before holds each set's values as the service left them.
    before.emplace_back(stats->GetElapsed(), stats->GetSampleTime());
  }
  KRTClockTestAccess::UseManual(1700000000250000);
  std::vector<uint8_t> frame = Build(0x7FAA, group.get());
  KRTClockTestAccess::UseSystem();
  ASSERT_FALSE(frame.empty());
  for (size_t i = 0; i < before.size(); ++i) {
    const KRTStats& after = *group->GetAllStats()[i];
    // The frame was stamped from the manual clock, yet each set keeps its elapsed time and sample
    // time.
    EXPECT_EQ(std::make_pair(after.GetElapsed(), after.GetSampleTime()), before[i]) << i;
  }
}

TEST(CommandBuilder, StopRearmsAnAppliedLeapSecond) {
  auto group = NewGroup(5);
  KRTDateSimParams* date = group->GetDateSimParams();
  KRTPTPParams* ptp = group->GetPTPParams();
  date->SetActive(true);
  date->SetLeapSecondIndicator(1);
  date->SetSimulatedDateTime(1700000000);
  // The instant is saved so the test can check that the stop keeps it.
  const uint64_t armedInstant = date->GetLeapInstant();
  group->SetRunning(true);
  // Applying the leap second moves the pending value away from the indicator and the current UTC
  // offset away from the base, as the two asserts confirm.
  date->ApplyLeapSecond(ptp);
  ASSERT_NE(date->GetPendingLeapSecond(), date->GetLeapSecondIndicator());
  ASSERT_NE(ptp->GetCurrentUtcOffset(), ptp->GetBaseUtcOffset());

  // Building the stop frame rearms the leap second: pending goes back to the indicator 1, the
  // instant is kept, and the offset goes back to the base.
  EXPECT_EQ(Build(0x7FB7, group.get()), Frame(0x7FB7, U32(5)).Vector());
  EXPECT_EQ(date->GetPendingLeapSecond(), 1);
  EXPECT_EQ(date->GetLeapInstant(), armedInstant);
  EXPECT_EQ(ptp->GetCurrentUtcOffset(), ptp->GetBaseUtcOffset());
  EXPECT_TRUE(group->IsRunning());  // the model changes when the service answers

  ptp->SetCurrentUtcOffset(40);  // nothing is pending now: a second stop leaves it
  EXPECT_EQ(Build(0x7FB7, group.get()), Frame(0x7FB7, U32(5)).Vector());
  EXPECT_EQ(ptp->GetCurrentUtcOffset(), 40);
}

TEST(CommandBuilder, StopOfAnInactiveSimulationChangesNothing) {
  auto group = NewGroup(5);
  KRTDateSimParams* date = group->GetDateSimParams();
  // SetActive is never called, so the simulation stays inactive and the stop leaves the applied
  // state alone.
  date->SetLeapSecondIndicator(2);
  date->ApplyLeapSecond(group->GetPTPParams());
  const int32_t pending = date->GetPendingLeapSecond();
  Build(0x7FB7, group.get());
  EXPECT_EQ(date->GetPendingLeapSecond(), pending);
}

// The settings of the configuration test, and its block written by hand.
void SetConfiguration(KRTDaemon& daemon, const std::string& file) {
  daemon.SetAnonymousLogin(1);
  daemon.SetPeriodicAnnouncements(0);
  // The three ports show up in the block as bytes 11 12, 13 14 and 15 16.
  daemon.SetUdpSourcePort(0x1112);
  daemon.SetUdpDestinationPort(0x1314);
  daemon.SetTcpPort(0x1516);
  const uint8_t mac[6] = {0x02, 0x4B, 0x52, 0x01, 0x02, 0x03};
  daemon.GetMinMacAddress()->SetRaw(mac, kKRTAddrMAC);
  daemon.GetMaxIPv4Address()->SetIPv4(0xC0A80A0B);
  daemon.GetDefaultIPv6Address()->SetIPv6(0x20010DB800000000, 0x42);
  daemon.SetStatisticsToStdout(1);
  daemon.SetStatisticsToFile(1);
  daemon.SetStatisticsInterval(0x01020304);
  daemon.SetStatisticsFile(file);
}

Bytes ConfigurationBlock(const Bytes& fileName, uint16_t users, uint16_t interfaces) {
  // The block starts with anonymous login 1 and periodic announcements 0; the statistics flags 01
  // 01 and interval 0x01020304 come before the 64-byte file name and the user and interface
  // counts.
  return Bytes{0x01, 0x00, 0x00, 0x00, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x00, 0x00}(
      {0x02, 0x4B, 0x52, 0x01, 0x02, 0x03})({0x02, 0x4B, 0x52, 0xFF, 0x00, 0x00})(
      {0x02, 0x4B, 0x52, 0xFF, 0xFF, 0xFF})({10, 0, 0, 1})({172, 26, 1, 1})({192, 168, 10, 11})(
      {0x20, 0x00})
      .Zeros(13)({0x01})({0x20, 0x01, 0x0D, 0xB8})
      .Zeros(11)({0x42})({0x20, 0x00})
      .Zeros(6)
      .Fill(0xFF, 8)({0x01, 0x01})(U32(0x01020304))(fileName)(golden::U16(users))(golden::U16(interfaces))
      .Zeros(16);
}

TEST(CommandBuilder, ConfigurationBlockAndInterfaces) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  SetConfiguration(*daemon, "stats.txt");
  // eth0 has addresses; eth1 has none and eth2 a zero first address: both left out.
  auto* eth0 = new KRTNetIf("eth0", 2, "lab");
  eth0->AddAddress(new KRTNetAddr(uint32_t(0xC0A80105)));
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x11};
  eth0->AddAddress(new KRTNetAddr(mac, kKRTAddrMAC));
  auto* eth2 = new KRTNetIf("eth2", 4, "");
  eth2->AddAddress(new KRTNetAddr(uint32_t(0)));
  // Interfaces are inserted out of order; only eth0, with a nonzero first address, is sent.
  daemon->InsertInterfaceSorted(eth2);
  daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, ""));
  daemon->InsertInterfaceSorted(eth0);
  daemon->SetSettingsChanged(1);

  Bytes name = Bytes().Text("stats.txt", 64);
  // The counts are 0 users and 1 interface, followed by the one interface record.
  EXPECT_EQ(Build(0x7FB5, daemon.get()), Frame(0x7FB5, ConfigurationBlock(name, 0, 1)(golden::Interface())).Vector());
  // A configuration that is built clears the settings-changed flag.
  EXPECT_EQ(daemon->GetSettingsChanged(), 0);
}

TEST(CommandBuilder, ConfigurationFileNameOf64CharactersHasNoZero) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  // The 68-character name is cut to 64 bytes with no terminating zero.
  const std::string name64(64, 'n');
  SetConfiguration(*daemon, name64 + "-cut");
  Bytes name = Bytes().Fill('n', 64);
  EXPECT_EQ(Build(0x7FB5, daemon.get()), Frame(0x7FB5, ConfigurationBlock(name, 0, 0)).Vector());
}

TEST(CommandBuilder, ConfigurationSortsAndCarriesTheUsers) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  SetConfiguration(*daemon, "");
  daemon->AddUser(new KRTRemoteUser("zed", kKRTRoleDefaultUser, 1, "z", 0));
  daemon->AddUser(new KRTRemoteUser("adam", kKRTRoleAdministrator, 0, "a", 1));
  // Users go out sorted by name, adam before zed, even though zed was added first.
  Bytes payload = ConfigurationBlock(Bytes().Zeros(64), 2, 0)(golden::User("adam", 0, 0, 1, "a"))(
      golden::User("zed", 1, 1, 0, "z"));
  EXPECT_EQ(Build(0x7FB5, daemon.get()), Frame(0x7FB5, payload).Vector());
  // The sort also reorders the daemon's own user list.
  EXPECT_EQ(daemon->GetUser(0)->GetName(), "adam");
}

// A configuration too large for one frame is not sent: the settings stay
// marked as changed.
TEST(CommandBuilder, ConfigurationThatDoesNotFitKeepsTheSettingsChanged) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  SetConfiguration(*daemon, "");
  // 800 users of 84 bytes each is 67200 bytes, more than the 65535 a frame length allows.
  for (int i = 0; i < 800; ++i)  // 84 bytes each: more than a frame holds
    daemon->AddUser(new KRTRemoteUser("user" + std::to_string(i), kKRTRoleDefaultUser, 0, "pw", 0));
  daemon->SetSettingsChanged(1);
  EXPECT_TRUE(Build(0x7FB5, daemon.get()).empty());
  // Nothing was sent, so the flag stays 1.
  EXPECT_EQ(daemon->GetSettingsChanged(), 1);
}

// The room the preferences measure is what the frame carries: with one
// user more it cannot be built. Interfaces without a usable address take no
// room; enough interfaces leave none.
TEST(CommandBuilder, ConfigurationUserRoomIsWhatTheFrameCarries) {
  const struct {
    const char* what;
    int usable, unusable;
    // A room of 0 here means only that the room must be positive; with no interfaces the room is
    // exactly 777 users.
    size_t room;  // 0: whatever the codec gives, as long as it is some
  } cases[] = {{"no interfaces", 0, 0, 777}, {"a few, some left out", 3, 4, 0}, {"many", 400, 0, 0}};
  for (const auto& c : cases) {
    auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
    SetConfiguration(*daemon, "stats.txt");
    for (int i = 0; i < c.usable + c.unusable; ++i) {
      auto* netIf = new KRTNetIf("eth" + std::to_string(i), i, "alias");
      // Interfaces from c.usable on get no address, so they take no room.
      if (i < c.usable) netIf->AddAddress(new KRTNetAddr(uint32_t(0x0A000000 + i)));
      daemon->InsertInterfaceSorted(netIf);
    }
    const size_t room = ConfigurationUserRoom(*daemon);
    if (c.room) {
      EXPECT_EQ(room, c.room) << c.what;
    }
    ASSERT_GT(room, 0u) << c.what;
    EXPECT_TRUE(MeasureConfigurationRoom(*daemon).fits) << c.what;
    for (size_t i = 0; i < room; ++i)
      daemon->AddUser(new KRTRemoteUser("user" + std::to_string(i), kKRTRoleDefaultUser, 1, "pw", 0));
    // Exactly room users still build.
    EXPECT_FALSE(Build(0x7FB5, daemon.get()).empty()) << c.what;
    daemon->AddUser(new KRTRemoteUser("one more", kKRTRoleDefaultUser, 1, "pw", 0));
    // One user more than the room makes the build fail.
    EXPECT_TRUE(Build(0x7FB5, daemon.get()).empty()) << c.what;
  }
  auto full = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  for (int i = 0; i < 1000; ++i) {
    auto* netIf = new KRTNetIf("eth" + std::to_string(i), i, "");
    netIf->AddAddress(new KRTNetAddr(uint32_t(0x0A000000 + i)));
    full->InsertInterfaceSorted(netIf);
  }
  // 1000 usable interfaces leave no room for even one user, and the configuration neither fits nor
  // builds.
  EXPECT_EQ(ConfigurationUserRoom(*full), 0u);
  EXPECT_FALSE(MeasureConfigurationRoom(*full).fits);
  EXPECT_TRUE(Build(0x7FB5, full.get()).empty());
}

TEST(CommandBuilder, RecordFrames) {
  // 22, 18 and 20 are the class ids passed to decode the user, daemon and group records.
  auto user = DecodeGolden<KRTRemoteUser>(golden::User("alice", 2, 1, 0, "pw"), 22);
  auto daemon = DecodeGolden<KRTDaemon>(golden::Daemon(), 18);
  ASSERT_TRUE(user && daemon);
  EXPECT_EQ(Build(0x7FB2, user.get()), Frame(0x7FB2, golden::User("alice", 2, 1, 0, "pw")).Vector());
  EXPECT_EQ(Build(0x7FB3, daemon.get()), Frame(0x7FB3, golden::Daemon()).Vector());
  auto group = DecodeGolden<KRTUnitGroup>(golden::UnitGroup(), 20);
  ASSERT_TRUE(group);
  EXPECT_EQ(Build(0x7FA8, group.get()), Frame(0x7FA8, golden::UnitGroup()).Vector());
}

KRTRef<KRTRemoteConnection> NewConnection(KRTRemoteUser* user, uint8_t notDiscovered) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 1, 0, 0, 0, 0, ""));
  // 0x7F000001 is 127.0.0.1.
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(0x7F000001)));
  return KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), user, notDiscovered));
}

std::vector<uint8_t> Login(const KRTRemoteConnection* connection) {
  std::vector<uint8_t> buffer(kKRTFrameBufferSize, 0xEE);
  buffer.resize(BuildLoginFrame(buffer.data(), connection));
  return buffer;
}

TEST(CommandBuilder, LoginFrameOfAnAnonymousDiscoveredConnection) {
  auto anonymous = NewConnection(nullptr, 0);
  // The length 0x20 = 32 is the 12-byte header plus 20 bytes. With no user, the first payload byte
  // is 1; the second is the notDiscovered value 0; 18 zeros follow.
  EXPECT_EQ(Login(anonymous.get()),
            (std::vector<uint8_t>{0xFF, 0xFF, 'K', 'R', 'T', '2', 0xFF, 0xFF, 0x00, 0x20, 0x7F, 0xA5, 0x01, 0x00,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // A null buffer or a null connection builds 0 bytes.
  EXPECT_EQ(BuildLoginFrame(nullptr, anonymous.get()), 0u);
  EXPECT_EQ(BuildLoginFrame(std::vector<uint8_t>(64).data(), nullptr), 0u);
}

TEST(CommandBuilder, LoginFrameOfARestoredConnectionWithAUser) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("alice", kKRTRoleInfoUser, 1, "secret", 0));
  auto restored = NewConnection(user.get(), 1);  // the connection puts the user in use
  // The record shows in-use 1 although the user was created with 0, because the connection put the
  // user in use.
  Bytes record = golden::User("alice", 2, 1, 1, "secret");
  // Here the bytes are 00 01: a user is present and notDiscovered is 1, and 18 zeros and the user
  // record follow.
  EXPECT_EQ(Login(restored.get()), Frame(0x7FA5, Bytes{0x00, 0x01}.Zeros(18)(record)).Vector());
}

}  // namespace
}  // namespace command_builder_unit_test
