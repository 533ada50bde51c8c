#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The controller's own settings and their file, rc_config.krtc: 160 bytes,
// integers big-endian, the rest zero.
//   0  save and restore open connections (0 or 1)
//   1  include IPv6 (0 or 1)
//   4  UDP listening port         6  TCP source port
//  16  default configuration folder, 64 bytes NUL-padded (no NUL at 64)
//  80  default statistics folder, the same way
#define KRT_REMOTE_CONTROL_SETTINGS(X)                                           \
  X(uint8_t, saveAndRestore, SaveAndRestore, 0)                                  \
  X(uint8_t, includeIPv6, IncludeIPv6, 0)                                        \
  X(uint16_t, udpListeningPort, UdpListeningPort, 65353)                         \
  X(uint16_t, tcpSourcePort, TcpSourcePort, 63625)                               \
  X(std::string, defaultConfigurationLocation, DefaultConfigurationLocation, "") \
  X(std::string, defaultStatisticsLocation, DefaultStatisticsLocation, "")

constexpr size_t kKRTSettingsFileSize = 160;
constexpr size_t kKRTSettingsFolderWidth = 64;

struct KRTRemoteControlSettings {
#define KRT_SETTING_MEMBER(type, name, Name, init) type name = init;
  KRT_REMOTE_CONTROL_SETTINGS(KRT_SETTING_MEMBER)
#undef KRT_SETTING_MEMBER
};

// Fills the 160-byte image; each folder is cut to 64 bytes at a character
// boundary.
void EncodeSettings(const KRTRemoteControlSettings& settings, uint8_t (&image)[kKRTSettingsFileSize]);
// Reads the first 160 bytes of a settings file. A shorter file is not a
// settings file: false, and `settings` keeps every value it had.
bool DecodeSettings(const uint8_t* data, size_t size, KRTRemoteControlSettings* settings);

// The file at `path` into `settings`; a missing, empty or short file leaves
// every setting as it was (false), and so does anything but a regular file
// (a symbolic link, a FIFO, a folder).
bool LoadSettingsFile(const std::string& path, KRTRemoteControlSettings* settings);
// All 160 bytes or nothing: on failure the old file stays and errno tells why.
bool SaveSettingsFile(const std::string& path, const KRTRemoteControlSettings& settings);
