#include "panel/GroupColumnExtents.h"

#include <algorithm>
#include <limits>

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupGridRows.h"
#include "panel/GroupRowView.h"

void GroupColumnExtents::Walk(const std::vector<GridService>& services, bool remeasure, const Measure& measure) {
  ++walks;
  order.clear();
  size_t total = 0;
  for (const GridService& service : services) total += service.groupCount;
  const bool all = remeasure && total <= kAllRemeasured;
  for (const GridService& service : services) {
    if (!service.daemon) continue;
    KRTLock hold(service.daemon.get());
    const size_t count = std::min(service.groupCount, service.daemon->GetUnitGroupCount());
    for (size_t index = 0; index < count; ++index) {
      const KRTUnitGroup* group = service.daemon->GetUnitGroup(index);
      if (group == nullptr) continue;
      auto [at, added] = known.try_emplace(group);
      Known& entry = at->second;
      const uint32_t id = group->GetId();
      // A group made where one that went stood is new.
      if (added || entry.id != id || entry.stale || all) MeasureGroup(service, *group, measure, &entry);
      entry.id = id;
      entry.row = order.size();
      entry.walk = walks;
      order.push_back(group);
    }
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
  if (found != known.end()) found->second.stale = true;
}

std::optional<GroupColumnExtents::Mark> GroupColumnExtents::MarkAt(size_t row) const {
  if (row >= order.size()) return std::nullopt;
  return Mark{order[row], known.at(order[row]).id};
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
    const int width = column == kColStatus ? 0 : measure(view.texts[column]);
    entry->widths[column] = uint16_t(std::clamp(width, 0, int(std::numeric_limits<uint16_t>::max())));
  }
  entry->stale = false;
}
