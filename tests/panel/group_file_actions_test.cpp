// Saving and loading the page's files: whole or not at all, with a message
// for what went wrong.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "model/AppFolders.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupConfigFile.h"
#include "panel/GroupFileActions.h"
#include "panel/LegacyGroupReader.h"
#include "support/PanelTestKit.h"
#include "support/TempHome.h"

namespace {

class GroupFileActionsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return std::string(getenv("HOME")) + "/" + name; }

  std::string Contents(const std::string& path) {
    std::vector<uint8_t> data;
    ReadWholeFile(path, data);
    return std::string(data.begin(), data.end());
  }

  LegacyGroupContext Context() {
    LegacyGroupContext context;
    context.daemon = daemon.get();
    context.owner = "Anonymous";
    context.maxUnits = UnitCountLimit(*daemon);
    return context;
  }

  TempHome home;
  KRTRef<KRTDaemon> daemon = NewDaemon();
};

TEST_F(GroupFileActionsTest, SaveIsPrivateAndLoadsBack) {
  AddGroups(*daemon, {1, 2});
  const std::string path = Path("config.krt");
  FileOutcome saved = SaveGroupConfiguration(path, ShareUnitGroups(*daemon), UnitCountLimit(*daemon));
  ASSERT_TRUE(saved.ok) << saved.message;
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  LoadedGroups loaded = LoadGroupConfiguration(path, Context());
  EXPECT_TRUE(loaded.outcome.ok);
  ASSERT_EQ(loaded.groups.size(), 2u);
  EXPECT_EQ(loaded.groups[1]->GetId(), 2u);
}

// A file saved under a name without its ending (by an older version, or
// renamed) is the program's own: it loads.
TEST_F(GroupFileActionsTest, AFileWithoutAKnownEndingLoadsAsAConfiguration) {
  AddGroups(*daemon, {1, 2, 3});
  for (const char* name : {"many200", "groups.bak"}) {
    ASSERT_TRUE(SaveGroupConfiguration(Path(name), ShareUnitGroups(*daemon), UnitCountLimit(*daemon)).ok);
    LoadedGroups loaded = LoadGroupConfiguration(Path(name), Context());
    EXPECT_TRUE(loaded.outcome.ok) << name;
    EXPECT_EQ(loaded.groups.size(), 3u) << name;
  }
}

TEST_F(GroupFileActionsTest, ARefusedGroupLeavesTheOldFile) {
  const std::string path = Path("config.krt");
  std::ofstream(path) << "old";
  KRTRef<KRTUnitGroup> hollow = NewGroup(3, "hollow");
  while (hollow->GetUnitCount() > 0) hollow->RemoveUnitAt(0);
  FileOutcome saved = SaveGroupConfiguration(path, {NewGroup(1), hollow}, kMaxUnitsPerGroup);
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.message.find("\"hollow\""), std::string::npos);
  EXPECT_EQ(Contents(path), "old");
}

TEST_F(GroupFileActionsTest, AnUnwritableFolderGivesAMessage) {
  const std::string notAFolder = Path("plain");
  std::ofstream(notAFolder) << "x";
  FileOutcome saved = SaveGroupConfiguration(notAFolder + "/config.krt", {NewGroup(1)}, kMaxUnitsPerGroup);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message.rfind("Could not write\n'" + notAFolder + "/config.krt':\n", 0), 0u) << saved.message;
  EXPECT_FALSE(SaveTextFile(notAFolder + "/stats.txt", "report").ok);

  if (geteuid() != 0) {  // the superuser writes anywhere
    const std::string locked = Path("locked");
    mkdir(locked.c_str(), 0500);
    EXPECT_FALSE(SaveTextFile(locked + "/stats.txt", "report").ok);
  }
  const std::string report = Path("stats.txt");
  ASSERT_TRUE(SaveTextFile(report, "report\n").ok);
  EXPECT_EQ(Contents(report), "report\n");
}

