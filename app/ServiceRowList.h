#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "app/DiscoveryNotice.h"
#include "app/RowView.h"
#include "model/KRTRef.h"

class krtScrolledWindow;
class KRTRCDaemonOverviewPanel;
class KRTRCMainDialog;
class KRTRemoteConnection;

// The Main page's list of service rows: one row per connection of the link,
// in the link's order. The main window's tick hands it each pass; it ages
// the connections, makes the rows a burst of services still waits for
// (over passes of its own between ticks), refreshes the rows and keeps what
// the status text says about discovery. Rows go only when the list goes.
class ServiceRowList {
 public:
  // New rows made in one pass: all of them when there are at most this many,
  // otherwise as many as this time allows (at least one), so that the window
  // keeps answering while a burst of services gets its rows. A tick that
  // leaves rows unmade queues a pass of row making after the events waiting.
  static constexpr size_t kRowsMadeAtOnce = 16;
  static constexpr std::chrono::milliseconds kRowMakingTime{20};
  // The wait before such a pass: long enough for the timers and input that
  // are due to come first.
  static const int kRowPassDelayMilliseconds = 10;

  // The rows go into `list`, which the list lays out. `passDue` runs when a
  // pass between ticks is due: the window calls MakeWaitingRows from it
  // under the same care as a tick (no lock held, modal work collected).
  ServiceRowList(KRTRCMainDialog& window, krtScrolledWindow& list, std::function<void()> passDue);
  // Deletes the rows.
  ~ServiceRowList();
  ServiceRowList(const ServiceRowList&) = delete;
  ServiceRowList& operator=(const ServiceRowList&) = delete;

  // The tick's pass: ages every connection, makes missing rows (for a
  // bounded time in a burst), refreshes every row and shows or hides the
  // IPv6 ones. Gives the number of services listed.
  size_t Tick(int phase, bool showIPv6);
  // A pass between ticks: only the services still without a row.
  void MakeWaitingRows(int phase, bool showIPv6);
  // Stops the passes: the window is going.
  void StopPasses();

  // A new row takes its place in the list at `index` (its own registration).
  void Add(KRTRCDaemonOverviewPanel* row, size_t index);
  const std::vector<KRTRCDaemonOverviewPanel*>& Rows() const { return rows; }
  // The row of a connection, or null while it has none.
  KRTRCDaemonOverviewPanel* Find(const KRTRemoteConnection* connection) const;

  // One tick of the Main page's status text: what it says about discovery
  // in place of the scanning text, or "".
  std::string DiscoveryNoticeOnMainPageTick();

 private:
  // What the rows show, gathered under the link's lock; rows are made and
  // refreshed after it is released. `services` holds the connections from
  // index `first` on.
  struct GatheredService {
    KRTRef<KRTRemoteConnection> connection;
    RowSnapshot service;
  };
  // `age`: the tick's ageing of each connection first.
  std::vector<GatheredService> Gather(bool age, size_t first);
  // Rows from `first` on: made when missing, then refreshed.
  void Update(const std::vector<GatheredService>& services, size_t first, int phase, bool showIPv6);
  void UpdateRows(const std::vector<GatheredService>& services, size_t first, int phase);
  void MakeRow(size_t index, const GatheredService& gathered);
  // Whether a row was shown or hidden.
  bool ShowOrHideIPv6Rows(const std::vector<GatheredService>& services, size_t first, bool show);
  // Between ticks, while a burst still waits for rows.
  void QueueRowPass(size_t serviceCount);
  // One layout of the list for every row added, shown, hidden or gone since
  // the last.
  void LayOut();

  // Fires once after a pass that left rows unmade; a timer, not a queued
  // call, so that input and drawing get their turn between two passes.
  class PassTimer : public wxTimer {
   public:
    explicit PassTimer(std::function<void()> due) : due(std::move(due)) {}
    void Notify() override { due(); }

   private:
    std::function<void()> due;
  };

  KRTRCMainDialog& window;
  krtScrolledWindow& list;
  std::vector<KRTRCDaemonOverviewPanel*> rows;
  // Per row: made while a login of the start was under way, which has not
  // ended yet.
  std::vector<bool> loginsAwaited;
  // Rows came or went since the list was last laid out.
  bool changed = false;
  PassTimer passTimer;
  DiscoveryNotice discoveryNotice;
};
