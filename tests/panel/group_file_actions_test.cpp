// Saving and loading the page's files: whole or not at all, with a message
// for what went wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "model/AppFolders.h"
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
  FileOutcome saved = SaveGroupConfiguration(path, ShareUnitGroups(*daemon));
  ASSERT_TRUE(saved.ok) << saved.message;
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  LoadedGroups loaded = LoadGroupConfiguration(path, Context());
  EXPECT_TRUE(loaded.outcome.ok);
  ASSERT_EQ(loaded.groups.size(), 2u);
  EXPECT_EQ(loaded.groups[1]->GetId(), 2u);
}

TEST_F(GroupFileActionsTest, ARefusedGroupLeavesTheOldFile) {
  const std::string path = Path("config.krt");
  std::ofstream(path) << "old";
  KRTRef<KRTUnitGroup> hollow = NewGroup(3, "hollow");
  while (hollow->GetUnitCount() > 0) hollow->RemoveUnitAt(0);
  FileOutcome saved = SaveGroupConfiguration(path, {NewGroup(1), hollow});
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.message.find("\"hollow\""), std::string::npos);
  EXPECT_EQ(Contents(path), "old");
}

TEST_F(GroupFileActionsTest, AnUnwritableFolderGivesAMessage) {
  const std::string notAFolder = Path("plain");
  std::ofstream(notAFolder) << "x";
  FileOutcome saved = SaveGroupConfiguration(notAFolder + "/config.krt", {NewGroup(1)});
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
  // read, with any ending: no wait for a writer, the same message.
  ASSERT_EQ(mkfifo(Path("fifo.krt").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("fifo.ptpu").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Path("folder.ntp").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("device.ptpm").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", Path("device.krt").c_str()), 0);
  for (const char* name : {"missing.krt", "empty.krt", "junk.ntp", "config.txt", "fifo.krt", "fifo.ptpu", "folder.ntp",
                           "device.ptpm", "device.krt"}) {
    const std::string made(name);
    if (made == "empty.krt" || made == "junk.ntp" || made == "config.txt")
      std::ofstream(Path(name)) << (made == "empty.krt" ? "" : "<x>");
    LoadedGroups loaded = LoadGroupConfiguration(Path(name), Context());
    EXPECT_TRUE(loaded.groups.empty()) << name;
    EXPECT_FALSE(loaded.outcome.ok) << name;
    EXPECT_NE(loaded.outcome.message.find("holds no unit group"), std::string::npos) << name;
  }
}

}  // namespace
