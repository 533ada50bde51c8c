// The configuration file (*.krt): encode, decode and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "model/KRTClassId.h"
#include "model/RecordBlock.h"
#include "model/RecordCodec.h"
#include "panel/GroupConfigFile.h"
#include "panel/LegacyGroupReader.h"
#include "support/PanelTestKit.h"

namespace {

// The group is serialized into a buffer of kRecordLimit bytes, and `position` advances past what
// was written. The buffer is cut to that length so several records can be joined into a file. A
// failing status shows up as a test failure.
std::vector<uint8_t> RecordOf(KRTUnitGroup* group) {
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t position = 0;
  EXPECT_EQ(SerializeObject(buffer.data(), kRecordLimit, position, group), kKRTStatusSuccess);
  buffer.resize(position);
  return buffer;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Where a unit-group record keeps its unit count: behind the 4 header bytes,
// at offset 72 of the fixed block, big-endian.
void SetUnitCount(std::vector<uint8_t>& record, uint32_t count) {
  // The fixed block is 76 bytes long, so the count fills its last four bytes.
  RecordBlock(record.data() + kRecordHeaderSize, 76).PutU32(72, count);
}

class GroupConfigFileTest : public ::testing::Test {
 protected:
  // The file kind comes from the name, as GroupFileKindOf sees it, so a test picks the reader by
  // passing a name such as "old.ntp". The unit limit is the daemon's.
  std::vector<KRTRef<KRTUnitGroup>> Decode(std::vector<uint8_t> data, const std::string& name = "config.krt") {
    LegacyGroupContext context;
    context.daemon = daemon.get();
    context.owner = "Anonymous";
    context.maxUnits = UnitCountLimit(*daemon);
    return DecodeGroupFile(std::move(data), GroupFileKindOf(name), context);
  }

  std::vector<uint32_t> Ids(const std::vector<KRTRef<KRTUnitGroup>>& groups) {
    std::vector<uint32_t> ids;
    for (const auto& g : groups) ids.push_back(g->GetId());
    return ids;
  }

  KRTRef<KRTDaemon> daemon = NewDaemon();
  // Three groups with ids 1 to 3. The round trip shows that each is made with 10 units.
  std::vector<KRTRef<KRTUnitGroup>> saved = {NewGroup(1, "one"), NewGroup(2, "two"), NewGroup(3, "three")};
};

// A name without a known ending is read as the program's own file.
TEST_F(GroupConfigFileTest, FileKindsByEndingWithoutCase) {
  using K = GroupFileKind;
  const struct {
    const char* name;
    GroupFileKind kind, readAs;
  } cases[] = {
      {"/a/b/config.krt", K::kConfiguration, K::kConfiguration},
      {"/a/b/CONFIG.KRT", K::kConfiguration, K::kConfiguration},
      {"x.Ntp", K::kLegacyNTP, K::kLegacyNTP},
      {"x.PTPU", K::kLegacyPTP, K::kLegacyPTP},
      {"x.ptpm", K::kLegacyPTP, K::kLegacyPTP},
      {"x.txt", K::kUnknown, K::kConfiguration},
      {"krt", K::kUnknown, K::kConfiguration},
      {"/tmp/x/many200", K::kUnknown, K::kConfiguration},
      {"/tmp/x.ntp/many200", K::kUnknown, K::kConfiguration},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GroupFileKindOf(c.name), c.kind) << c.name;
    EXPECT_EQ(GroupFileReadAs(c.name), c.readAs) << c.name;
  }
}

TEST_F(GroupConfigFileTest, RoundTripWritesRecordsBackToBack) {
  // Group 2 is running when saved, but every loaded group is stopped, so the running state does
  // not come back from the file.
  saved[1]->SetRunning(true);
  EncodedGroups encoded = EncodeGroupFile(saved);
  ASSERT_EQ(encoded.status, kKRTStatusSuccess);
  std::vector<uint8_t> expected;
  for (const auto& g : saved) Append(expected, RecordOf(g.get()));
  // The file holds nothing but the records, one after another.
  EXPECT_EQ(encoded.bytes, expected);

  auto loaded = Decode(encoded.bytes);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(Ids(loaded), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(loaded[2]->GetName(), "three");
  for (const auto& g : loaded) EXPECT_FALSE(g->IsRunning());
  EXPECT_EQ(loaded[0]->GetUnitCount(), 10u);

  EXPECT_TRUE(EncodeGroupFile({}).bytes.empty());
}

TEST_F(GroupConfigFileTest, StrayBytesAndACutRecord) {
  // Stray bytes come before, between and after the two records. The reader skips them and keeps
  // both groups, ids 1 and 2.
  std::vector<uint8_t> data = {1, 2, 3, 0x7F};
  Append(data, RecordOf(saved[0].get()));
  Append(data, {0x7F, 0x7F, 5});
  Append(data, RecordOf(saved[1].get()));
  Append(data, {9, 9});
  EXPECT_EQ(Ids(Decode(data)), (std::vector<uint32_t>{1, 2}));

  std::vector<uint8_t> cut = RecordOf(saved[0].get());
  std::vector<uint8_t> last = RecordOf(saved[2].get());
  // A whole record is followed by the first 40 bytes of another. The cut one gives no group and
  // the whole one is kept.
  Append(cut, std::vector<uint8_t>(last.begin(), last.begin() + 40));
  EXPECT_EQ(Ids(Decode(cut)), (std::vector<uint32_t>{1}));
  // A file of nothing but damage gives no group at all.
  EXPECT_TRUE(Decode(std::vector<uint8_t>(last.begin(), last.begin() + 60)).empty());
}

TEST_F(GroupConfigFileTest, OversizedCountsAreRefusedAndTheFileReadOn) {
  std::vector<uint8_t> huge = RecordOf(saved[0].get());
  SetUnitCount(huge, 2000000);  // beyond any service
  std::vector<uint8_t> wide = RecordOf(saved[1].get());
  SetUnitCount(wide, 65537);  // beyond this service's MAC range of 65,536
  std::vector<uint8_t> data = huge;
  Append(data, wide);
  Append(data, RecordOf(saved[2].get()));
  auto loaded = Decode(data);
  EXPECT_EQ(Ids(loaded), (std::vector<uint32_t>{3}));

  // A count of exactly 65,536 is accepted, so the range check includes its upper bound.
  std::vector<uint8_t> fits = RecordOf(saved[0].get());
  SetUnitCount(fits, 65536);
  ASSERT_EQ(Decode(fits).size(), 1u);
}

// The reader takes a unit-group record whatever the two header bytes after
// its class say, and the count is checked on every record it takes.
TEST_F(GroupConfigFileTest, EveryHeaderVariantIsCheckedAsTheReaderReadsIt) {
  // Bytes 2 and 3 of the header are set to four combinations. In each one a count of
  // kMaxUnitsPerGroup is refused and a count of 5 is read as written.
  for (auto [third, fourth] : {std::pair<uint8_t, uint8_t>{0x00, 0x00}, {0x00, 0x01}, {0x01, 0x00}, {0xFF, 0xFF}}) {
    SCOPED_TRACE(std::to_string(third) + " " + std::to_string(fourth));
    std::vector<uint8_t> record = RecordOf(saved[0].get());
    record[2] = third;
    record[3] = fourth;
    SetUnitCount(record, kMaxUnitsPerGroup);
    EXPECT_TRUE(Decode(record).empty());
    SetUnitCount(record, 5);
    auto loaded = Decode(record);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->GetUnitCount(), 5u);
  }
}

// Four records of the most units a group may have, in four header variants:
// none is built (building them would take gigabytes).
TEST_F(GroupConfigFileTest, FourMaximalRecordsBuildNothing) {
  std::vector<uint8_t> data;
  // Byte 3 takes the values 0 to 3, and the groups cycle through saved[0], [1], [2], [0].
  for (uint8_t variant = 0; variant < 4; ++variant) {
    std::vector<uint8_t> record = RecordOf(saved[variant % 3].get());
    record[3] = variant;
    SetUnitCount(record, kMaxUnitsPerGroup);
    Append(data, record);
  }
  EXPECT_TRUE(Decode(data).empty());
}

// The groups of one file together stay within the service's MAC range: a
// group that would pass it is left out, a smaller one after it still fits.
TEST_F(GroupConfigFileTest, AWholeFileStaysWithinTheServicesRange) {
  std::vector<uint8_t> data;
  // With 40,000 units read first, 30,000 more would make 70,000, past 65,536, so that group is
  // left out. 25,536 then brings the total to exactly 65,536. The first record comes from saved[0]
  // and the rest from saved[1].
  for (uint32_t units : {40000u, 30000u, 25536u}) {
    std::vector<uint8_t> record = RecordOf(saved[data.empty() ? 0 : 1].get());
    SetUnitCount(record, units);
    Append(data, record);
  }
  auto loaded = Decode(data);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0]->GetUnitCount() + loaded[1]->GetUnitCount(), 65536u);

  // In the legacy NTP text, three groups of 30,000 units each: two make 60,000, a third would pass
  // the range, so two load.
  std::string legacy = "<ntp>";
  for (int id = 1; id <= 3; ++id)
    legacy += "<id=\"" + std::to_string(id) + "\" cntUnits=\"30000\" isIPv4=\"1\" firstMACAddress=\"02:4B:52:FF:00:10\" "
              "firstIPAddress=\"10.0.0.1\" serverIPAddress=\"10.1.2.3\" />";
  legacy += "</ntp>";
  EXPECT_EQ(Decode(std::vector<uint8_t>(legacy.begin(), legacy.end()), "old.ntp").size(), 2u);
}

