/*
 * Holds one service's model: interfaces kept in case-insensitive name order, unit groups with
 * three companions (an id index, a unit-address index and a unit tally), users and service-side
 * connections, all behind the model's own lock. Every list change updates its companions under
 * that lock, and objects taken out are released only after the lock is given back. The same thread
 * sometimes takes the model's lock again while already holding it, as TakeAt, FindUnitGroupById
 * and MarkStarted do for their callers. A merge finds a local group by id and copies a received
 * group into it, stopping a running group first when the layout differs and starting it again
 * afterwards.
 */
#include "model/KRTDaemon.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "model/CompareNoCase.h"
#include "model/KRTCommandQueue.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/TimeOfDay.h"
#include "model/VendorMacPrefix.h"

namespace {

// How long a stop waits for the group's other holders to let it go.
constexpr auto kStopWaitLimit = std::chrono::seconds(1);
// Polled every 1 ms against the 1 s limit, so a stop checks the reference count about a thousand
// times before giving up.
constexpr auto kStopWaitStep = std::chrono::milliseconds(1);

// The first three bytes come from the vendor prefix and the last three from the arguments; the
// caller owns the new address, and the destructor releases the ones made here.
KRTNetAddr* NewUnitMac(uint8_t b3, uint8_t b4, uint8_t b5) {
  const uint8_t raw[6] = {kVendorMacPrefix[0], kVendorMacPrefix[1], kVendorMacPrefix[2], b3, b4, b5};
  return new KRTNetAddr(raw, kKRTAddrMAC);
}

// Takes the element out under the owner's lock; released by the caller after.
template <typename T>
T* TakeAt(const KRTDefClass* owner, std::vector<T*>& list, size_t index) {
  // RemoveUnitGroupAt calls this already holding the same model lock, so the one thread takes it
  // twice.
  KRTLock hold(owner);
  // An index past the end leaves the list alone and yields null, which callers take as nothing to
  // release.
  if (index >= list.size()) return nullptr;
  T* taken = list[index];
  list.erase(list.begin() + ptrdiff_t(index));
  return taken;
}

// Any difference in interface, kind or unit count counts as a new layout, which MergeUnitGroup
// does not apply to a running group without stopping it first.
bool LayoutDiffers(const KRTUnitGroup* local, const KRTUnitGroup* received) {
  return local->GetInterfaceIndex() != received->GetInterfaceIndex() ||
         local->GetKind() != received->GetKind() ||
         local->GetUnitCount() != received->GetUnitCount();
}

}  // namespace

KRTDaemon::KRTDaemon(uint8_t versionMajor, uint8_t versionMinor, uint16_t versionPatch,
                     uint8_t anonymousLogin, uint16_t tcpPort, uint8_t cpuCores, uint8_t cpuLoad,
                     uint32_t runtimeSeconds, uint32_t runtimeMicroseconds,
                     uint32_t runningUnits, std::string versionSuffix)
    : KRTDefClass(kKRTClassDaemon),
      minMacAddress(NewUnitMac(0xFF, 0x00, 0x00)),
      defaultMacAddress(NewUnitMac(0xFF, 0x00, 0x00)),
      maxMacAddress(NewUnitMac(0xFF, 0xFF, 0xFF)),
      minIPv4Address(new KRTNetAddr(uint32_t(0x0A000001))),       // 10.0.0.1
      defaultIPv4Address(new KRTNetAddr(uint32_t(0xAC1A0101))),   // 172.26.1.1
      maxIPv4Address(new KRTNetAddr(uint32_t(0xC0A8FFFF))),       // 192.168.255.255
      minIPv6Address(new KRTNetAddr(KRTInterfaceId{1})),          // 2000::1
      defaultIPv6Address(new KRTNetAddr(KRTInterfaceId{1})),
      maxIPv6Address(new KRTNetAddr(KRTInterfaceId{~uint64_t(0)})) {
  // Widened before multiplying, since seconds times 1000000 overflows 32 bits past 4294 s: 5 s and
  // 250000 µs give 5250000.
  runtime = uint64_t(runtimeSeconds) * 1000000 + runtimeMicroseconds;
  this->runtimeSeconds = runtimeSeconds;
  this->runningUnits = runningUnits;
  this->versionMajor = versionMajor;
  this->versionMinor = versionMinor;
  this->versionPatch = versionPatch;
  this->versionSuffix = std::move(versionSuffix);
  this->cpuCores = cpuCores;
  this->cpuLoad = cpuLoad;
  this->anonymousLogin = anonymousLogin;
  this->tcpPort = tcpPort;
}

