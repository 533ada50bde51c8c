/*
 * Gathers a page's running and stopped flags, its statistics sums and the selection's part in one
 * pass per tick. ReadAllGroups runs first, then ReadSelection. Both are templates over a groupAt
 * accessor, so the same loops serve a model's groups under its lock and a list of groups shared
 * out of it. CopySelection carries the selection's part from one tick to another.
 */
#include "panel/GroupsTick.h"

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

namespace {

// The flags of every group and, where asked, their sum: `groupAt` gives the
// group at an index (null past the list).
template <typename GroupAt>
void ReadAllGroups(size_t count, GroupAt groupAt, bool sum, GroupsTick* tick) {
  for (size_t i = 0; i < count; ++i) {
    const KRTUnitGroup* group = groupAt(i);
    // Null groups are skipped and set no flag.
    if (group == nullptr) continue;
    KRTLock hold(group);
    (group->IsRunning() ? tick->anyRunning : tick->anyStopped) = true;
    // Without a sum, the loop stops once both flags are set, because later groups cannot change
    // them.
    if (sum)
      tick->all.AddGroup(*group);
    else if (tick->anyRunning && tick->anyStopped)
      break;  // the rest would only count for a sum
  }
}

template <typename GroupAt>
void ReadSelection(GroupAt groupAt, GroupRows selected, GroupsTick* tick) {
  // Every selection field is reset first, so a reused tick keeps nothing from an earlier
  // selection.
  tick->selected = std::move(selected);
  tick->anySelectedRunning = false;
  tick->anySelectedStopped = false;
  tick->selection = StatisticsSummer();
  tick->summedSelected = 0;
  tick->lastSelectedName.clear();
  const KRTUnitGroup* last = nullptr;
  for (int row : tick->selected) {
    // Negative rows and rows past the list are skipped and not counted in summedSelected.
    const KRTUnitGroup* group = row >= 0 ? groupAt(size_t(row)) : nullptr;
    if (group == nullptr) continue;
    KRTLock hold(group);
    (group->IsRunning() ? tick->anySelectedRunning : tick->anySelectedStopped) = true;
    tick->selection.AddGroup(*group);
    ++tick->summedSelected;
    last = group;
  }
  if (last) tick->lastSelectedName = last->GetName();
}

}  // namespace

GroupsTick ReadServiceGroupsTick(const KRTDaemon& daemon, GroupRows selected, bool sumAll) {
  GroupsTick tick;
  tick.daemon = &daemon;
  KRTLock hold(&daemon);
  const auto groupAt = [&daemon](size_t i) -> const KRTUnitGroup* { return daemon.GetUnitGroup(i); };
  // Everything is summed when asked, or when nothing is selected, because Sum then returns `all`.
  ReadAllGroups(daemon.GetUnitGroupCount(), groupAt, sumAll || selected.empty(), &tick);
  ReadSelection(groupAt, std::move(selected), &tick);
  return tick;
}

GroupsTick ReadSharedGroupsTick(const KRTDaemon* daemon, const std::vector<KRTRef<KRTUnitGroup>>& groups,
                                GroupRows selected) {
  GroupsTick tick;
  tick.daemon = daemon;
  const auto groupAt = [&groups](size_t i) -> const KRTUnitGroup* {
    return i < groups.size() ? groups[i].get() : nullptr;
  };
  // The shared path always sums every group.
  ReadAllGroups(groups.size(), groupAt, true, &tick);
  ReadSelection(groupAt, std::move(selected), &tick);
  return tick;
}

void ReadSelectedGroups(const KRTDaemon& daemon, GroupRows selected, GroupsTick* tick) {
  KRTLock hold(&daemon);
  ReadSelection([&daemon](size_t i) -> const KRTUnitGroup* { return daemon.GetUnitGroup(i); }, std::move(selected),
                tick);
}

void CopySelection(const GroupsTick& from, GroupsTick* to) {
  to->selected = from.selected;
  to->anySelectedRunning = from.anySelectedRunning;
  to->anySelectedStopped = from.anySelectedStopped;
  to->selection = from.selection;
  to->summedSelected = from.summedSelected;
  to->lastSelectedName = from.lastSelectedName;
}

void SumServiceGroups(const KRTDaemon& daemon, StatisticsSummer* sum) {
  KRTLock hold(&daemon);
  for (size_t i = 0, count = daemon.GetUnitGroupCount(); i < count; ++i) sum->AddGroup(*daemon.GetUnitGroup(i));
}