// Past the groups wanted the rest are only counted: stray bytes and
// elements that give no group count for nothing.
TEST_F(GroupConfigFileTest, GroupsPastTheOnesWantedAreCountedNotBuilt) {
  std::vector<uint8_t> data = {1, 2, 3};
  for (uint32_t id = 1; id <= 5; ++id) {
    Append(data, RecordOf(NewGroup(id).get()));
    Append(data, {0x7F, 0x7F, 5});
  }
  LegacyGroupContext context;
  context.daemon = daemon.get();
  context.maxUnits = UnitCountLimit(*daemon);
  // Asking for 0, 2, 5 or 9 groups builds at most the five in the file. The count is always 5,
  // whether or not the groups are built.
  for (uint32_t wanted : {0u, 2u, 5u, 9u}) {
    SCOPED_TRACE(wanted);
    const DecodedGroups decoded = DecodeGroupFileUpTo(data, GroupFileKind::kConfiguration, context, wanted);
    EXPECT_EQ(decoded.groups.size(), std::min(wanted, 5u));
    EXPECT_EQ(decoded.count, 5u);
  }

  // Each of the four rounds adds a complete group, a note and an element without addresses. Only
  // the four complete ones are counted.
  std::string legacy = "<ntp>";
  for (int id = 1; id <= 4; ++id)
    legacy += "<id=\"" + std::to_string(id) +
              "\" cntUnits=\"1\" isIPv4=\"1\" firstMACAddress=\"02:4B:52:FF:00:10\" "
              "firstIPAddress=\"10.0.0.1\" serverIPAddress=\"10.1.2.3\" /><note text=\"no group here\" />"
              "<id=\"9\" cntUnits=\"1\" isIPv4=\"1\" />";  // incomplete: no addresses
  legacy += "</ntp>";
  const std::vector<uint8_t> text(legacy.begin(), legacy.end());
  for (uint32_t wanted : {1u, 4u}) {
    const DecodedGroups decoded = DecodeGroupFileUpTo(text, GroupFileKind::kLegacyNTP, context, wanted);
    EXPECT_EQ(decoded.groups.size(), wanted);
    EXPECT_EQ(decoded.count, 4u) << wanted;
  }
}

