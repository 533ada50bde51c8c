#include "app/ServiceRowList.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/ConnectionAgeing.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "app/ProgramWindows.h"
#include "common/OpenModalDialogs.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/ListenFailure.h"
#include "link/LoginState.h"
#include "model/TimeOfDay.h"

static_assert(DiscoveryNotice::kIgnoringHoldTicks * KRTRCMainDialog::kTickMilliseconds * 1000 == kKRTSilenceLimitMicros,
              "the notice stands as long as the silence rule");

namespace {

// A row goes because its service left the link's list, which no longer
// ends that service's session at close: a login a dialog of the row began
// meanwhile is given up here.
void LetGoOf(KRTRemoteConnection* connection) {
  if (!connection->AbandonLogin() && IsLoggedIn(connection)) connection->QueueCommand(kKRTMsgDisconnect, nullptr);
}

}  // namespace

ServiceRowList::ServiceRowList(KRTRCMainDialog& window, krtScrolledWindow& list, std::function<void()> passDue)
    : window(window), list(list), passTimer(std::move(passDue)) {
  list.SetSizer(new wxBoxSizer(wxHORIZONTAL));
}

ServiceRowList::~ServiceRowList() {
  passTimer.Stop();
  // The list's sizer lets go of the rows first: each row would otherwise
  // look itself up in the sizer's list as it goes.
  if (list.GetSizer()) list.GetSizer()->Clear(false);
  while (!rows.empty()) {
    delete rows.back();
    rows.pop_back();
  }
  for (KRTRCDaemonOverviewPanel* row : leaving) {
    LetGoOf(row->GetConnection());
    delete row;
  }
}

void ServiceRowList::StopPasses() { passTimer.Stop(); }

size_t ServiceRowList::Tick(int phase, bool showIPv6) {
  // The link's listeners wait for its lock: it is held only while the
  // connections are aged and their values read.
  const Gathered gathered = Gather(true, 0);
  discoveryNotice.OnTick(gathered.ignoredAnnouncements);
  Update(gathered, phase, showIPv6, true);
  return gathered.services.size();
}

void ServiceRowList::MakeWaitingRows(int phase, bool showIPv6) {
  // Only the services still without a row: ageing and refreshing the rows
  // made already are the tick's.
  Update(Gather(false, rows.size()), phase, showIPv6, false);
}

ServiceRowList::Gathered ServiceRowList::Gather(bool age, size_t first) {
  Gathered gathered;
  KRTRemoteControl* remoteControl = window.GetRemoteControl();
  KRTLock holdList(remoteControl);
  gathered.ignoredAnnouncements = remoteControl->GetIgnoredAnnouncementCount();
  gathered.givenUp = remoteControl->GetGivenUpCount();
  // A service that gave its place has its successor at its index: the whole
  // list is read to find their rows.
  gathered.first = gathered.givenUp != givenUpSeen || replacing ? 0 : first;
  std::vector<GatheredService>& services = gathered.services;
  const size_t count = remoteControl->GetConnectionCount();
  if (gathered.first < count) services.reserve(count - gathered.first);
  for (size_t i = gathered.first; i < count; ++i) {
    KRTRemoteConnection* connection = remoteControl->GetConnection(i);
    if (age) {
      KRTLock hold(connection);
      const int64_t silence = StandingClock::NowMicros() - connection->GetLastHeardMicros();
      const KRTAgeing ageing = AgeConnection(connection->GetState(), IsUnheardByHand(connection), silence);
      if (ageing.state != connection->GetState()) connection->SetState(ageing.state);
      if (ageing.queueDisconnect) connection->QueueCommand(kKRTMsgDisconnect, nullptr);
    }
    services.push_back({KRTRef<KRTRemoteConnection>::Share(connection), ReadRowSnapshot(connection)});
  }
  return gathered;
}

void ServiceRowList::Update(const Gathered& gathered, int phase, bool showIPv6, bool refreshRows) {
  const std::vector<GatheredService>& services = gathered.services;
  const bool replace = gathered.givenUp != givenUpSeen || replacing;
  {
    // New rows are made unseen and the list drawn once, after one layout
    // for all of them: a layout per row made a burst of services freeze
    // the window for minutes.
    std::optional<wxWindowUpdateLocker> frozen;
    if (replace || gathered.first + services.size() > rows.size()) frozen.emplace(&list);
    if (replace) {
      givenUpSeen = gathered.givenUp;
      replacing = ReplaceRowsOfGoneServices(services, phase);
    }
    UpdateRows(services, gathered.first, refreshRows ? gathered.first : rows.size(), phase);
    if (ShowOrHideIPv6Rows(services, gathered.first, showIPv6)) changed = true;
    if (changed)
      LayOut();
    else if (redrawWhole)
      window.Refresh(true);
    redrawWhole = false;
  }
  const bool rowsToDelete = DeleteLeavingRows();
  QueueRowPass(gathered.first + services.size(), rowsToDelete || replacing);
}

