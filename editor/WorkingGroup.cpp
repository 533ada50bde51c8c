/*
 * Builds the group the editor works on. When editing, it is the model's own group. When adding, it
 * is a copy of a template or a new default group, which then moves to a free id if its proposed id
 * is taken.
 */
#include "editor/WorkingGroup.h"

#include "model/GroupIds.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetIf.h"
#include "model/KRTUnitGroup.h"

namespace {

// A new group takes a free id; its default name follows the id.
void GiveFreeId(const KRTDaemon& daemon, KRTUnitGroup& group) {
  // A proposed id that no group of the service holds is kept, with its name. A taken one moves to
  // the next free id and is renamed, so id 4 becomes "Unit Group 5".
  GroupIdAllocator ids(TakenGroupIds(daemon));
  const uint32_t proposed = group.GetId();
  if (!ids.IsTaken(proposed)) return;
  const uint32_t id = ids.TakeNextFree(proposed);
  group.SetId(id);
  group.SetName("Unit Group " + std::to_string(uint64_t(id) + 1));
}

KRTRef<KRTUnitGroup> NewDefaultGroup(const KRTDaemon& daemon, const std::string& owner) {
  uint32_t interfaceIndex = 0;
  size_t count;
  {
    // The count and the first interface are read under the service's lock; with no interface, the
    // index stays 0.
    KRTLock hold(&daemon);
    count = daemon.GetUnitGroupCount();
    if (KRTNetIf* first = daemon.GetInterface(0)) interfaceIndex = uint32_t(first->GetIndex());
  }
  return KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(uint32_t(count), owner, interfaceIndex,
                                                      daemon.GetDefaultMacAddress(), daemon.GetDefaultIPv4Address()));
}

}  // namespace

KRTRef<KRTUnitGroup> MakeWorkingGroup(const KRTDaemon& daemon, const std::string& owner, KRTUnitGroup* group,
                                      bool edit) {
  // Editing shares the model's group. With edit set but no group, a new default group is made, as
  // for Add.
  if (group && edit) return KRTRef<KRTUnitGroup>::Share(group);
  KRTRef<KRTUnitGroup> working =
      group ? KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(group)) : NewDefaultGroup(daemon, owner);
  GiveFreeId(daemon, *working);
  return working;
}
