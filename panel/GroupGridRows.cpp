/*
 * Keeps the grid's rows over a list of services, each owning a run of consecutive rows, and reads
 * a row only when it is asked for. Update bumps a tick, and on a rebuild a rebuild count too. Row
 * rereads a row's settings once a rebuild and its changing parts once a tick, and Refresh compares
 * rows before and after that reread to list the cells to redraw.
 */
#include "panel/GroupGridRows.h"

#include <algorithm>

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

void GroupGridRows::Update(std::vector<GridService> given, bool rebuild) {
  services = std::move(given);
  firstRows.clear();
  groupRows = 0;
  for (const GridService& service : services) {
    firstRows.push_back(groupRows);
    groupRows += service.groupCount;
  }
  ++ticks;
  if (!rebuild) {
    // Without a rebuild the row count only grows, so rows the grid still shows past vanished
    // groups stay until the next rebuild.
    rowCount = std::max(rowCount, groupRows);
    return;
  }
  ++rebuilds;
  rowCount = groupRows;
  // Rows that went with their groups are gone from the grid too.
  for (auto it = rows.begin(); it != rows.end();) it = it->first >= rowCount ? rows.erase(it) : std::next(it);
}

const GridRow& GroupGridRows::Row(size_t row) {
  auto found = rows.find(row);
  if (found == rows.end()) {
    // The cache is bounded by dropping every kept row at once when it reaches kMaxKeptRows rows.
    if (rows.size() >= kMaxKeptRows) rows.clear();
    found = rows.emplace(row, GridRow()).first;
  }
  GridRow& kept = found->second;
  if (kept.rebuild != rebuilds) {
    // A row whose group has gone since the tick keeps what it showed.
    GroupRowView view;
    if (ReadGroup(row, true, &view)) {
      kept.view = std::move(view);
      kept.hasGroup = true;
    }
    kept.rebuild = rebuilds;
    kept.tick = ticks;
    ++firstReads;
  } else if (kept.tick != ticks) {
    ReadGroup(row, false, &kept.view);
    kept.tick = ticks;
  }
  return kept;
}

std::vector<GridCell> GroupGridRows::Refresh(size_t first, size_t last) {
  std::vector<GridCell> changed;
  for (size_t row = first; row <= last && row < rowCount; ++row) {
    const auto found = rows.find(row);
    // A row not yet kept has nothing to compare with, so all its cells count as changed.
    if (found == rows.end()) {
      Row(row);
      for (int column = 0; column < kGroupColumnCount; ++column) changed.push_back({row, column});
      continue;
    }
    const GridRow before = found->second;
    const GridRow& now = Row(row);
    for (int column = 0; column < kGroupColumnCount; ++column) {
      const bool differs = column == kColStatus
                               ? before.hasGroup != now.hasGroup || before.view.running != now.view.running
                               : before.view.texts[size_t(column)] != now.view.texts[size_t(column)];
      if (differs) changed.push_back({row, column});
    }
  }
  return changed;
}

bool GroupGridRows::ReadGroup(size_t row, bool withSettings, GroupRowView* view) const {
  const std::optional<std::pair<size_t, size_t>> at = Locate(row);
  if (!at) return false;
  const GridService& service = services[at->first];
  if (!service.daemon) return false;
  KRTLock hold(service.daemon.get());
  const KRTUnitGroup* group = service.daemon->GetUnitGroup(at->second);
  if (group == nullptr) return false;
  if (withSettings) ReadGroupRowStatic(*group, service.daemonText, view);
  ReadGroupRowDynamic(*service.daemon, *group, view);
  return true;
}

std::optional<std::pair<size_t, size_t>> GroupGridRows::Locate(size_t row) const {
  if (row >= groupRows) return std::nullopt;
  // Services without groups share their first row with the one after them.
  const size_t service = size_t(std::upper_bound(firstRows.begin(), firstRows.end(), row) - firstRows.begin()) - 1;
  return std::make_pair(service, row - firstRows[service]);
}
