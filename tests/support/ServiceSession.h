#pragma once
// The controller's settings for a test: a free UDP port for the listeners,
// any local TCP port for the connections, and whether open connections are
// saved at close. Written before the main window (and with it the link)
// starts. And the anonymous login through the connect dialog.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/KRTRCDaemonConnectDialog.h"
#include "model/AppFolders.h"
#include "support/ConnectDialogControls.h"
#include "support/LoopbackPorts.h"
#include "support/MessageBoxHook.h"

inline std::string ControllerFile(const char* name) { return GetAppFolder(kFolderControllerData) + name; }

inline void WriteControllerSettings(uint16_t udpPort, bool saveAndRestore, bool includeIPv6 = false) {
  std::vector<char> image(160, 0);
  image[0] = saveAndRestore ? 1 : 0;
  image[1] = includeIPv6 ? 1 : 0;
  image[4] = char(udpPort >> 8);
  image[5] = char(udpPort & 0xFF);
  // TCP source port 0: each connection gets a port of its own.
  std::ofstream(ControllerFile("rc_config.krtc"), std::ios::binary).write(image.data(), image.size());
}

// Answers the next connect dialog with an anonymous login at the port the
// service listens on, inside the dialog's own modal loop.
inline void LogInAnonymouslyWhenAsked(MessageBoxHook& hook, uint16_t port) {
  hook.OnOtherDialog([port](wxDialog* dialog) {
    auto* connect = dynamic_cast<KRTRCDaemonConnectDialog*>(dialog);
    if (!connect) return int(wxID_CANCEL);
    connect->CallAfter([connect, port] {
      AnonymousBoxOf(connect)->SetValue(true);
      PortFieldOf(connect)->ChangeValue(wxString::Format("%u", port));
      wxCommandEvent ok(wxEVT_BUTTON, KRTRCDaemonConnectDialog::kOkId);
      connect->ProcessWindowEvent(ok);
      if (connect->IsModal()) connect->EndModal(wxID_CANCEL);  // the login failed
    });
    return int(wxID_NONE);  // show it
  });
}