KRTDaemon::~KRTDaemon() {
  // Lists go first; the nine address limits made in the initializer list are released last, once
  // each.
  ClearInterfaces();
  ClearUnitGroups();
  KRTReleaseAll(connections, this);
  ClearUsers();
  for (KRTNetAddr* limit : {minMacAddress, defaultMacAddress, maxMacAddress, minIPv4Address,
                            defaultIPv4Address, maxIPv4Address, minIPv6Address,
                            defaultIPv6Address, maxIPv6Address})
    limit->Release();
}

KRTNetAddr* KRTDaemon::GetMinMacAddress() const { return minMacAddress; }
KRTNetAddr* KRTDaemon::GetDefaultMacAddress() const { return defaultMacAddress; }
KRTNetAddr* KRTDaemon::GetMaxMacAddress() const { return maxMacAddress; }
KRTNetAddr* KRTDaemon::GetMinIPv4Address() const { return minIPv4Address; }
KRTNetAddr* KRTDaemon::GetDefaultIPv4Address() const { return defaultIPv4Address; }
KRTNetAddr* KRTDaemon::GetMaxIPv4Address() const { return maxIPv4Address; }
KRTNetAddr* KRTDaemon::GetMinIPv6Address() const { return minIPv6Address; }
KRTNetAddr* KRTDaemon::GetDefaultIPv6Address() const { return defaultIPv6Address; }
KRTNetAddr* KRTDaemon::GetMaxIPv6Address() const { return maxIPv6Address; }

// ---- interfaces

namespace {

// Comparator for lower_bound, ignoring case, so "eth1" sorts after "ETH0".
bool NameBefore(const KRTNetIf* netIf, const std::string& name) { return CompareNoCase(netIf->GetName(), name) < 0; }

}  // namespace

bool KRTDaemon::InsertInterfaceSorted(KRTNetIf* netIf) {
  if (!netIf) return false;
  std::string name = netIf->GetName();
  {
    KRTLock hold(this);
    // lower_bound stops at the first name not before the new one, so a new "Eth0" goes ahead of an
    // existing "eth0"; a full list counts the interface in ignoredInterfaces instead.
    if (interfaces.size() < kMaxServiceInterfaces) {
      // Before any of an equal name.
      interfaces.insert(std::lower_bound(interfaces.begin(), interfaces.end(), name, NameBefore), netIf);
      return true;
    }
    ++ignoredInterfaces;
  }
  netIf->Release();  // outside the lock: the interface takes its own
  return false;
}

KRTNetIf* KRTDaemon::FindInterfaceByName(const std::string& name) const {
  KRTLock hold(this);
  auto found = std::lower_bound(interfaces.begin(), interfaces.end(), name, NameBefore);
  // With equal names present this returns the front one, which is the one inserted last.
  return found != interfaces.end() && CompareNoCase((*found)->GetName(), name) == 0 ? *found : nullptr;
}

size_t KRTDaemon::GetInterfaceCount() const {
  KRTLock hold(this);
  return interfaces.size();
}

KRTNetIf* KRTDaemon::GetInterface(size_t index) const {
  KRTLock hold(this);
  return KRTElementAt(interfaces, index);
}

void KRTDaemon::RemoveInterfaceAt(size_t index) {
  // The erase happens under the lock inside TakeAt; the release follows outside it.
  if (KRTNetIf* netIf = TakeAt(this, interfaces, index)) netIf->Release();
}

