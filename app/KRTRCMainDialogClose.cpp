// The main window's close, by its close box or by a signal: the services
// are let go of, each connection ends by the close's deadline, the open
// connections are saved once their threads have let go of their sockets,
// and what the connections that ended did not deliver is told.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "app/ServiceRowList.h"
#include "app/UnsentCommandsNotice.h"
#include "common/MessageBoxes.h"
#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "link/FlowClock.h"
#include "link/FlowRules.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/RecordCodec.h"

std::vector<uint8_t> KRTRCMainDialog::DisconnectAndCollectRecords(bool ask, bool& declined) {
  std::vector<uint8_t> buffer(kRecordLimit, 0);
  uint32_t position = 0;
  declined = false;
  for (KRTRCDaemonOverviewPanel* row : rows->Rows()) {
    KRTRemoteConnection* connection = row->GetConnection();
    if (!IsLoggedIn(connection)) continue;
    // Only whole records: one that does not fit is left out.
    const uint32_t start = position;
    if (SerializeObject(buffer.data(), kRecordLimit, position, connection) != kKRTStatusSuccess) position = start;
    if (!ask)
      connection->QueueCommand(kKRTMsgDisconnect, nullptr);
    else if (!row->Disconnect())
      declined = true;
  }
  buffer.resize(position);
  return buffer;
}

bool KRTRCMainDialog::SaveOpenConnections(const std::vector<uint8_t>& records) {
  return remoteControl->ReplaceSavedConnections(records.data(), records.size());
}

void KRTRCMainDialog::SaveOpenConnectionsOrSay(const std::vector<uint8_t>& records, bool box) {
  if (SaveOpenConnections(records)) return;
  const int error = errno;
  if (box)
    ShowErrorBox(
        this, wxString::Format("Could not save the open connections:\n%s", wxString::FromUTF8(std::strerror(error))));
  else
    std::fprintf(stderr, "krtrc: could not save the open connections: %s\n", std::strerror(error));
}

void KRTRCMainDialog::EndConnectionsInTime() const {
  const FlowClock::time_point deadline = FlowClock::Now() + flow::kCloseGoodbyeLimit;
  for (KRTRCDaemonOverviewPanel* row : rows->Rows()) {
    if (IsLoggedIn(row->GetConnection())) row->GetConnection()->EndBy(deadline);
  }
}

// Gives the queued disconnects time to reach the services. A service counts
// as logged in until its connection thread has sent the disconnect and left
// state Connected, not merely taken the command off the queue; its socket
// is let go of when the thread ends.
void KRTRCMainDialog::WaitUntilAllLoggedOut(int milliseconds) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    bool busy = false;
    for (const KRTRef<KRTRemoteConnection>& connection : remoteControl->GetConnections())
      busy = busy || IsLoggedIn(connection.get()) || connection->IsThreadRunning();
    if (!busy || std::chrono::steady_clock::now() >= end) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string KRTRCMainDialog::TakeEndingsText() const {
  std::vector<ServiceEnding> endings;
  for (KRTRCDaemonOverviewPanel* row : rows->Rows()) {
    // Taken by a tick whose box did not come before the close.
    const std::vector<ServiceEnding> untold = row->TakeUntoldEndings();
    endings.insert(endings.end(), untold.begin(), untold.end());
    const KRTRemoteConnection::Ending ending = row->GetConnection()->TakeEnding();
    if (ending)
      endings.push_back({::GetAddressText(row->GetConnection()), ending.notReached, ending.takenUnread,
                         ending.shownCarriedOut, ending.outOfMemory});
  }
  return ConnectionsEndedText(endings);
}

void KRTRCMainDialog::OnClose(wxCloseEvent& event) {
  closing = true;
  bool declined = false;
  const std::vector<uint8_t> records = DisconnectAndCollectRecords(true, declined);
  if (declined && event.CanVeto()) {
    closing = false;
    SaveOpenConnectionsOrSay(records, true);
    event.Veto();  // the user keeps a service with running groups: the window stays
    return;
  }
  EndConnectionsInTime();
  // Saved once the connections have let go of their sockets: on a system
  // out of descriptors the file still gets one.
  WaitUntilAllLoggedOut(int(flow::kCloseLimit.count()));
  SaveOpenConnectionsOrSay(records, true);
  // Said while the window is there to stand behind the box.
  const std::string endings = TakeEndingsText();
  if (!endings.empty()) ShowErrorBox(this, ToDisplayText(endings), "Error");
  Hide();
  Destroy();
}

void KRTRCMainDialog::StopBySignal() {
  closing = true;
  bool declined = false;
  const std::vector<uint8_t> records = DisconnectAndCollectRecords(false, declined);
  EndConnectionsInTime();
  WaitUntilAllLoggedOut(int(flow::kCloseLimit.count()));
  SaveOpenConnectionsOrSay(records, false);
  // Nobody waits for a box at a desktop's logout.
  const std::string endings = TakeEndingsText();
  if (!endings.empty()) std::fprintf(stderr, "krtrc: %s\n", endings.c_str());
  Hide();
  Destroy();
}