TEST_F(GroupFileActionsTest, FilesThatGiveNoGroup) {
  // A FIFO, a device or a folder the user picked is a file that cannot be
  // read, with any ending: no wait for a writer, a message that says why.
  ASSERT_EQ(mkfifo(Path("fifo.krt").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("fifo.ptpu").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Path("folder.ntp").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("device.ptpm").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", Path("device.krt").c_str()), 0);
  const std::string noGroup = "holds no unit group that could be loaded.",
                    notAFile = "could not be read:\nit is not a regular file.",
                    readAsOwn =
                        "holds no unit group that could be loaded:\na file without the ending .krt, .ntp, "
                        ".ptpu or .ptpm\nis read as a KRT configuration file.";
  const struct {
    const char* name;
    std::string said;
  } cases[] = {
      {"missing.krt", "could not be read:\nNo such file or directory"},
      {"empty.krt", noGroup},
      {"junk.ntp", noGroup},
      {"config.txt", readAsOwn},
      {"notes", readAsOwn},
      {"fifo", notAFile},
      {"fifo.krt", notAFile},
      {"fifo.ptpu", notAFile},
      {"folder.ntp", notAFile},
      {"device.ptpm", notAFile},
      {"device.krt", notAFile},
  };
  for (const auto& c : cases) {
    const std::string made(c.name);
    if (made == "empty.krt" || made == "junk.ntp" || made == "config.txt" || made == "notes")
      std::ofstream(Path(c.name)) << (made == "empty.krt" ? "" : "<x>");
    LoadedGroups loaded = LoadGroupConfiguration(Path(c.name), Context());
    EXPECT_TRUE(loaded.groups.empty()) << c.name;
    EXPECT_FALSE(loaded.outcome.ok) << c.name;
    EXPECT_EQ(loaded.outcome.message,
              "'" + Path(c.name) + "'\n" + c.said + "\n\nThe current unit groups have been kept.")
        << c.name;
  }
}

// A group of one unit at least each; room for a record of the largest size
// per group, within what is read whole.
TEST(GroupFileLimit, WhatTheServiceCouldHold) {
  constexpr uint64_t kWhole = uint64_t(256) << 20;
  const struct {
    uint32_t maxUnits;
    uint32_t groups;
    uint64_t bytes;
  } cases[] = {{0, 1, 65536},
               {1, 1, 65536},
               {20, 20, 20 * 65536},
               {1001, 1001, 1001 * 65536},
               {4096, 4096, kWhole},
               {65536, 65536, kWhole},
               {kMaxUnitsPerGroup, kMaxUnitsPerGroup, kWhole}};
  for (const auto& c : cases) {
    EXPECT_EQ(GroupCountLimit(c.maxUnits), c.groups) << c.maxUnits;
    EXPECT_EQ(GroupFileLimit(c.maxUnits), c.bytes) << c.maxUnits;
  }
}

// One-unit groups: `count` of them as a configuration file or a legacy
// NTP file.
std::string WriteGroups(const std::string& path, uint32_t count) {
  if (GroupFileKindOf(path) == GroupFileKind::kConfiguration) {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (uint32_t id = 1; id <= count; ++id) {
      auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x52FF0000u + id, 0x024B));
      auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000000u + id));
      auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(id, "tester", 10, mac.get(), ip.get()));
      while (group->GetUnitCount() > 1) group->RemoveUnitAt(group->GetUnitCount() - 1);
      groups.push_back(group);
    }
    EXPECT_TRUE(SaveGroupConfiguration(path, groups, kMaxUnitsPerGroup).ok);
    return path;
  }
  std::ofstream text(path);
  text << "<ntp>\n";
  for (uint32_t id = 1; id <= count; ++id)
    text << "<id=\"" << id << "\" cntUnits=\"1\" isIPv4=\"1\" firstMACAddress=\"02:4B:52:FF:00:01\""
         << " firstIPAddress=\"10.0.0.1\" serverIPAddress=\"10.9.9.9\" />\n";
  text << "</ntp>\n";
  return path;
}