void KRTDaemon::ClearInterfaces() { KRTReleaseAll(interfaces, this); }

// ---- unit groups

size_t KRTDaemon::GetUnitGroupCount() const {
  // The group list and all its companions change together under this lock.
  KRTLock hold(this);
  return unitGroups.size();
}

KRTUnitGroup* KRTDaemon::GetUnitGroup(size_t index) const {
  KRTLock hold(this);
  return KRTElementAt(unitGroups, index);
}

void KRTDaemon::AddUnitGroup(KRTUnitGroup* group) {
  if (!group) return;
  KRTLock hold(this);
  unitGroups.push_back(group);
  ++groupListChanges;
  group->JoinTally(&unitTally);
  unitIndex.Joined(group);
  // An earlier group of the id stays the first.
  const auto entry = idIndex.try_emplace(group->GetId(), IdEntry{group, unitGroups.size() - 1, groupMoves}).first;
  // try_emplace leaves an existing entry alone: a group with id 7 at place 0, then another at
  // place 3, keeps the first as the entry and raises places from 1 to 2.
  ++entry->second.places;
}

KRTUnitGroup* KRTDaemon::FindUnitGroupById(uint32_t id, size_t* index) const {
  KRTLock hold(this);
  const auto entry = idIndex.find(id);
  if (entry == idIndex.end()) return nullptr;
  // idIndex is mutable, so this const lookup may refresh the cached place.
  if (index) *index = PlaceOf(entry->second);
  return entry->second.first;
}

// The cached place is trusted while seenAt equals groupMoves; for example, a group cached at 5 is
// found again at 4 once a removal at 2 has bumped groupMoves.
size_t KRTDaemon::PlaceOf(IdEntry& entry) const {
  // Looked for from the front: its first place, and the place of a group
  // near the front (a service deletes its groups in their order) is found
  // at once.
  if (entry.seenAt != groupMoves) {
    entry.at = size_t(std::find(unitGroups.begin(), unitGroups.end(), entry.first) - unitGroups.begin());
    entry.seenAt = groupMoves;
  }
  return entry.at;
}

void KRTDaemon::ForgetPlaceOf(const KRTUnitGroup* group) {
  const uint32_t id = group->GetId();
  const auto entry = idIndex.find(id);
  if (entry == idIndex.end()) return;
  IdEntry& e = entry->second;
  // places counts the list slots holding the id, so the entry goes only when the last of them
  // leaves.
  if (--e.places == 0) {
    idIndex.erase(entry);
    return;
  }
  if (e.first != group) return;  // an earlier group of the id is still the first
  // The id is held again (a file's duplicate ids, a group listed twice):
  // whichever holds it first now, a rare pass.
  for (size_t i = 0; i < unitGroups.size(); ++i) {
    // The removed group is already erased, so this finds the next remaining holder, or the same
    // group again when it was listed twice.
    if (unitGroups[i]->GetId() != id) continue;
    e = IdEntry{unitGroups[i], i, groupMoves, e.places};
    return;
  }
}

KRTUnitGroup* KRTDaemon::FindUnitGroupByUnitAddress(const KRTNetAddr* address) const {
  KRTLock hold(this);
  // The index first takes in the moves the tally noted, then answers.
  unitIndex.Update(unitGroups, unitTally);
  return unitIndex.Find(address);
}

void KRTDaemon::RemoveUnitGroupAt(size_t index) {
  KRTUnitGroup* group;
  {
    KRTLock hold(this);
    // ForgetPlaceOf needs the slot already erased so that its rescan cannot land on the old place.
    group = TakeAt(this, unitGroups, index);
    if (!group) return;
    ++groupListChanges;
    group->LeaveTally(&unitTally);
    unitIndex.Left(group);
    // Removing the last element moves nothing, so cached places stay valid: in a list of three,
    // removing index 2 leaves groupMoves alone.
    if (index < unitGroups.size()) ++groupMoves;  // the groups after it moved up
    ForgetPlaceOf(group);
  }
  // Released outside the model's lock, after every index has forgotten the group.
  group->Release();
}

