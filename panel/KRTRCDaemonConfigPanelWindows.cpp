// The status and summary windows a click opens: how many (asking first when
// they are many), and in passes between the ticks.
#include <utility>

#include <wx/krtWx.h>

#include "common/MessageBoxes.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/PageActions.h"

void KRTRCDaemonConfigPanel::ShowStatusDetails() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!daemon) return;
  bool refused = false;
  std::deque<WindowRequest> requests =
      SelectedRowWindows(WindowKind::kStatusDetails, *daemon, SortIndicesAscending(groupGrid.SelectedRows()), connection, &refused);
  // Said once, however many of the selected groups are too big; the page may
  // be retired while the box is up.
  if (refused) ShowStatusDetailsRefused(this);
  if (!retired) OpenCountedWindows(WindowKind::kStatusDetails, std::move(requests));
}

void KRTRCDaemonConfigPanel::ShowStatisticsSummary() {
  HandlerScope scope(this);
  KRTRef<KRTDaemon> daemon = connection ? ShareDaemon(connection) : KRTRef<KRTDaemon>();
  if (!daemon) return;
  const GroupRows rows = SortIndicesAscending(groupGrid.SelectedRows());
  bool refused = false;
  std::deque<WindowRequest> requests =
      SelectedRowWindows(WindowKind::kStatisticsSummary, *daemon, rows, connection, &refused);
  if (rows.empty()) requests.push_back({true, KRTRef<KRTUnitGroup>(), KRTRef<KRTRemoteConnection>::Share(connection)});
  OpenCountedWindows(WindowKind::kStatisticsSummary, std::move(requests));
}

void KRTRCDaemonConfigPanel::OpenCountedWindows(WindowKind kind, std::deque<WindowRequest> requests) {
  HandlerScope scope(this);
  const size_t kept = statusWindows.size() + summaryWindows.size() + windowPasses.Waiting();
  const WindowCountVerdict verdict = DecideWindowCount(requests.size(), kept, kind);
  if (verdict.open == 0) {
    if (!verdict.text.empty()) ShowWarningBox(this, verdict.text, verdict.title);
    return;
  }
  if (verdict.ask && (!AskQuestion(this, verdict.text, verdict.title) || retired)) return;
  requests.resize(verdict.open);
  windowPasses.Open(std::move(requests), [this](const WindowRequest& request) {
    // A page that went while windows were still to come opens no more.
    if (retired) return windowPasses.Stop();
    if (request.summary)
      OpenStatisticsSummary(this, request.connection.get(), request.group.get());
    else
      OpenStatusDetails(this, request.group.get(), request.connection.get());
  });
}
