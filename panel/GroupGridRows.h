#pragma once
// What the rows of a page's group grid show, read from the model only for
// the rows someone asks for: a service may hold tens of thousands of groups,
// of which the grid shows a few dozen, and a page that read every row on
// every tick kept the GUI thread busy for minutes.
//
// Each tick gives the services as they stand (Update). A row is read when
// the grid draws it or the tick refreshes the rows in view, and kept: its
// settings' columns until the next rebuild, its live columns until the next
// tick. What a kept row holds is what the grid last drew of it, so a
// refresh can name the cells that changed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/KRTDaemon.h"
#include "model/KRTRef.h"
#include "panel/GroupRowView.h"

// One service's groups at a tick; its rows follow those of the services
// before it.
struct GridService {
  KRTRef<KRTDaemon> daemon;
  std::string daemonText;  // the address text, read before the model's lock is taken
  size_t groupCount = 0;
};

// A row as the grid shows it.
struct GridRow {
  GroupRowView view;
  // The status cell shows a ball: the row had a group when it was read. A
  // row whose group has gone keeps what it showed until the next rebuild.
  bool hasGroup = false;
  uint64_t rebuild = 0;  // the rebuild whose settings' columns it holds
  uint64_t tick = 0;     // the tick whose live columns it holds
};

// A cell a refresh found changed; the status column stands for the ball.
struct GridCell {
  size_t row;
  int column;
  bool operator==(const GridCell& other) const { return row == other.row && column == other.column; }
};

class GroupGridRows {
 public:
  // The tick's look at the services. A rebuild reads every row afresh, the
  // settings' columns too, and makes the rows the groups; otherwise rows
  // read their live columns again when next asked for, and rows past the
  // last group stay.
  void Update(std::vector<GridService> services, bool rebuild);
  size_t RowCount() const { return rowCount; }

  // The row, read from the model unless it was read since the tick. The
  // reference holds until the next call.
  const GridRow& Row(size_t row);
  // Reads the rows first..last (those in view) again and names the cells
  // whose text or ball differs from what they showed; every cell of a row
  // not read before.
  std::vector<GridCell> Refresh(size_t first, size_t last);

  // More rows than several tall grids show: past it the kept rows start
  // afresh, so that scrolling through every row keeps no copy of them all.
  static constexpr size_t kMaxKeptRows = 1024;

 private:
  // The tests count the rows kept and read (tests/support/GroupGridRowsProbe.h).
  friend class GroupGridRowsProbe;
  // Visits the rows read since the last rebuild, their settings as the
  // rebuild found them.
  template <typename Visit>
  void ForEachReadRow(Visit visit) const {
    for (const auto& [row, kept] : rows)
      if (kept.rebuild == rebuilds && row < rowCount) visit(kept);
  }
  // Rows read for the first time since the last rebuild, counted on.
  uint64_t FirstReads() const { return firstReads; }

  // Reads the row's group into `view` (its settings' columns too when
  // `withSettings`); false when no group stands at the row.
  bool ReadGroup(size_t row, bool withSettings, GroupRowView* view) const;
  // The service whose groups hold `row`, and the row's index among them.
  std::optional<std::pair<size_t, size_t>> Locate(size_t row) const;

  std::vector<GridService> services;
  std::vector<size_t> firstRows;  // of each service
  size_t groupRows = 0;           // rows that stand for groups
  size_t rowCount = 0;
  uint64_t rebuilds = 1;
  uint64_t ticks = 1;
  uint64_t firstReads = 0;
  std::unordered_map<size_t, GridRow> rows;
};
