#include "panel/GroupsTick.h"

#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"

GroupsTick ReadServiceGroupsTick(const KRTDaemon& daemon, const GroupRows& selected) {
  GroupsTick tick;
  KRTLock hold(&daemon);
  const size_t count = daemon.GetUnitGroupCount();
  const bool sumAll = selected.empty();
  for (size_t i = 0; i < count; ++i) {
    const KRTUnitGroup* group = daemon.GetUnitGroup(i);
    KRTLock holdGroup(group);
    (group->IsRunning() ? tick.anyRunning : tick.anyStopped) = true;
    if (sumAll)
      tick.sum.AddGroup(*group);
    else if (tick.anyRunning && tick.anyStopped)
      break;  // the rest only counts for a sum
  }
  const KRTUnitGroup* last = nullptr;
  for (int row : selected) {
    const KRTUnitGroup* group = row >= 0 ? daemon.GetUnitGroup(size_t(row)) : nullptr;
    if (group == nullptr) continue;
    KRTLock holdGroup(group);
    (group->IsRunning() ? tick.anySelectedRunning : tick.anySelectedStopped) = true;
    tick.sum.AddGroup(*group);
    ++tick.summedSelected;
    last = group;
  }
  if (last) tick.lastSelectedName = last->GetName();
  return tick;
}

void SumServiceGroups(const KRTDaemon& daemon, StatisticsSummer* sum) {
  KRTLock hold(&daemon);
  for (size_t i = 0, count = daemon.GetUnitGroupCount(); i < count; ++i) sum->AddGroup(*daemon.GetUnitGroup(i));
}
