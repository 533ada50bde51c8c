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
// (over passes of its own between ticks), gives the row of a service that
// gave its place in the link's list to its successor, refreshes the rows and
// keeps what the status text says about discovery.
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
  // Deletes the rows, those leaving too.
  ~ServiceRowList();
  ServiceRowList(const ServiceRowList&) = delete;
  ServiceRowList& operator=(const ServiceRowList&) = delete;

  // The tick's pass: ages every connection, replaces the rows of services
  // that gave their place, makes missing rows (for a bounded time in a
  // burst), refreshes every row and shows or hides the IPv6 ones. Gives the
  // number of services listed.
  size_t Tick(int phase, bool showIPv6);
  // A pass between ticks: the services still without a row, and the rows
  // still to be replaced or deleted.
  void MakeWaitingRows(int phase, bool showIPv6);
  // Stops the passes: the window is going.
  void StopPasses();

  const std::vector<KRTRCDaemonOverviewPanel*>& Rows() const { return rows; }
  // The row of a connection, or null while it has none.
  KRTRCDaemonOverviewPanel* Find(const KRTRemoteConnection* connection) const;

  // What the Main page's status text says about discovery in place of the
  // scanning text, or "".
  std::string DiscoveryNoticeText() const;

 private:
  // What the rows show, gathered under the link's lock; rows are made and
  // refreshed after it is released. `services` holds the connections from
  // index `first` on: from 0 when services have given their place since
  // the last look, whose rows are to be replaced.
  struct GatheredService {
    KRTRef<KRTRemoteConnection> connection;
    RowSnapshot service;
  };
  struct Gathered {
    std::vector<GatheredService> services;
    size_t first = 0;
    uint64_t givenUp = 0;
    uint64_t ignoredAnnouncements = 0;
  };
  // `age`: the tick's ageing of each connection first.
  Gathered Gather(bool age, size_t first);
  // `refreshRows`: the tick's refresh of the rows made already (a pass
  // makes rows only).
  void Update(const Gathered& gathered, int phase, bool showIPv6, bool refreshRows);
  // Rows of services that gave their place (`services` is the whole list)
  // show their successors, or, while a dialog or menu is open, leave the
  // list's window, to be deleted later (DeleteLeavingRows), and their
  // successors' new rows take their places; for a bounded time. True when
  // some are left for the next pass.
  bool ReplaceRowsOfGoneServices(const std::vector<GatheredService>& services, int phase);
  // Rows from `from` on (at least `first`): made when missing, then
  // refreshed.
  void UpdateRows(const std::vector<GatheredService>& services, size_t first, size_t from, int phase);
  void MakeRow(size_t index, const GatheredService& gathered);
  // A new row takes its place at `index`, before its connect action can run.
  void Insert(KRTRCDaemonOverviewPanel* row, size_t index);
  // Whether a row was shown or hidden.
  bool ShowOrHideIPv6Rows(const std::vector<GatheredService>& services, size_t first, bool show);
  // Deletes leaving rows for a bounded time, none while a dialog or menu is
  // open (a handler of the row may wait in it). True when some are left
  // that could go now.
  bool DeleteLeavingRows();
  // Between ticks, while a burst still waits for rows, or rows are still to
  // be replaced or deleted.
  void QueueRowPass(size_t serviceCount, bool rowsToReplaceOrDelete);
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
  // Hidden, out of the list's layout, waiting to be deleted.
  std::vector<KRTRCDaemonOverviewPanel*> leaving;
  // The link's count of services that gave their place, as last seen, and
  // whether rows of some of them are still to be replaced.
  uint64_t givenUpSeen = 0;
  bool replacing = false;
  // Per row: made while a login of the start was under way, which has not
  // ended yet.
  std::vector<bool> loginsAwaited;
  // Rows came or went since the list was last laid out.
  bool changed = false;
  // Rows showed successors in place: the window is drawn whole once, as
  // when rows come or go (what is drawn whole tells an onlooker that the
  // list changed, not a row's figures).
  bool redrawWhole = false;
  PassTimer passTimer;
  DiscoveryNotice discoveryNotice;
};