void KRTDaemon::ClearUnitGroups() {
  std::vector<KRTUnitGroup*> dropped;
  {
    KRTLock hold(this);
    // The swap empties the list in one step; the groups are released only after the lock is given
    // back.
    dropped.swap(unitGroups);
    ++groupListChanges;
    for (KRTUnitGroup* group : dropped) group->LeaveTally(&unitTally);
    unitIndex.Cleared();
    idIndex.clear();
  }
  for (KRTUnitGroup* group : dropped) group->Release();
}

void KRTDaemon::NoteDeleteAsked(uint32_t id) {
  KRTLock hold(this);
  // Asks are counted, so two deletes of id 4 need two answers before the id stops waiting.
  ++askedDeletes[id];
}

bool KRTDaemon::TakeDeleteAnswer(uint32_t id) {
  KRTLock hold(this);
  const auto asked = askedDeletes.find(id);
  if (asked == askedDeletes.end()) return false;
  // Erased at zero, so AwaitsDeleteAnswer and GetIdsAwaitingDeleteAnswers report only ids still
  // waiting.
  if (--asked->second == 0) askedDeletes.erase(asked);
  return true;
}

bool KRTDaemon::AwaitsDeleteAnswer(uint32_t id) const {
  KRTLock hold(this);
  return askedDeletes.count(id) != 0;
}

std::vector<uint32_t> KRTDaemon::GetIdsAwaitingDeleteAnswers() const {
  KRTLock hold(this);
  std::vector<uint32_t> ids;
  ids.reserve(askedDeletes.size());
  for (const auto& asked : askedDeletes) ids.push_back(asked.first);
  return ids;
}

void KRTDaemon::ForgetAskedDeletes() {
  KRTLock hold(this);
  askedDeletes.clear();
}

// Reads the tally without the model's lock.
uint64_t KRTDaemon::GetUnitTotal() const { return unitTally.Units(); }

uint64_t KRTDaemon::GetGroupListChanges() const {
  KRTLock hold(this);
  return groupListChanges;
}

KRTUnitGroup* KRTDaemon::MergeUnitGroup(const KRTUnitGroup* received, bool markOnly) {
  if (!received) return nullptr;
  const uint32_t id = received->GetId();
  // local keeps the group alive between passes; stopped remembers which group this call stopped.
  KRTRef<KRTUnitGroup> local, stopped;
  for (;;) {
    {
      KRTLock hold(this);
      // The id is looked up again on each pass, since the list may have changed while the lock was
      // given back.
      KRTUnitGroup* found = FindUnitGroupById(id);
      if (!found) return nullptr;
      // Our own reference keeps the group alive while the lock is given back.
      local = KRTRef<KRTUnitGroup>::Share(found);
      // A stopped group, or one whose layout is unchanged, is updated in place; after MarkStopped
      // the next pass lands here unless another thread started the group again.
      if (!found->IsRunning() || !LayoutDiffers(found, received)) {
        CopyGroupSettings(found, received);
        CopyGroupUnits(found, received);
        break;
      }
    }
    // The stop waits for the group's other holders: not under the model's lock.
    MarkStopped(local.get(), markOnly);
    // A second pass with a still-running group stops it too, and stopped then names that one.
    stopped = local;
    // Other threads may have changed the list meanwhile: find the group again.
  }
  // Restarts only when the group updated is the one stopped, without resetting statistics; if the
  // id moved to another group meanwhile, the stopped group stays stopped.
  if (stopped && stopped.get() == local.get()) MarkStarted(local.get(), markOnly, false);
  return local.get();
}

