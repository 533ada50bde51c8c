#include "panel/GroupsTickReader.h"

#include <utility>

#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "link/KRTRemoteControl.h"
#include "link/LoginState.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/GroupFileActions.h"

GroupsTick GroupsTickReader::ReadService(const KRTRef<KRTDaemon>& daemon, GroupRows selected) {
  if (!daemon) return GroupsTick();
  if (daemon->GetUnitGroupCount() <= kGroupsPassedOnTheTick && selected.size() <= kGroupsPassedOnTheTick)
    return ReadServiceGroupsTick(*daemon, std::move(selected), false);
  // Too many for the tick: every group is read on a thread of its own, a
  // second old at most; the selection's part follows the clicks at once.
  pass.Request([daemon, selected] { return ReadSharedGroupsTick(daemon.get(), ShareUnitGroups(*daemon), selected); });
  GroupsTick tick;
  std::optional<GroupsTick> last = pass.Latest();
  if (last && last->daemon == daemon.get()) tick = std::move(*last);
  if (tick.selected == selected) {
    selection.reset();
    return tick;
  }
  // A few selected groups are read on every tick; many once, when the
  // selection changed, and shown so until a pass has read them.
  const bool kept = selection && selection->daemon == daemon.get() && selection->selected == selected;
  if (!kept || selected.size() <= kGroupsPassedOnTheTick) {
    selection.emplace();
    selection->daemon = daemon.get();
    ReadSelectedGroups(*daemon, std::move(selected), &*selection);
  }
  CopySelection(*selection, &tick);
  return tick;
}

GroupsTick GroupsTickReader::ReadOverview(KRTRemoteControl& control) {
  std::vector<KRTRef<KRTDaemon>> daemons;
  size_t count = 0;
  for (const KRTRef<KRTRemoteConnection>& service : control.GetConnections()) {
    KRTRef<KRTDaemon> daemon = IsLoggedIn(service.get()) ? ShareDaemon(service.get()) : KRTRef<KRTDaemon>();
    if (!daemon) continue;
    count += daemon->GetUnitGroupCount();
    daemons.push_back(std::move(daemon));
  }
  GroupsTick tick;
  if (count <= kGroupsPassedOnTheTick) {
    for (const KRTRef<KRTDaemon>& daemon : daemons) SumServiceGroups(*daemon, &tick.all);
    return tick;
  }
  pass.Request([daemons] {
    std::vector<KRTRef<KRTUnitGroup>> groups;
    for (const KRTRef<KRTDaemon>& daemon : daemons)
      for (KRTRef<KRTUnitGroup>& group : ShareUnitGroups(*daemon)) groups.push_back(std::move(group));
    return ReadSharedGroupsTick(nullptr, groups, {});
  });
  if (std::optional<GroupsTick> last = pass.Latest()) tick = std::move(*last);
  return tick;
}
