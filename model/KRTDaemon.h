#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/KRTFields.h"
#include "model/UnitAddressIndex.h"
#include "model/UnitTally.h"

class KRTCommandQueue;
class KRTNetAddr;
class KRTNetIf;
class KRTRemoteUser;
class KRTUnitGroup;

// Identity, load and settings of a service; the flags signal the pages.
//   rowsDirty: the group list or a group's row changed since the grid was
//     rebuilt (set by the dispatcher and the page's own actions).
//   settingsChanged: the settings changed since the page last looked (set by
//     a configuration reply and the preferences); while set, daemon records
//     leave the login flag, TCP port and users alone.
//   garbledUsers: records of the last user list received that did not
//     decipher with the record key (set by the dispatcher): the service
//     uses another key, and its users' names and passwords are noise.
#define KRT_DAEMON_FIELDS(X)                                           \
  X(uint64_t, runtime, Runtime, 0) /* µs */                            \
  X(uint32_t, runtimeSeconds, RuntimeSeconds, 0)                       \
  X(uint32_t, runningUnits, RunningUnits, 0)                           \
  X(uint8_t, versionMajor, VersionMajor, 0)                            \
  X(uint8_t, versionMinor, VersionMinor, 0)                            \
  X(uint16_t, versionPatch, VersionPatch, 0)                           \
  X(std::string, versionSuffix, VersionSuffix, std::string())          \
  X(uint8_t, cpuCores, CpuCores, 0)                                    \
  X(uint8_t, cpuLoad, CpuLoad, 0) /* percent */                        \
  X(uint8_t, rowsDirty, RowsDirty, 0)                                  \
  X(uint8_t, settingsChanged, SettingsChanged, 0)                      \
  X(uint8_t, anonymousLogin, AnonymousLogin, 0)                        \
  X(uint8_t, periodicAnnouncements, PeriodicAnnouncements, 1)          \
  X(uint16_t, udpSourcePort, UdpSourcePort, 65352)                     \
  X(uint16_t, udpDestinationPort, UdpDestinationPort, 65353)           \
  X(uint16_t, tcpPort, TcpPort, 0)                                     \
  X(uint8_t, statisticsToStdout, StatisticsToStdout, 0)                \
  X(uint8_t, statisticsToFile, StatisticsToFile, 0)                    \
  X(uint32_t, statisticsInterval, StatisticsInterval, 30) /* s */      \
  X(std::string, statisticsFile, StatisticsFile, std::string())        \
  X(uint32_t, garbledUsers, GarbledUsers, 0)

// A service's interfaces in the model: a machine has a few; a service that
// reports ever new names must not grow the model without bound.
constexpr size_t kMaxServiceInterfaces = 1024;

// The controller's model of one service: identity and version, running time
// and load, settings, users, network interfaces and unit groups. Every
// accessor takes the model's lock; list operations hold it for their pass.
// Lock order: model, then a group, then the group's parameters and units.
class KRTDaemon : public KRTDefClass {
 public:
  KRTDaemon(uint8_t versionMajor, uint8_t versionMinor, uint16_t versionPatch,
            uint8_t anonymousLogin, uint16_t tcpPort, uint8_t cpuCores, uint8_t cpuLoad,
            uint32_t runtimeSeconds, uint32_t runtimeMicroseconds, uint32_t runningUnits,
            std::string versionSuffix);

  KRT_DAEMON_FIELDS(KRT_FIELD_ACCESSORS)

  // The address limits for units, owned and never replaced: the
  // preferences and the configuration reply overwrite them in place.
  KRTNetAddr* GetMinMacAddress() const;
  KRTNetAddr* GetDefaultMacAddress() const;
  KRTNetAddr* GetMaxMacAddress() const;
  KRTNetAddr* GetMinIPv4Address() const;
  KRTNetAddr* GetDefaultIPv4Address() const;
  KRTNetAddr* GetMaxIPv4Address() const;
  KRTNetAddr* GetMinIPv6Address() const;
  KRTNetAddr* GetDefaultIPv6Address() const;
  KRTNetAddr* GetMaxIPv6Address() const;

  // Interfaces, kept in name order without regard to case, at most
  // kMaxServiceInterfaces: what a service reports past that is ignored and
  // counted. Finding and inserting search the order (O(log n) comparisons).
  // Takes over the caller's reference; an equal name goes in front. False,
  // the interface released, when the list is full.
  bool InsertInterfaceSorted(KRTNetIf* netIf);
  KRTNetIf* FindInterfaceByName(const std::string& name) const;
  size_t GetInterfaceCount() const;
  KRTNetIf* GetInterface(size_t index) const;  // borrowed, null past the end
  // Interfaces leave when the service no longer reports them: a borrowed
  // interface is used only while the model's lock is held.
  void RemoveInterfaceAt(size_t index);
  void ClearInterfaces();

