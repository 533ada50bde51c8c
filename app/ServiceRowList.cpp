#include "app/ServiceRowList.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <optional>
#include <utility>

#include "app/ConnectionAgeing.h"
#include "app/KRTRCDaemonOverviewPanel.h"
#include "app/KRTRCMainDialog.h"
#include "link/ConnectionAccess.h"
#include "link/FrameHeader.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/ListenFailure.h"
#include "model/TimeOfDay.h"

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
}

void ServiceRowList::StopPasses() { passTimer.Stop(); }

size_t ServiceRowList::Tick(int phase, bool showIPv6) {
  // The link's listeners wait for its lock: it is held only while the
  // connections are aged and their values read.
  const std::vector<GatheredService> services = Gather(true, 0);
  Update(services, 0, phase, showIPv6);
  QueueRowPass(services.size());
  return services.size();
}

void ServiceRowList::MakeWaitingRows(int phase, bool showIPv6) {
  // Only the services still without a row: ageing and refreshing the rows
  // made already are the tick's.
  const size_t first = rows.size();
  const std::vector<GatheredService> services = Gather(false, first);
  Update(services, first, phase, showIPv6);
  QueueRowPass(first + services.size());
}

std::vector<ServiceRowList::GatheredService> ServiceRowList::Gather(bool age, size_t first) {
  std::vector<GatheredService> services;
  KRTRemoteControl* remoteControl = window.GetRemoteControl();
  KRTLock holdList(remoteControl);
  const size_t count = remoteControl->GetConnectionCount();
  if (first < count) services.reserve(count - first);
  for (size_t i = first; i < count; ++i) {
    KRTRemoteConnection* connection = remoteControl->GetConnection(i);
    if (age) {
      KRTLock hold(connection);
      KRTTimeOfDay lastRecord = connection->GetLastDaemonRecordTime();
      const KRTAgeing ageing =
          AgeConnection(connection->GetState(), IsEnteredByHand(connection), GetElapsedMicroseconds(&lastRecord));
      if (ageing.state != connection->GetState()) connection->SetState(ageing.state);
      if (ageing.queueDisconnect) connection->QueueCommand(kKRTMsgDisconnect, nullptr);
    }
    services.push_back({KRTRef<KRTRemoteConnection>::Share(connection), ReadRowSnapshot(connection)});
  }
  return services;
}

void ServiceRowList::Update(const std::vector<GatheredService>& services, size_t first, int phase, bool showIPv6) {
  // New rows are made unseen and the list drawn once, after one layout for
  // all of them: a layout per row made a burst of services freeze the
  // window for minutes.
  std::optional<wxWindowUpdateLocker> frozen;
  if (first + services.size() > rows.size()) frozen.emplace(&list);
  UpdateRows(services, first, phase);
  if (ShowOrHideIPv6Rows(services, first, showIPv6)) changed = true;
  if (changed) LayOut();
}

void ServiceRowList::UpdateRows(const std::vector<GatheredService>& services, size_t first, int phase) {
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
  for (size_t i = first; i < end; ++i) {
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
  row->CreateControls();  // registers the row
  // A row's size is fixed by its layout: the list's layout takes it as it
  // stands instead of asking every row.
  row->SetMinSize(row->GetBestSize());
}

void ServiceRowList::Add(KRTRCDaemonOverviewPanel* row, size_t index) {
  list.GetSizer()->Insert(index, row, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 10);
  changed = true;
  rows.push_back(row);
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

void ServiceRowList::QueueRowPass(size_t serviceCount) {
  if (rows.size() < serviceCount && !passTimer.IsRunning()) passTimer.StartOnce(kRowPassDelayMilliseconds);
}

void ServiceRowList::LayOut() {
  changed = false;
  list.FitInside();
  list.Layout();
  window.Refresh(true);
}

std::string ServiceRowList::DiscoveryNoticeOnMainPageTick() {
  KRTRemoteControl* remoteControl = window.GetRemoteControl();
  const ListenFailure failure = remoteControl->GetListenFailure();
  return discoveryNotice.OnMainPageTick(remoteControl->GetIgnoredAnnouncementCount(),
                                        KRTRemoteControl::kDiscoveredServiceLimit,
                                        failure.error != 0 ? FormatListenFailure(failure) : std::string());
}