void KRTDaemon::CopyGroupSettings(KRTUnitGroup* local, const KRTUnitGroup* received) {
  // Copied whole from the received group; only id and owner are then put back from the local
  // group.
  KRTUnitGroupSettings settings = received->GetSettings();
  {
    KRTLock hold(local);
    // Not taken from the service's copy: the id (the same: the group was
    // found by it) and the owner.
    settings.id = local->GetId();
    settings.owner = local->GetOwner();
    local->SetSettings(settings);
  }
  // Assigned in place, so holders of the local gateway see the new value.
  local->GetGateway()->Assign(received->GetGateway());
  // The local group keeps its own parameter objects (pages hold them).
  local->GetDateSimParams()->Assign(*received->GetDateSimParams());
  local->GetFailSimParams()->Assign(*received->GetFailSimParams());
  local->GetVLANSimParams()->Assign(*received->GetVLANSimParams());
  local->GetNTPParams()->Assign(*received->GetNTPParams());
  local->GetPTPParams()->Assign(*received->GetPTPParams());
  local->GetPTPUnicastParams()->Assign(*received->GetPTPUnicastParams());
  local->GetPTPProfileParams()->Assign(*received->GetPTPProfileParams());
}

void KRTDaemon::CopyGroupUnits(KRTUnitGroup* local, const KRTUnitGroup* received) {
  // Local group's lock first, then the received group's lock, as the lock order requires.
  KRTLock hold(local);
  KRTRef<KRTNetAddr> mac, ip;
  uint32_t count;
  {
    KRTLock holdReceived(received);
    count = received->GetUnitCount();
    if (count > 0) {
      const KRTUnit* first = received->GetUnit(0);
      // Fresh copies of the first unit's addresses; each placed unit gets them and then steps them
      // on for the next one. With no units none are made and every local unit is removed.
      mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(first->GetMacAddress()));
      ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(first->GetIPAddress()));
    }
  }
  const KRTFailSimParams* failSim = received->GetFailSimParams();
  // With 5 received and 3 local, 3 are overwritten and 2 appended; with 2 received and 4 local, 2
  // are overwritten and the last 2 removed.
  uint32_t kept = std::min(count, local->GetUnitCount());
  for (uint32_t i = 0; i < kept; ++i) {
    uint32_t timeBetweenFailures, timeToRecover;
    // Each unit gets newly drawn failure times from the received fail-sim parameters.
    KRTUnitGroup::DrawFailureTimes(failSim, &timeBetweenFailures, &timeToRecover);
    local->PlaceUnit(i, mac.get(), ip.get());
    KRTUnit* unit = local->GetUnit(i);
    KRTLock holdUnit(unit);
    unit->SetTimeBetweenFailures(timeBetweenFailures);
    unit->SetTimeToRecover(timeToRecover);
    KRTUnitGroup::StepUnitAddresses(mac.get(), ip.get());
  }
  // Appending continues from the addresses stepped past the last overwritten unit.
  if (count > kept) local->AppendUnits(count - kept, mac.get(), ip.get(), failSim, nullptr);
  while (local->GetUnitCount() > count) local->RemoveUnitAt(local->GetUnitCount() - 1);
}

void KRTDaemon::MarkGroupStarted(size_t index, bool markOnly, bool resetStatistics) {
  KRTLock hold(this);
  // A past-the-end index finds null and changes nothing.
  if (KRTUnitGroup* group = KRTElementAt(unitGroups, index)) MarkStarted(group, markOnly, resetStatistics);
}

void KRTDaemon::MarkStarted(KRTUnitGroup* group, bool markOnly, bool resetStatistics) {
  KRTLock hold(this);
  // A repeated start returns here, so the group's units are not counted twice.
  if (group->IsRunning()) return;
  group->SetRunning(true);
  if (markOnly) return;
  if (resetStatistics) {
    for (KRTStats* stats : group->GetAllStats()) stats->Reset();
    KRTDateSimParams* date = group->GetDateSimParams();
    KRTLock holdDate(date);
    if (date->GetActive()) {
      // The offset set here is what GetSimulatedTime subtracts from the current time while the
      // group runs.
      KRTTimeOfDay start{date->GetSimulatedDateTime(), 0};
      date->SetOffset(GetElapsedMicroseconds(&start));
    }
  }
  // Counted only on a real start; markOnly returned earlier.
  runningUnits += group->GetUnitCount();
}

