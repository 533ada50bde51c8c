// Frames that end early, and counts far beyond the records that follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/KRTDateSimParams.h"
#include "model/KRTNetAddr.h"
#include "model/RecordBytes.h"
#include "model/KRTUnit.h"
#include "support/DispatchFixture.h"
#include "support/GoldenFrames.h"
#include "support/ModelSnapshot.h"

namespace dispatcher_hostile_unit_test {
namespace {

using golden::Frame;
using golden::U32;

// A complete payload that changes the fixture, and how many of its first
// bytes are fixed fields (ids, counts, blocks, or the record a step cannot
// do without).
struct ShortCase {
  const char* what;
  uint16_t type;
  Bytes payload;
  size_t fixed;
  std::function<void(DispatchFixture&)> setUp;
};

Bytes NineCounts(uint32_t id) {
  Bytes payload = U32(id);
  for (uint32_t i = 1; i <= 9; ++i) payload(U32(i));
  return payload;
}

Bytes PTPDetails(uint32_t masters, uint32_t slaves) {
  return golden::Mac(0x41)({0x06, 0, 0, 0})(U32(100))(U32(250))(U32(7))(U32(masters))(U32(slaves))
      .Zeros(16)(golden::PTPMaster())(golden::PTPControlledMaster())(golden::PTPUnicastSlave());
}

Bytes ConfigurationBlock(uint16_t users, uint16_t interfaces) {
  return Bytes{0x01, 0x00, 0x00, 0x00}.Zeros(86)({0x01, 0x01})(U32(10)).Text("x", 64)(golden::U16(users))(
      golden::U16(interfaces))
      .Zeros(16);
}

void StartGroup(DispatchFixture& fixture, uint32_t id) { fixture.Group(id)->SetRunning(true); }

void ActivateLeapSecond(DispatchFixture& fixture) {
  KRTDateSimParams* date = fixture.Group(2)->GetDateSimParams();
  date->SetActive(true);
  date->SetLeapSecondIndicator(1);
}

std::vector<ShortCase> ShortCases() {
  auto none = [](DispatchFixture&) {};
  return {
      {"unit group", 0x7FA8, golden::Header(20).Zeros(108), 4 + 108, none},
      {"request statistics", 0x7FA9, U32(1), 4, none},
      {"statistics", 0x7FAA, U32(1)(golden::Stats()), 4, none},
      {"reset statistics", 0x7FAB, U32(1), 4,
       [](DispatchFixture& f) { f.Group(1)->GetStats()->SetSyncsSent(3); }},
      {"request NTP details", 0x7FAC, golden::Mac(0x10), 40, none},
      {"NTP details", 0x7FAD, golden::Mac(0x10)({0, 0, 0, 1})(golden::NTPServer()), 40 + 4, none},
      {"request port states", 0x7FAE, U32(2), 4, none},
      {"port states", 0x7FAF, NineCounts(2), 4 + 36, none},
      {"request PTP details", 0x7FB0, golden::Mac(0x40), 40, none},
      {"PTP details", 0x7FB1, PTPDetails(1, 1), 40 + 40, none},
      {"daemon record", 0x7FB3, golden::Daemon(), 4 + 64, none},
      {"configuration", 0x7FB5, ConfigurationBlock(0, 0), 180, none},
      {"start", 0x7FB6, U32(1), 4, none},
      {"stop", 0x7FB7, U32(1), 4, [](DispatchFixture& f) { StartGroup(f, 1); }},
      {"delete", 0x7FB8, U32(1), 4, none},
      {"leap second", 0x7FB9, U32(2), 4, ActivateLeapSecond},
  };
}

TEST(DispatcherShortFrames, EndingInAFixedFieldChangesNothing) {
  for (const ShortCase& c : ShortCases()) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> payload = c.payload.Vector();
    ASSERT_GE(payload.size(), c.fixed);
    {  // The whole frame acts, so the cut ones below show the check, not a no-op.
      DispatchFixture fixture;
      c.setUp(fixture);
      const std::string before = Snapshot(*fixture.connection);
      fixture.Dispatch(Frame(c.type, c.payload).Vector());
      EXPECT_NE(Snapshot(*fixture.connection), before);
    }
    DispatchFixture fixture;
    c.setUp(fixture);
    const std::string before = Snapshot(*fixture.connection);
    for (size_t cut = 0; cut < c.fixed; ++cut) {
      fixture.Dispatch(Frame(c.type, golden::Raw({payload.begin(), payload.begin() + ptrdiff_t(cut)})).Vector());
      ASSERT_EQ(Snapshot(*fixture.connection), before) << "cut at " << cut;
    }
  }
}

TEST(DispatcherShortFrames, RecordsAfterTheFixedFieldsAreOptional) {
  DispatchFixture fixture;
  KRTUnit* unit = fixture.Unit(1, 0);
  // The unit flag is there, the server record is cut: the flag is taken.
  Bytes cut = golden::Mac(0x10)({0, 0, 0, 1})({0x7F, 11, 0, 0, 1, 4});
  fixture.Dispatch(Frame(0x7FAD, cut).Vector());
  EXPECT_EQ(unit->GetNtpDetailFlag(), 1);
  EXPECT_EQ(unit->GetNTPServer()->GetStratum(), 16);
}

TEST(DispatcherHugeCounts, ListsStopAtTheRecordsThatAreThere) {
  DispatchFixture fixture;
  KRTUnit* unit = fixture.Unit(2, 1);
  fixture.Dispatch(Frame(0x7FB1, PTPDetails(0xFFFFFFFF, 0xFFFFFFFF)).Vector());
  EXPECT_EQ(unit->GetControlledMasterCount(), 1u);
  EXPECT_EQ(unit->GetUnicastSlaveCount(), 1u);
  EXPECT_EQ(unit->GetPortState(), 6);

  // Nothing after the block: the lists are emptied, nothing more.
  fixture.Dispatch(Frame(0x7FB1, golden::Mac(0x41).Zeros(16)(U32(0xFFFFFFFF))(U32(0xFFFFFFFF)).Zeros(16)).Vector());
  EXPECT_EQ(unit->GetControlledMasterCount(), 0u);
  EXPECT_EQ(unit->GetUnicastSlaveCount(), 0u);
}

TEST(DispatcherHugeCounts, ConfigurationCountsBeyondItsRecords) {
  DispatchFixture fixture;
  KRTDaemon& daemon = *fixture.daemon;
  Bytes records = golden::User("root", 0, 0, 0, "r")(golden::Header(1).Text("eth9", 16).Zeros(44));
  fixture.Dispatch(Frame(0x7FB5, ConfigurationBlock(0xFFFF, 0xFFFF)(records)).Vector());
  EXPECT_EQ(daemon.GetUserCount(), 2u);  // root, and bob who is in use
  EXPECT_EQ(daemon.GetInterfaceCount(), 3u);
  EXPECT_EQ(daemon.GetSettingsChanged(), 1);
}

TEST(DispatcherHugeCounts, DaemonRecordUserCountBeyondItsRecords) {
  DispatchFixture fixture;
  Bytes record = golden::Header(18)(golden::DaemonBlock(0, 0xFFFFFFFF))(golden::User("solo", 0, 0, 0, "s"));
  fixture.Dispatch(Frame(0x7FB3, record).Vector());
  ASSERT_EQ(fixture.daemon->GetUserCount(), 1u);
  EXPECT_EQ(fixture.daemon->GetUser(0)->GetName(), "solo");
}

// A unit-group frame whose record says `units`: golden::UnitGroup with
// another id and count.
std::vector<uint8_t> UnitGroupFrame(uint32_t id, uint32_t units) {
  std::vector<uint8_t> record = golden::UnitGroup().Vector();
  PutBigEndian(record.data() + 4, id, 4);
  PutBigEndian(record.data() + 4 + 72, units, 4);
  return Frame(0x7FA8, golden::Raw(record)).Vector();
}

uint32_t UnitsOf(DispatchFixture& fixture, uint32_t id) {
  KRTUnitGroup* group = fixture.Group(id);
  return group ? group->GetUnitCount() : 0;
}

// A received group may have what the service's MAC range leaves of the
// groups held; a group of the same id is replaced, so its units do not
// count. A group past that is refused before a unit is built, and the model
// stays as it was.
TEST(DispatcherUnitLimit, AGroupPastWhatTheServiceMayHoldIsRefused) {
  DispatchFixture fixture;  // groups 1 and 2, ten units each
  fixture.daemon->GetMaxMacAddress()->Assign(fixture.daemon->GetMinMacAddress());
  fixture.daemon->GetMaxMacAddress()->Add(99);  // a range of 100 addresses
  const struct {
    uint32_t id, units;
    bool taken;
  } steps[] = {
      {5, kMaxUnitsPerGroup, false},
      {5, 0xFFFFFFFF, false},
      {5, 81, false},
      {5, 80, true},  // all that is left: 100 in all
      {6, 1, false},
      {5, 80, true},  // replaces itself
      {1, 11, false},
      {1, 1, true},
      {6, 9, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.id) + ": " + std::to_string(step.units));
    const std::string before = Snapshot(*fixture.connection);
    fixture.Dispatch(UnitGroupFrame(step.id, step.units));
    if (step.taken) {
      EXPECT_EQ(UnitsOf(fixture, step.id), step.units);
    } else {
      EXPECT_EQ(Snapshot(*fixture.connection), before);
    }
  }
}

}  // namespace
}  // namespace dispatcher_hostile_unit_test