// More groups than the service may hold: none is loaded, and the message
// says how many the file holds and how many would do. What a service of
// the whole MAC range may hold loads whole.
TEST_F(GroupFileActionsTest, AFileWithMoreGroupsThanTheServiceMayHoldIsRefused) {
  const uint32_t fullService = UnitCountLimit(*daemon);
  ASSERT_GE(fullService, 1001u);
  const struct {
    uint32_t maxUnits;
    uint32_t groups;
    bool loaded;
  } cases[] = {{20, 20, true}, {20, 21, false}, {1000, 1000, true}, {1000, 1001, false}, {fullService, 1001, true}};
  for (const char* name : {"many.krt", "many.ntp"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(c.groups) + " for " + std::to_string(c.maxUnits));
      LegacyGroupContext context = Context();
      context.maxUnits = c.maxUnits;
      const std::string path = WriteGroups(Path(name), c.groups);
      const LoadedGroups loaded = LoadGroupConfiguration(path, context);
      EXPECT_EQ(loaded.outcome.ok, c.loaded);
      EXPECT_EQ(loaded.groups.size(), c.loaded ? c.groups : 0u);
      const std::string most = std::to_string(c.maxUnits);
      if (!c.loaded) {
        EXPECT_EQ(loaded.outcome.message, "'" + path + "'\nholds " + std::to_string(c.groups) +
                                              " unit groups.\n\nA unit group configuration of this service "
                                              "holds\nat most " +
                                              most + " groups: the service holds no more\nthan " + most +
                                              " units, and each group has one at least.\n\nThe current unit "
                                              "groups have been kept.");
      }
    }
  }
}

// The save refuses what the open would: more groups than the service may
// hold, before the file is touched, naming the same limit.
TEST_F(GroupFileActionsTest, SaveRefusesWhatOpenWouldRefuse) {
  const std::string path = Path("config.krt");
  std::ofstream(path) << "old";
  std::vector<KRTRef<KRTUnitGroup>> groups;
  for (uint32_t id = 1; id <= 21; ++id) groups.push_back(NewGroup(id));
  FileOutcome saved = SaveGroupConfiguration(path, groups, 20);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message,
            "The service holds 21 unit groups.\n\nA unit group configuration of this service holds\nat most 20 "
            "groups: the service holds no more\nthan 20 units, and each group has one at least.\n\nThe file has "
            "not been written.");
  EXPECT_EQ(Contents(path), "old");
  groups.pop_back();
  EXPECT_TRUE(SaveGroupConfiguration(path, groups, 20).ok);
}

// Twenty thousand one-unit groups saved for a service that may hold them
// load again whole, in order.
TEST_F(GroupFileActionsTest, TwentyThousandGroupsLoadWhole) {
  LegacyGroupContext context = Context();
  context.maxUnits = 20000;
  const std::string path = WriteGroups(Path("lab.krt"), 20000);
  const LoadedGroups loaded = LoadGroupConfiguration(path, context);
  ASSERT_TRUE(loaded.outcome.ok) << loaded.outcome.message;
  ASSERT_EQ(loaded.groups.size(), 20000u);
  EXPECT_EQ(loaded.groups.front()->GetId(), 1u);
  EXPECT_EQ(loaded.groups.back()->GetId(), 20000u);
}

// A file larger than the service's groups could fill is refused before a
// byte of it is read, whatever its kind, however large (a sparse file of
// 2 GiB); one of exactly that size is read.
TEST_F(GroupFileActionsTest, AFileLargerThanTheGroupsCouldFillIsRefusedUnread) {
  LegacyGroupContext context = Context();
  context.maxUnits = 20;
  const uint64_t limit = GroupFileLimit(context.maxUnits);
  const std::string path = Path("config.krt");
  ASSERT_TRUE(SaveGroupConfiguration(path, {NewGroup(1)}, context.maxUnits).ok);
  ASSERT_EQ(truncate(path.c_str(), off_t(limit)), 0);  // the record, then zeros
  LoadedGroups loaded = LoadGroupConfiguration(path, context);
  EXPECT_TRUE(loaded.outcome.ok) << loaded.outcome.message;
  EXPECT_EQ(loaded.groups.size(), 1u);

  const std::string tooLarge = "is too large for a unit group configuration\nof this service (more than " +
                               std::to_string(limit) + " bytes).\n\nThe current unit groups have been kept.";
  for (const char* name : {"config.krt", "huge.krt", "huge.ntp", "huge.PTPM"}) {
    const std::string file = Path(name);
    const off_t size = file == path ? off_t(limit) + 1 : off_t(2) << 30;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
    loaded = LoadGroupConfiguration(file, context);
    EXPECT_TRUE(loaded.groups.empty()) << name;
    EXPECT_EQ(loaded.outcome.message, "'" + file + "'\n" + tooLarge) << name;
  }
}

}  // namespace
