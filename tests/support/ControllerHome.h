#pragma once
// What the loopback tests and benchmarks of the link share: a temporary home
// whose settings file names a free UDP listening port (and TCP source port 0),
// waits with a time limit, and hand-made datagrams, daemon records and saved
// connections.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/RemoteControlSettings.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/RecordCodec.h"
#include "support/LoopbackPorts.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

// A temporary HOME with the controller's settings file in it.
class ControllerHome {
 public:
  explicit ControllerHome(bool saveAndRestore = false) {
    settings.saveAndRestore = saveAndRestore;
    settings.udpListeningPort = FreeUdpPort();
    settings.tcpSourcePort = 0;  // every connection binds a port of its own
    settings.defaultConfigurationLocation = home.Path() + "/configurations/";
    settings.defaultStatisticsLocation = home.Path() + "/statistics/";
    SaveSettingsFile(File("rc_config.krtc"), settings);
  }
  // A file in the controller's folder.
  std::string File(const char* name) const { return GetAppFolder(kFolderControllerData) + name; }
  uint16_t UdpPort() const { return settings.udpListeningPort; }
  const std::string& Path() const { return home.Path(); }

  KRTRemoteControlSettings settings;

 private:
  TempHome home;
};

// Settings for the controller of the home in use: a UDP listening port of
// its own (so that no service announcing on this machine joins its list),
// TCP source port 0 and the default folders under that home. False when
// the file could not be written.
inline bool SaveSettingsOnAFreePort() {
  KRTRemoteControlSettings settings;
  settings.udpListeningPort = FreeUdpPort();
  settings.tcpSourcePort = 0;  // every connection binds a port of its own
  settings.defaultConfigurationLocation = GetAppFolder(kFolderSavefiles);
  settings.defaultStatisticsLocation = GetAppFolder(kFolderStatistics);
  return SaveSettingsFile(GetAppFolder(kFolderControllerData) + "rc_config.krtc", settings);
}

// The address of lab service `index` in 198.18.0.0/15, which is set aside
// for benchmarks: no machine of the test's own has it.
inline KRTRef<KRTNetAddr> LabAddress(size_t index) {
  const std::string text = "198.18." + std::to_string(index / 250) + "." + std::to_string(1 + index % 250);
  return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(text.c_str(), kKRTParseAny));
}

// A service model as an announcement carries it.
inline KRTRef<KRTDaemon> AnnouncedDaemon(uint16_t tcpPort, uint8_t anonymousLogin = 1) {
  return KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, anonymousLogin, tcpPort, 4, 0, 0, 0, 0, ""));
}

// A whole frame whose payload is the record of `object`.
inline std::vector<uint8_t> RecordFrame(uint16_t type, const KRTDefClass* object) {
  std::vector<uint8_t> frame(kRecordLimit);
  uint32_t position = kKRTFrameHeaderSize;
  SerializeObject(frame.data(), uint32_t(frame.size()), position, object);
  WriteFrameHeader(frame.data(), type, uint16_t(position));
  frame.resize(position);
  return frame;
}

// The saved connection of a service at `address`, as the program's close
// writes it: a start with restore on logs in to it again.
inline std::vector<uint8_t> SavedConnection(const std::string& address, uint16_t tcpPort) {
  KRTRef<KRTNetAddr> at = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address.c_str(), kKRTParseAny));
  KRTRef<KRTRemoteConnection> connection =
      KRTRef<KRTRemoteConnection>::Adopt(new KRTRemoteConnection(AnnouncedDaemon(tcpPort).get(), at.get(), nullptr, 1));
  std::vector<uint8_t> record(kRecordLimit);
  uint32_t position = 0;
  SerializeObject(record.data(), uint32_t(record.size()), position, connection.get());
  record.resize(position);
  return record;
}

// Sends one datagram from `fromAddress` (IPv4 text) to 127.0.0.1:`port`.
inline bool SendDatagram(const char* fromAddress, uint16_t port, const std::vector<uint8_t>& bytes) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in from{}, to{};
  from.sin_family = to.sin_family = AF_INET;
  inet_pton(AF_INET, fromAddress, &from.sin_addr);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(port);
  bool sent = bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
              sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
                  ssize_t(bytes.size());
  close(fd);
  return sent;
}
