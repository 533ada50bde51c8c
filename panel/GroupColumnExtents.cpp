/*
 * Walk rebuilds the row order from each service's group list under its daemon's lock, measuring a
 * group only when it is new, out of place, stale or all are remeasured, up to a share per walk. It
 * then folds the new widths into the column maxima or, when a group moved, narrowed or went,
 * forgets unreached groups and rebuilds the maxima. Remeasure, MarkAt and RowOf act on what the
 * last walk left.
 */
#include "panel/GroupColumnExtents.h"

#include <algorithm>
#include <limits>

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupGridRows.h"
#include "panel/GroupRowView.h"

void GroupColumnExtents::Walk(const std::vector<GridService>& services, bool remeasure, const Measure& measure) {
  ++walks;
  // The last walk's rows and flags are swapped out to compare against while this walk builds new
  // ones.
  std::vector<Mark> previous;
  previous.swap(order);
  std::vector<bool> previousStale;
  previousStale.swap(staleAt);
  size_t total = 0;
  for (const GridService& service : services) total += service.groupCount;
  const bool all = remeasure && total <= kAllRemeasured;
  // Most looks find the groups of the last one where they were, some added
  // after them: those rows are passed by without a lookup unless they are
  // to be read again, and nothing known has gone.
  const bool quick = !all;
  const size_t share = known.empty() ? kMeasuredAtFirstLook : kMeasuredPerWalk;
  bool moved = false;
  bool shrunk = false;
  size_t measured = 0;
  std::vector<const Known*> read;
  for (const GridService& service : services) {
    if (!service.daemon) continue;
    KRTLock hold(service.daemon.get());
    // Capped at what the daemon holds now, so a count taken earlier never indexes past its list.
    const size_t count = std::min(service.groupCount, service.daemon->GetUnitGroupCount());
    for (size_t index = 0; index < count; ++index) {
      const KRTUnitGroup* group = service.daemon->GetUnitGroup(index);
      if (group == nullptr) continue;
      const Mark mark{group, group->GetId()};
      const size_t row = order.size();
      order.push_back(mark);
      staleAt.push_back(false);
      const bool inPlace = row < previous.size() && previous[row].group == group && previous[row].id == mark.id;
      // A row left to read stays so once this look has read its share.
      if (quick && inPlace && (!previousStale[row] || measured >= share)) {
        staleAt[row] = previousStale[row];
        continue;
      }
      // Only a changed row within the old list counts as moved; rows added after its end do not.
      moved = moved || (row < previous.size() && !inPlace);
      auto [at, isNew] = known.try_emplace(group);
      Known& entry = at->second;
      // A group made where one that went stood is new.
      if (isNew || entry.id != mark.id || entry.stale || all) {
        // A new id at a known address is a new group: its old widths are dropped, so the shrink
        // test below ignores them.
        if (entry.id != mark.id) entry.widths.fill(0);
        const std::array<uint16_t, kGroupColumnCount> before = entry.widths;
        // Past the share the entry is left stale and unmeasured; a stale entry passes the test
        // above, so a later walk reads it.
        entry.stale = measured >= share;
        if (!entry.stale) {
          MeasureGroup(service, *group, measure, &entry);
          ++measured;
          for (size_t column = 0; column < widest.size(); ++column)
            shrunk = shrunk || (entry.widths[column] < before[column] && before[column] >= widest[column]);
        }
        read.push_back(&entry);
      }
      entry.id = mark.id;
      entry.row = row;
      entry.walk = walks;
      staleAt[row] = entry.stale;
    }
  }
  stale = size_t(std::count(staleAt.begin(), staleAt.end(), true));
  // Fewer rows than before means a group went, and its width may have been the widest, so the full
  // rebuild runs.
  if (quick && !moved && !shrunk && order.size() >= previous.size()) {
    // Nothing known went or narrowed: the widest take in what was read.
    for (const Known* entry : read)
      for (size_t column = 0; column < widest.size(); ++column)
        widest[column] = std::max(widest[column], int(entry->widths[column]));
    return;
  }
  // Rows passed by quickly were not stamped with this walk; stamping every row here keeps them
  // from being erased below.
  for (size_t row = 0; row < order.size(); ++row) {
    Known& entry = known[order[row].group];
    entry.row = row;
    entry.walk = walks;
  }
  widest.fill(0);
  for (auto it = known.begin(); it != known.end();) {
    if (it->second.walk != walks) {
      it = known.erase(it);
      continue;
    }
    for (size_t column = 0; column < widest.size(); ++column)
      widest[column] = std::max(widest[column], int(it->second.widths[column]));
    ++it;
  }
}

void GroupColumnExtents::Remeasure(const KRTUnitGroup* group) {
  const auto found = known.find(group);
  // An unknown or already stale group is left alone, so one group does not raise stale twice.
  if (found == known.end() || found->second.stale) return;
  found->second.stale = true;
  if (found->second.row < staleAt.size() && order[found->second.row].group == group) {
    staleAt[found->second.row] = true;
    ++stale;
  }
}

std::optional<GroupColumnExtents::Mark> GroupColumnExtents::MarkAt(size_t row) const {
  if (row >= order.size()) return std::nullopt;
  return order[row];
}

std::optional<size_t> GroupColumnExtents::RowOf(const Mark& mark) const {
  const auto found = known.find(mark.group);
  if (found == known.end() || found->second.id != mark.id) return std::nullopt;
  return found->second.row;
}

void GroupColumnExtents::MeasureGroup(const GridService& service, const KRTUnitGroup& group, const Measure& measure,
                                      Known* entry) {
  GroupRowView view;
  ReadGroupRowStatic(group, service.daemonText, &view);
  ReadGroupRowDynamic(*service.daemon, group, &view);
  for (size_t column = 0; column < view.texts.size(); ++column) {
    // The status column counts as width 0 and so never widens its maximum.
    const int width = column == kColStatus ? 0 : measure(view.texts[column]);
    entry->widths[column] = uint16_t(std::clamp(width, 0, int(std::numeric_limits<uint16_t>::max())));
  }
  entry->stale = false;
}
