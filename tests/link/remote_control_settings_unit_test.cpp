/*
 * Tests the settings image on its own, without a running controller: LoadSettingsFile fills a
 * settings struct from the file only when it holds at least 160 bytes and otherwise leaves the
 * struct untouched, SaveSettingsFile writes exactly 160 bytes, and EncodeSettings and
 * DecodeSettings do the same in memory. The image keeps byte 0 for save-and-restore, byte 1 for
 * IPv6, bytes 4 to 7 for the two ports with the high byte first, and 64-byte folder fields at 16
 * and 80, with everything else zero.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "link/RemoteControlSettings.h"
#include "model/AppFolders.h"
#include "support/TempHome.h"

namespace remote_control_settings_unit_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Settings that differ from the defaults in every field, so that a load
// that changes nothing is seen.
KRTRemoteControlSettings Marked() {
  // Every field differs from both the defaults and the test image, so a load that changes nothing
  // or only part of the struct shows up.
  KRTRemoteControlSettings s;
  s.saveAndRestore = 1;
  s.includeIPv6 = 1;
  s.udpListeningPort = 1111;
  s.tcpSourcePort = 2222;
  s.defaultConfigurationLocation = "/marked/config/";
  s.defaultStatisticsLocation = "/marked/stats/";
  return s;
}

// A settings image of `size` bytes; from 160 bytes on: save on, IPv6 off,
// ports 0x1234 and 0x5678, two folders.
Bytes Image(size_t size) {
  Bytes image(size, 0);
  const std::string config = "/data/cfg", stats = "/data/stats";
  if (size >= 160) {
    image[0] = 1;
    image[4] = 0x12, image[5] = 0x34, image[6] = 0x56, image[7] = 0x78;
    std::copy(config.begin(), config.end(), image.begin() + 16);
    std::copy(stats.begin(), stats.end(), image.begin() + 80);
  } else {
    // Short images are filled with nonzero bytes, so a loader that read them anyway would change
    // the fields.
    for (size_t i = 0; i < size; ++i) image[i] = 0x41;  // whatever a cut file holds
  }
  return image;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void ExpectSame(const KRTRemoteControlSettings& a, const KRTRemoteControlSettings& b, const char* name) {
  EXPECT_EQ(a.saveAndRestore, b.saveAndRestore) << name;
  EXPECT_EQ(a.includeIPv6, b.includeIPv6) << name;
  EXPECT_EQ(a.udpListeningPort, b.udpListeningPort) << name;
  EXPECT_EQ(a.tcpSourcePort, b.tcpSourcePort) << name;
  EXPECT_EQ(a.defaultConfigurationLocation, b.defaultConfigurationLocation) << name;
  EXPECT_EQ(a.defaultStatisticsLocation, b.defaultStatisticsLocation) << name;
}

TEST(RemoteControlSettings, LoadTable) {
  TempHome home;
  const std::string path = home.Path() + "/rc_config.krtc";
  KRTRemoteControlSettings fromImage = Marked();
  // These overwrite every Marked value, so only the image's contents can make a case that loads
  // pass.
  fromImage.saveAndRestore = 1;
  fromImage.includeIPv6 = 0;
  fromImage.udpListeningPort = 0x1234;
  fromImage.tcpSourcePort = 0x5678;
  fromImage.defaultConfigurationLocation = "/data/cfg";
  fromImage.defaultStatisticsLocation = "/data/stats";
  const struct {
    const char* name;
    bool present;
    size_t size;
    bool loads;
  } cases[] = {
      {"missing", false, 0, false},
      {"empty", true, 0, false},
      {"short by one byte", true, 159, false},
      {"a few bytes", true, 2, false},
      {"exact", true, 160, true},
      {"longer: the first 160 bytes count", true, 400, true},
  };
  for (const auto& c : cases) {
    // Removed first, so the "missing" case really has no file and each case starts clean.
    std::remove(path.c_str());
    if (c.present) WriteFile(path, Image(c.size));
    KRTRemoteControlSettings settings = Marked();
    EXPECT_EQ(LoadSettingsFile(path, &settings), c.loads) << c.name;
    // A failed load must leave the Marked values as they were.
    ExpectSame(settings, c.loads ? fromImage : Marked(), c.name);
  }
}

TEST(RemoteControlSettings, SavedImageIsExactAndReadsBack) {
  TempHome home;
  const std::string path = home.Path() + "/rc_config.krtc";
  KRTRemoteControlSettings settings = Marked();
  // A 64-byte folder fills its field, so the reader must stop at the field's end rather than look
  // for a NUL.
  settings.defaultConfigurationLocation = std::string(64, 'c');   // no room for a NUL
  settings.defaultStatisticsLocation = std::string(70, 's');      // cut to 64
  ASSERT_TRUE(SaveSettingsFile(path, settings));

  Bytes image;
  ASSERT_TRUE(ReadWholeFile(path, image));
  ASSERT_EQ(image.size(), 160u);
  Bytes expected(160, 0);
  expected[0] = 1, expected[1] = 1;
  expected[4] = 1111 >> 8, expected[5] = 1111 & 0xFF, expected[6] = 2222 >> 8, expected[7] = 2222 & 0xFF;
  std::fill(expected.begin() + 16, expected.begin() + 80, 'c');
  std::fill(expected.begin() + 80, expected.begin() + 144, 's');
  EXPECT_EQ(image, expected);

  KRTRemoteControlSettings back;
  ASSERT_TRUE(LoadSettingsFile(path, &back));
  // The 70-byte folder was cut to its first 64 bytes on save, so that is what reads back.
  settings.defaultStatisticsLocation.resize(64);
  ExpectSame(back, settings, "read back");
}

TEST(RemoteControlSettings, FolderCutKeepsWholeCharacters) {
  KRTRemoteControlSettings settings;
  // 63 ASCII bytes, then a two-byte character that would straddle the end.
  settings.defaultConfigurationLocation = std::string(63, 'a') + "\xC3\xA9";
  uint8_t image[kKRTSettingsFileSize];
  EncodeSettings(settings, image);
  KRTRemoteControlSettings back;
  ASSERT_TRUE(DecodeSettings(image, sizeof image, &back));
  EXPECT_EQ(back.defaultConfigurationLocation, std::string(63, 'a'));
}

TEST(RemoteControlSettings, UnwritableFolderFailsWithTheReason) {
  TempHome home;
  // Root writes into read-only folders; a file in place of the folder stops
  // everyone.
  const std::string notAFolder = home.Path() + "/controller";
  // Root can write into read-only folders, but nobody can create a file beneath a plain file, so
  // the save fails the same way for every user.
  std::ofstream(notAFolder) << "x";
  errno = 0;
  EXPECT_FALSE(SaveSettingsFile(notAFolder + "/rc_config.krtc", Marked()));
  EXPECT_EQ(errno, ENOTDIR);
}

}  // namespace
}  // namespace remote_control_settings_unit_test