  // Unit groups, in the order received. A group's id stays as it is while
  // the list holds it (the merge keeps it): the list is indexed by id.
  size_t GetUnitGroupCount() const;
  KRTUnitGroup* GetUnitGroup(size_t index) const;  // borrowed, null past the end
  // Appends, taking over the caller's reference; null is ignored.
  void AddUnitGroup(KRTUnitGroup* group);
  // The first group of the id, and its place: found at once but for the
  // place after a removal before it, which is looked for from the front.
  KRTUnitGroup* FindUnitGroupById(uint32_t id, size_t* index = nullptr) const;
  // The first group with a unit of this address, found through an index
  // of the units' addresses that is made again after the units moved.
  KRTUnitGroup* FindUnitGroupByUnitAddress(const KRTNetAddr* address) const;
  void RemoveUnitGroupAt(size_t index);
  void ClearUnitGroups();
  // The units of every group of the list, a group listed twice twice; kept
  // as groups and their units come and go. Under a group's lock it agrees
  // with that group's count.
  uint64_t GetUnitTotal() const;
  // Grows with every group that joins or leaves the list: the groups' ids
  // taken at one value are the list's for as long as it reads the same.
  uint64_t GetGroupListChanges() const;
  // Deletes asked of the service and not answered yet, by group id. The
  // group left the list when its delete was asked; until the service
  // answers the delete, what it says about the id is about that group, not
  // about one that may hold the id by then. A new login forgets them: the
  // commands of the old one are gone with it.
  void NoteDeleteAsked(uint32_t id);
  // The service answered a delete of group `id`: true, one asked delete of
  // the id forgotten, when one was waiting for its answer.
  bool TakeDeleteAnswer(uint32_t id);
  bool AwaitsDeleteAnswer(uint32_t id) const;
  // The ids with a delete waiting for its answer, each once.
  std::vector<uint32_t> GetIdsAwaitingDeleteAnswers() const;
  void ForgetAskedDeletes();
  // Updates the local group with the received group's id from it and returns
  // it (borrowed, as GetUnitGroup), or null when there is none: the caller
  // then appends the received group. A running group whose layout changes
  // is stopped around the update.
  KRTUnitGroup* MergeUnitGroup(const KRTUnitGroup* received, bool markOnly);
  // The model's side of a start or a stop. With markOnly (always, in the
  // controller) only the running flag changes.
  // Service side only, never reached in the controller: without markOnly
  // the start resets statistics and counts units, and the stop waits
  // (bounded) until only the list and the caller hold a reference to the
  // group before it counts the group's units off.
  void MarkGroupStarted(size_t index, bool markOnly, bool resetStatistics);
  void MarkGroupStopped(size_t index, bool markOnly);

  // Users, kept sorted by SortUsers.
  // Appends, taking over the caller's reference; null is ignored.
  void AddUser(KRTRemoteUser* user);
  size_t GetUserCount() const;
  KRTRemoteUser* GetUser(size_t index) const;  // borrowed, null past the end
  KRTRemoteUser* FindUserByName(const std::string& name) const;  // case matters
  // By role, then by name byte by byte; stable.
  void SortUsers();
  void RemoveUserAt(size_t index);
  void ClearUsers();

  // Service side only, never reached in the controller: the controller's
  // list of connections stays empty (only its tests fill it), and nothing of
  // the controller saves a service's configuration.
  // Queues a command of `type` carrying `payload` on every connection.
  void QueueOnAllConnections(int32_t type, KRTDefClass* payload);
  // Writes the service's configuration files ("config.krtc", then
  // "users.krtu", then "interfaces.krti") into the service's folder; a file
  // that cannot be written whole ends the chain. Nothing is reported.
  void SaveConfiguration();

 protected:
  ~KRTDaemon() override;

 private:
  // Its tests fill the service side's list of connections and count the
  // interfaces left out.
  friend class DaemonTestAccess;

  void MarkStarted(KRTUnitGroup* group, bool markOnly, bool resetStatistics);
  // The caller holds one reference to `group` besides the list's.
  void MarkStopped(KRTUnitGroup* group, bool markOnly);
  void CopyGroupSettings(KRTUnitGroup* local, const KRTUnitGroup* received);
  void CopyGroupUnits(KRTUnitGroup* local, const KRTUnitGroup* received);
  // The first group of an id and where it stands, for each id the list
  // holds: a service names its group by id in each answer, a thousand a
  // second, and each group received at a login is looked for among those
  // before it. The place is looked for again once a removal has moved
  // groups up since it was seen.
  struct IdEntry {
    KRTUnitGroup* first;
    size_t at;
    uint64_t seenAt;    // groupMoves then
    size_t places = 0;  // of the list, holding a group of the id
  };
  size_t PlaceOf(IdEntry& entry) const;
  // A place of `group` has left the list; before the group is released.
  void ForgetPlaceOf(const KRTUnitGroup* group);

  KRT_DAEMON_FIELDS(KRT_FIELD_MEMBER)
  KRTNetAddr* const minMacAddress;
  KRTNetAddr* const defaultMacAddress;
  KRTNetAddr* const maxMacAddress;
  KRTNetAddr* const minIPv4Address;
  KRTNetAddr* const defaultIPv4Address;
  KRTNetAddr* const maxIPv4Address;
  KRTNetAddr* const minIPv6Address;
  KRTNetAddr* const defaultIPv6Address;
  KRTNetAddr* const maxIPv6Address;
  std::vector<KRTNetIf*> interfaces;
  size_t ignoredInterfaces = 0;
  std::vector<KRTUnitGroup*> unitGroups;
  mutable UnitTally unitTally;                            // of unitGroups; the index takes the moves it noted
  mutable UnitAddressIndex unitIndex;                     // of unitGroups, brought up to them when asked
  mutable std::unordered_map<uint32_t, IdEntry> idIndex;  // of unitGroups
  uint64_t groupMoves = 0;                                // removals that moved groups up
  uint64_t groupListChanges = 0;                          // groups added or removed
  std::unordered_map<uint32_t, uint32_t> askedDeletes;    // id: deletes not answered yet
  std::vector<KRTCommandQueue*> connections;
  std::vector<KRTRemoteUser*> users;
};
