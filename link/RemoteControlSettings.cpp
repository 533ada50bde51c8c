/*
 * Converts the controller's settings to and from a fixed 160-byte image, and moves that image to
 * and from a file. EncodeSettings zeroes the image and then writes each field at its offset
 * through RecordBlock. DecodeSettings reads the same offsets back through RecordBlockView. Loading
 * reads the file and then decodes it; saving encodes and then writes the whole image at once.
 */
#include "link/RemoteControlSettings.h"

#include <cstring>
#include <vector>

#include "model/AppFolders.h"

#include "model/RecordBlock.h"
#include "model/RecordBlockView.h"
#include "model/WriteWholeFile.h"

namespace {

// Byte offsets into the image. Bytes 2–3, 8–15 and 144–159 (past the second 64-byte folder) belong
// to no field and stay zero.
enum SettingsOffset : uint32_t {
  kSaveAndRestoreAt = 0,
  kIncludeIPv6At = 1,
  kUdpPortAt = 4,
  kTcpPortAt = 6,
  kConfigurationFolderAt = 16,
  kStatisticsFolderAt = 80,
};

}  // namespace

void EncodeSettings(const KRTRemoteControlSettings& settings, uint8_t (&image)[kKRTSettingsFileSize]) {
  // Zeroes the bytes no field writes, so the padding and the gaps are always zero.
  std::memset(image, 0, sizeof image);
  RecordBlock block(image, kKRTSettingsFileSize);
  // Any nonzero value is stored as a set flag.
  block.PutFlag(kSaveAndRestoreAt, settings.saveAndRestore != 0);
  block.PutFlag(kIncludeIPv6At, settings.includeIPv6 != 0);
  block.PutU16(kUdpPortAt, settings.udpListeningPort);
  block.PutU16(kTcpPortAt, settings.tcpSourcePort);
  block.PutText(kConfigurationFolderAt, kKRTSettingsFolderWidth, settings.defaultConfigurationLocation);
  block.PutText(kStatisticsFolderAt, kKRTSettingsFolderWidth, settings.defaultStatisticsLocation);
}

bool DecodeSettings(const uint8_t* data, size_t size, KRTRemoteControlSettings* settings) {
  // Returning early leaves every member of `settings` untouched.
  if (!data || !settings || size < kKRTSettingsFileSize) return false;
  // Only the first 160 bytes are read, even when `size` is larger.
  RecordBlockView view(data, kKRTSettingsFileSize);
  settings->saveAndRestore = view.GetFlag(kSaveAndRestoreAt);
  settings->includeIPv6 = view.GetFlag(kIncludeIPv6At);
  settings->udpListeningPort = view.GetU16(kUdpPortAt);
  settings->tcpSourcePort = view.GetU16(kTcpPortAt);
  settings->defaultConfigurationLocation = view.GetText(kConfigurationFolderAt, kKRTSettingsFolderWidth);
  settings->defaultStatisticsLocation = view.GetText(kStatisticsFolderAt, kKRTSettingsFolderWidth);
  return true;
}

bool LoadSettingsFile(const std::string& path, KRTRemoteControlSettings* settings) {
  std::vector<uint8_t> bytes;
  // Decoding runs only after the read succeeded.
  return ReadOwnFile(path, kKRTSettingsFileSize, bytes) && DecodeSettings(bytes.data(), bytes.size(), settings);
}

bool SaveSettingsFile(const std::string& path, const KRTRemoteControlSettings& settings) {
  uint8_t image[kKRTSettingsFileSize];
  EncodeSettings(settings, image);
  return WriteWholeFile(path, image, sizeof image, 0666);  // ordinary permissions, less the umask
}
