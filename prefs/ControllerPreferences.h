#pragma once
// The decisions of the controller's own preferences: its working values,
// OK's checks and OK's writing, without a window type.
#include <cstdint>
#include <optional>
#include <string>

class KRTRemoteControl;

// The labels of the fields, each written here once: the dialog shows them
// and OK's messages name the fields by them.
constexpr char kUdpListeningPortLabel[] = "UDP Listening Port (def.: 65353):";
constexpr char kTcpSourcePortLabel[] = "TCP Source Port (def.: 63625):";
constexpr char kConfigurationFolderLabel[] = "Default Configuration Location:";
constexpr char kStatisticsFolderLabel[] = "Default Statistics Location:";

// The five settings the dialog edits.
struct ControllerSettings {
  uint8_t saveAndRestore = 0;
  uint16_t udpListeningPort = 0;
  uint16_t tcpSourcePort = 0;
  std::string configurationFolder;
  std::string statisticsFolder;
};

// Each setting read under the remote control's lock.
ControllerSettings ReadControllerSettings(const KRTRemoteControl& remoteControl);

// The fields at OK: the ports as their texts stand, the folders as UTF-8.
struct ControllerForm {
  bool saveAndRestore = false;
  std::string udpPortText;
  std::string tcpPortText;
  std::string configurationFolder;
  std::string statisticsFolder;
};

// The first refusal ("Error"): the UDP port, the TCP port, equal ports, then
// a folder that does not fit its 64 bytes.
std::optional<std::string> CheckControllerPreferences(const ControllerForm& form);

// Writes a checked form into the remote control, one setting per hold of its
// lock (an empty folder becomes its default), where it takes effect at once,
// then saves the settings file. The message when the file could not be
// written (the settings stay in force for this run).
std::optional<std::string> ApplyControllerPreferences(KRTRemoteControl& remoteControl, const ControllerForm& form);
