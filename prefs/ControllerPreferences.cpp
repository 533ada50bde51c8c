/*
 * Reads, checks and writes the controller's own preferences. ReadControllerSettings fills the
 * dialog's starting values from the remote control. CheckControllerPreferences returns the first
 * refusal message, or nothing when the form passes. ApplyControllerPreferences takes a form that
 * passed that check, writes each setting, then saves the settings file and returns the error text
 * if the save fails.
 */
#include "prefs/ControllerPreferences.h"

#include <cerrno>
#include <cstring>

#include "common/PortText.h"
#include "link/KRTRemoteControl.h"
#include "model/AppFolders.h"
#include "prefs/ServiceFieldText.h"

ControllerSettings ReadControllerSettings(const KRTRemoteControl& remoteControl) {
  ControllerSettings settings;
  settings.saveAndRestore = remoteControl.GetSaveAndRestore();
  settings.udpListeningPort = remoteControl.GetUdpListeningPort();
  settings.tcpSourcePort = remoteControl.GetTcpSourcePort();
  settings.configurationFolder = remoteControl.GetDefaultConfigurationLocation();
  settings.statisticsFolder = remoteControl.GetDefaultStatisticsLocation();
  return settings;
}

std::optional<std::string> CheckControllerPreferences(const ControllerForm& form) {
  const std::optional<uint16_t> udp = ParsePortText(form.udpPortText);
  if (!udp) return InvalidPortText(kUdpListeningPortLabel, form.udpPortText);
  const std::optional<uint16_t> tcp = ParsePortText(form.tcpPortText);
  if (!tcp) return InvalidPortText(kTcpSourcePortLabel, form.tcpPortText);
  // The ports are compared only after both have parsed, so "65353" in both fields is refused here.
  if (*udp == *tcp) return std::string("UDP/TCP ports may not be equal!");
  if (form.configurationFolder.size() > kFolderBytes) return TooLongText(kConfigurationFolderLabel, kFolderBytes);
  if (form.statisticsFolder.size() > kFolderBytes) return TooLongText(kStatisticsFolderLabel, kFolderBytes);
  return std::nullopt;
}

std::optional<std::string> ApplyControllerPreferences(KRTRemoteControl& remoteControl, const ControllerForm& form) {
  remoteControl.SetSaveAndRestore(form.saveAndRestore ? 1 : 0);
  // value_or(0) can only be reached with a form that did not pass CheckControllerPreferences.
  remoteControl.SetUdpListeningPort(ParsePortText(form.udpPortText).value_or(0));
  remoteControl.SetTcpSourcePort(ParsePortText(form.tcpPortText).value_or(0));
  // An empty folder field stores the application's own folder instead of an empty path.
  remoteControl.SetDefaultConfigurationLocation(form.configurationFolder.empty() ? GetAppFolder(kFolderSavefiles)
                                                                                 : form.configurationFolder);
  remoteControl.SetDefaultStatisticsLocation(form.statisticsFolder.empty() ? GetAppFolder(kFolderStatistics)
                                                                           : form.statisticsFolder);
  // The settings are already in force before the save, so a failed save leaves them in effect.
  if (remoteControl.SaveConfig()) return std::nullopt;
  // The message appends strerror of errno as it stands right after SaveConfig returned false.
  return std::string("Error saving configuration:\n") + std::strerror(errno);
}
