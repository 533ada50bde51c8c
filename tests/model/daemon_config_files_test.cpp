/*
 * Checks the files a daemon model writes when asked to save its configuration: the settings block,
 * the interface records and the user records, each read back from the service data folder and
 * compared byte for byte with golden frames. Each test builds its model inside a fresh TempHome.
 * Record lists larger than 4,096 bytes must reach the file whole, the users file must be readable
 * by its owner only, an empty user list writes no users file, and a file that cannot be written
 * stops the files after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "support/GoldenFrames.h"
#include "support/TempHome.h"

namespace daemon_config_files_test {
namespace {

// The whole file as bytes, so a test compares it with a golden frame in one EXPECT_EQ.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

KRTRef<KRTDaemon> NewDaemon() {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 1, 0x1516, 1, 0, 0, 0, 0, ""));
  // The name set here fills the 64-byte text field of ConfigBlock's frame.
  daemon->SetStatisticsFile("stats.txt");
  return daemon;
}

// The block of NewDaemon's settings, both counts zero.
Bytes ConfigBlock() {
  return Bytes{0x01, 0x01, 0x00, 0x00, 0xFF, 0x48, 0xFF, 0x49, 0x15, 0x16, 0x00, 0x00}(
      {0x02, 0x4B, 0x52, 0xFF, 0x00, 0x00})({0x02, 0x4B, 0x52, 0xFF, 0x00, 0x00})(
      {0x02, 0x4B, 0x52, 0xFF, 0xFF, 0xFF})({10, 0, 0, 1})({172, 26, 1, 1})({192, 168, 255, 255})({0x20, 0x00})
      .Zeros(13)({0x01})({0x20, 0x00})
      .Zeros(13)({0x01})({0x20, 0x00})
      .Zeros(6)
      .Fill(0xFF, 8)({0x00, 0x00})(golden::U32(30))
      .Text("stats.txt", 64)
      .Zeros(20);
}

TEST(DaemonConfigFiles, WritesTheBlockAndTheInterfaces) {
  TempHome home;
  auto daemon = NewDaemon();
  auto* eth0 = new KRTNetIf("eth0", 2, "lab");
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x11};
  eth0->AddAddress(new KRTNetAddr(mac, kKRTAddrMAC));
  eth0->AddAddress(new KRTNetAddr(uint32_t(0xC0A80105)));
  daemon->InsertInterfaceSorted(eth0);
  // One call writes every file; the tests then read each one back from the service data folder.
  daemon->SaveConfiguration();

  const std::string folder = GetAppFolder(kFolderServiceData);
  EXPECT_EQ(ReadFile(folder + "config.krtc"), ConfigBlock().Vector());
  EXPECT_EQ(ReadFile(folder + "interfaces.krti"), golden::Interface().Vector());
}

TEST(DaemonConfigFiles, RecordsBeyondFourKilobytesAreWrittenWhole) {
  TempHome home;
  auto daemon = NewDaemon();
  Bytes expected;
  // 4,480 bytes is more than 4,096, so a write that stopped at 4 KB would cut the last records and
  // fail the comparison.
  for (int i = 0; i < 70; ++i) {  // 70 records of 64 bytes: 4,480 bytes
    std::string name = "if" + std::to_string(100 + i);
    daemon->InsertInterfaceSorted(new KRTNetIf(name, i, ""));
    // One 64-byte record per interface: header, the name in 16 bytes, 16 zeros, the index as a
    // 32-bit value and 24 zeros, in the order the interfaces were inserted.
    expected(golden::Header(1).Text(name.c_str(), 16).Zeros(16)(golden::U32(uint32_t(i))).Zeros(24));
  }
  daemon->SaveConfiguration();
  EXPECT_EQ(ReadFile(GetAppFolder(kFolderServiceData) + "interfaces.krti"), expected.Vector());
}

TEST(DaemonConfigFiles, UsersFileHoldsTheSortedUsersForTheOwnerOnly) {
  TempHome home;
  auto daemon = NewDaemon();
  daemon->AddUser(new KRTRemoteUser("zed", kKRTRoleDefaultUser, 1, "z", 0));
  daemon->AddUser(new KRTRemoteUser("adam", kKRTRoleAdministrator, 0, "a", 1));
  daemon->SaveConfiguration();
  const std::string path = GetAppFolder(kFolderServiceData) + "users.krtu";
  // "adam" was added second but is written first: the file follows the sorted user list, not the
  // insertion order.
  EXPECT_EQ(ReadFile(path), golden::User("adam", 0, 0, 1, "a")(golden::User("zed", 1, 1, 0, "z")).Vector());
  struct stat users {};
  ASSERT_EQ(stat(path.c_str(), &users), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for group or
  // others.
  EXPECT_EQ(users.st_mode & 0777, 0600u);
}

TEST(DaemonConfigFiles, UsersBeyondFourKilobytesAreWrittenWhole) {
  TempHome home;
  auto daemon = NewDaemon();
  Bytes expected;
  // 5,040 bytes passes 4,096, so the user records must also be written whole.
  for (int i = 0; i < 60; ++i) {  // 60 records of 84 bytes: 5,040 bytes
    std::string name = "user" + std::to_string(100 + i);
    daemon->AddUser(new KRTRemoteUser(name, kKRTRoleGuestUser, 0, "pw", 0));
    expected(golden::User(name.c_str(), 3, 0, 0, "pw"));
  }
  daemon->SaveConfiguration();
  EXPECT_EQ(ReadFile(GetAppFolder(kFolderServiceData) + "users.krtu"), expected.Vector());
}

TEST(DaemonConfigFiles, NoUsersWritesNoUsersFileButGoesOn) {
  TempHome home;
  auto daemon = NewDaemon();
  daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, ""));
  daemon->SaveConfiguration();
  const std::string folder = GetAppFolder(kFolderServiceData);
  EXPECT_FALSE(std::filesystem::exists(folder + "users.krtu"));
  // The interfaces file is still written: one 64-byte record for eth1.
  EXPECT_EQ(ReadFile(folder + "interfaces.krti").size(), 64u);
}

// A directory with the file's name makes that write fail. Neither later file may appear: for
// config.krtc, users.krtu is absent, and for users.krtu it is only the blocking directory, so the
// writes run config, then users, then interfaces.
TEST(DaemonConfigFiles, AFailedFileEndsTheChain) {
  for (const char* blocked : {"config.krtc", "users.krtu"}) {
    SCOPED_TRACE(blocked);
    TempHome home;
    auto daemon = NewDaemon();
    daemon->AddUser(new KRTRemoteUser("adam", kKRTRoleAdministrator, 0, "a", 0));
    daemon->InsertInterfaceSorted(new KRTNetIf("eth1", 3, ""));
    const std::string folder = GetAppFolder(kFolderServiceData);
    // A folder where a file would go cannot be replaced by it.
    std::filesystem::create_directory(folder + blocked);
    daemon->SaveConfiguration();
    EXPECT_FALSE(std::filesystem::is_regular_file(folder + "users.krtu"));
    EXPECT_FALSE(std::filesystem::exists(folder + "interfaces.krti"));
  }
}

}  // namespace
}  // namespace daemon_config_files_test