void KRTDaemon::MarkGroupStopped(size_t index, bool markOnly) {
  KRTRef<KRTUnitGroup> group;
  {
    KRTLock hold(this);
    // Shared under the lock so the group outlives the unlocked wait in MarkStopped; a null element
    // leaves group empty.
    group = KRTRef<KRTUnitGroup>::Share(KRTElementAt(unitGroups, index));
  }
  if (group) MarkStopped(group.get(), markOnly);
}

void KRTDaemon::MarkStopped(KRTUnitGroup* group, bool markOnly) {
  {
    KRTLock hold(this);
    // A second stop returns here, so units are not counted off twice.
    if (!group->IsRunning()) return;
    group->SetRunning(false);
    if (markOnly) return;
    group->RearmLeapSecond();
  }
  // Wait, without the model's lock, until only the list and our caller hold
  // the group; bounded, so a holder that never lets go cannot hang the stop.
  auto deadline = std::chrono::steady_clock::now() + kStopWaitLimit;
  // Two references means only the list's and the caller's are left; after about 1 s the units are
  // counted off even if others still hold the group.
  while (group->GetRefCount() > 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kStopWaitStep);
  KRTLock hold(this);
  runningUnits -= group->GetUnitCount();
}

// ---- users

void KRTDaemon::AddUser(KRTRemoteUser* user) {
  if (!user) return;
  KRTLock hold(this);
  // Duplicates are not checked; FindUserByName returns the first match.
  users.push_back(user);
}

size_t KRTDaemon::GetUserCount() const {
  KRTLock hold(this);
  return users.size();
}

KRTRemoteUser* KRTDaemon::GetUser(size_t index) const {
  KRTLock hold(this);
  return KRTElementAt(users, index);
}

KRTRemoteUser* KRTDaemon::FindUserByName(const std::string& name) const {
  KRTLock hold(this);
  // Exact, case-sensitive compare.
  for (KRTRemoteUser* user : users)
    if (user->GetName() == name) return user;
  return nullptr;
}

void KRTDaemon::SortUsers() {
  KRTLock hold(this);
  // Role and name are copied once per user, so the comparator never calls the users' accessors.
  struct Key {
    int32_t role;
    std::string name;
    KRTRemoteUser* user;
  };
  std::vector<Key> keys;
  keys.reserve(users.size());
  for (KRTRemoteUser* user : users) keys.push_back({user->GetRole(), user->GetName(), user});
  // Names compare as unsigned bytes up to their first zero byte.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    // A lower role sorts first: role 0 "zed" goes ahead of role 1 "bob". strcmp stops at a zero
    // byte, so names equal up to it keep their order.
    if (a.role != b.role) return a.role < b.role;
    return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  for (size_t i = 0; i < keys.size(); ++i) users[i] = keys[i].user;
}

void KRTDaemon::RemoveUserAt(size_t index) {
  // Taken out under the lock, released after.
  if (KRTRemoteUser* user = TakeAt(this, users, index)) user->Release();
}

void KRTDaemon::ClearUsers() { KRTReleaseAll(users, this); }

// ---- service side

void KRTDaemon::QueueOnAllConnections(int32_t type, KRTDefClass* payload) {
  // Gathered under the model's lock, queued after giving it back: a
  // connection's lock is never taken inside a model lock.
  std::vector<KRTRef<KRTCommandQueue>> targets;
  {
    KRTLock hold(this);
    // Each shared reference keeps a connection alive while it is used after the lock is given
    // back.
    for (KRTCommandQueue* connection : connections)
      targets.push_back(KRTRef<KRTCommandQueue>::Share(connection));
  }
  // Every connection gets the same payload pointer; each queued command takes its own reference to
  // it.
  for (auto& connection : targets) connection->QueueCommand(type, payload);
}