TEST_F(GroupConfigFileTest, DuplicateIdsGetTheNextFreeId) {
  std::vector<uint8_t> data;
  // The ids 5, 5, 6, 5 are read in order. The second 5 is taken, so it becomes 6. Then 6 is taken
  // and becomes 7. The last 5 finds 5, 6 and 7 taken and becomes 8.
  for (uint32_t id : {5, 5, 6, 5}) Append(data, RecordOf(NewGroup(id).get()));
  EXPECT_EQ(Ids(Decode(data)), (std::vector<uint32_t>{5, 6, 7, 8}));
}

TEST_F(GroupConfigFileTest, UpperCaseEndingIsAConfigurationFile) {
  EXPECT_EQ(Decode(RecordOf(saved[0].get()), "CONFIG.KRT").size(), 1u);
  // Decode uses GroupFileKindOf and not GroupFileReadAs, so an unknown ending such as ".bin" gives
  // no group here.
  EXPECT_TRUE(Decode(RecordOf(saved[0].get()), "config.bin").empty());
}

TEST_F(GroupConfigFileTest, AGroupTheWriterRefusesStopsTheEncoding) {
  // All of its units are removed. The encoder refuses the group with an invalid status and reports
  // its name.
  KRTRef<KRTUnitGroup> empty = NewGroup(4, "hollow");
  while (empty->GetUnitCount() > 0) empty->RemoveUnitAt(0);
  EncodedGroups encoded = EncodeGroupFile({saved[0], empty, saved[1]});
  EXPECT_EQ(encoded.status, kKRTStatusInvalid);
  EXPECT_EQ(encoded.refusedGroupName, "hollow");
}

}  // namespace