bool ServiceRowList::ReplaceRowsOfGoneServices(const std::vector<GatheredService>& services, int phase) {
  // Row i is the row of service i: a row whose service is not the one at
  // its index belongs to a service that gave its place there.
  const auto started = std::chrono::steady_clock::now();
  bool replaced = false;
  for (size_t i = 0; i < rows.size() && i < services.size(); ++i) {
    if (rows[i]->GetConnection() == services[i].connection.get()) continue;
    if (replaced && std::chrono::steady_clock::now() - started >= kRowMakingTime) return true;
    replaced = true;
    loginsAwaited[i] = false;
    // A flood of new senders turns the list over many times a second: the
    // row shows its successor where nothing of it may be waiting, and costs
    // no more than a refresh then (no window made or laid out).
    if (!AnyModalDialogOpen() && !AnyPopupMenuOpen()) {
      const auto held = KRTRef<KRTRemoteConnection>::Share(rows[i]->GetConnection());
      if (rows[i]->TakeOver(services[i].connection.get())) {
        LetGoOf(held.get());
        rows[i]->ShowService(services[i].service, phase);
        redrawWhole = true;
        continue;
      }
    }
    KRTRCDaemonOverviewPanel* gone = rows[i];
    list.GetSizer()->Detach(gone);
    gone->LeaveList();
    gone->Hide();
    leaving.push_back(gone);
    rows.erase(rows.begin() + long(i));
    MakeRow(i, services[i]);  // in the same place: no other row moves
  }
  return false;
}

bool ServiceRowList::DeleteLeavingRows() {
  if (leaving.empty() || AnyModalDialogOpen() || AnyPopupMenuOpen()) return false;
  // A flood of new services replaces rows by the hundred: they go over
  // several passes, as they are made.
  const auto started = std::chrono::steady_clock::now();
  while (!leaving.empty()) {
    if (std::chrono::steady_clock::now() - started >= kRowMakingTime) return true;
    KRTRCDaemonOverviewPanel* row = leaving.back();
    leaving.pop_back();
    LetGoOf(row->GetConnection());
    delete row;  // its page and its reference to the connection with it
  }
  return false;
}

void ServiceRowList::UpdateRows(const std::vector<GatheredService>& services, size_t first, size_t from, int phase) {
  bool added = false;  // at least one row is made in a pass
  const size_t end = first + services.size();
  if (loginsAwaited.size() < end) loginsAwaited.resize(end, false);
  // A row is a toolkit window, a fraction of a millisecond to make: a
  // thousand made at once would hold the window for a long moment. A few
  // new rows are made at once; a burst gets its rows over several passes,
  // each making rows for a bounded time, with events handled in between.
  // A connection without its row yet is passed over until it has one.
  const auto started = std::chrono::steady_clock::now();
  const bool burst = end > rows.size() + kRowsMadeAtOnce;
  for (size_t i = std::max(first, from); i < end; ++i) {
    const GatheredService& gathered = services[i - first];
    const bool newRow = i >= rows.size();
    if (newRow) {
      if (burst && added && std::chrono::steady_clock::now() - started >= kRowMakingTime) break;
      MakeRow(i, gathered);
      added = true;
    }
    // The start logs restored services in on their own threads while the
    // window shows: one that does not get in is offered its connect dialog
    // once its login has ended.
    bool awaited = loginsAwaited[i];
    if (TakesConnectDialog(newRow, awaited, gathered.service.enteredByHand, gathered.service.state)) {
      KRTRCDaemonOverviewPanel* row = rows[i];
      window.RunModal(row, [row] { row->ConnectService(); });
    }
    loginsAwaited[i] = awaited;
    rows[i]->ShowService(gathered.service, phase);
  }
}

void ServiceRowList::MakeRow(size_t index, const GatheredService& gathered) {
  auto* row = new KRTRCDaemonOverviewPanel();
  row->SetMainWindow(&window);
  row->SetConnection(gathered.connection.get());
  row->SetIndex(static_cast<uint32_t>(index));
  row->Create(&list);
  row->CreateControls();
  // In the list before its first refresh: a page it makes finds its row.
  Insert(row, index);
  row->UpdateStatus(0);
  // A row's size is fixed by its layout: the list's layout takes it as it
  // stands instead of asking every row.
  row->SetMinSize(row->GetBestSize());
}

void ServiceRowList::Insert(KRTRCDaemonOverviewPanel* row, size_t index) {
  list.GetSizer()->Insert(index, row, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 10);
  changed = true;
  rows.insert(rows.begin() + long(std::min(index, rows.size())), row);
}

KRTRCDaemonOverviewPanel* ServiceRowList::Find(const KRTRemoteConnection* connection) const {
  for (KRTRCDaemonOverviewPanel* row : rows)
    if (row->GetConnection() == connection) return row;
  return nullptr;
}

bool ServiceRowList::ShowOrHideIPv6Rows(const std::vector<GatheredService>& services, size_t first, bool show) {
  bool shownOrHidden = false;
  for (size_t i = first; i < first + services.size() && i < rows.size(); ++i) {
    if (!services[i - first].service.isIPv6 || rows[i]->IsShown() == show) continue;
    rows[i]->Show(show);
    shownOrHidden = true;
  }
  return shownOrHidden;
}

void ServiceRowList::QueueRowPass(size_t serviceCount, bool rowsToReplaceOrDelete) {
  if ((rows.size() < serviceCount || rowsToReplaceOrDelete) && !passTimer.IsRunning())
    passTimer.StartOnce(kRowPassDelayMilliseconds);
}

void ServiceRowList::LayOut() {
  changed = false;
  list.FitInside();
  list.Layout();
  window.Refresh(true);
}

std::string ServiceRowList::DiscoveryNoticeText() const {
  const ListenFailure failure = window.GetRemoteControl()->GetListenFailure();
  return discoveryNotice.Text(KRTRemoteControl::kDiscoveredServiceLimit,
                              failure.error != 0 ? FormatListenFailure(failure) : std::string());
}
