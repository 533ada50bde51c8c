#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTFields.h"
#include "model/PacketRates.h"

class KRTDateSimParams;
class KRTFailSimParams;
class KRTNTPParams;
class KRTNetAddr;
class KRTPTPParams;
class KRTPTPProfileParams;
class KRTPTPUnicastParams;
class KRTStats;
class KRTUnit;
class KRTVLANSimParams;
class UnitTally;

// More units than this in one group can only come from damaged data: such a
// group is refused before any unit is built. The fuzz build sets it small,
// so that the fuzzers spend their time on reading bytes, not building units.
#ifndef KRT_MAX_UNITS_PER_GROUP
#define KRT_MAX_UNITS_PER_GROUP 1048576
#endif
constexpr uint32_t kMaxUnitsPerGroup = KRT_MAX_UNITS_PER_GROUP;

// Every unit of a group holds a reference to each entry of the group's
// unicast master list, so a record of a few kilobytes can ask for units x
// entries references: gigabytes. A group whose product exceeds this bound is
// refused before any unit is built. Sixteen per unit of the largest group
// (at most 128 MiB of references, well below what its million units cost
// anyway) leaves room for every real setup: a full group with a handful of
// masters, a controller's few units with thousands of controlled masters.
constexpr uint64_t kMaxUnitPeerReferences = 16 * uint64_t(kMaxUnitsPerGroup);

// The group's name field of its record: longer names are cut to it.
constexpr size_t kUnitGroupNameBytes = 32;

enum KRTGroupKind : int32_t { kKRTKindNTP = 0, kKRTKindPTP = 1 };
enum KRTNetworkProtocol : int32_t { kKRTProtoIPv4 = 1, kKRTProtoIPv6 = 2, kKRTProtoIEEE8023 = 3 };
constexpr int kKRTPortStateCount = 9;

#define KRT_UNIT_GROUP_FIELDS(X)                            \
  X(uint32_t, id, Id, 0)                                    \
  X(std::string, owner, Owner, std::string())               \
  X(uint32_t, interfaceIndex, InterfaceIndex, 0)            \
  X(int32_t, kind, Kind, kKRTKindNTP)                       \
  X(std::string, name, Name, std::string())                 \
  X(int32_t, networkProtocol, NetworkProtocol, kKRTProtoIPv4) \
  X(uint8_t, prefixLength, PrefixLength, 16)                \
  X(uint8_t, macCachePerGroup, MacCachePerGroup, 0)         \
  X(uint32_t, macCacheTimeout, MacCacheTimeout, 60)         \
  X(int32_t, dscpClass, DSCPClass, 0)                       \
  X(uint8_t, dscp, DSCP, 0)                                 \
  X(uint8_t, ttl, TTL, 64)                                  \
  X(uint16_t, requestTimeout, RequestTimeout, 1000)

// A group's own settings as one value: its field list, member by member.
// Every place that copies a group's settings (the merge of the service's
// copy, the constructor from values, the next group) copies this, and says
// which of them it leaves out, so that a field added to the list reaches
// them all.
struct KRTUnitGroupSettings {
  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_MEMBER)
};

// What the constructor from values builds a group of besides its settings:
// its units, counted up from unit 0's addresses, its gateway, and the
// parameter objects it shares. Each is named, so that no two of one type
// can change places.
struct KRTUnitGroupParts {
  uint32_t unitCount = 0;
  const KRTNetAddr* firstMacAddress = nullptr;  // none: MAC addresses from zero
  const KRTNetAddr* firstIPAddress = nullptr;   // none: the zero IPv4 address
  const KRTNetAddr* gateway = nullptr;          // none: no gateway
  KRTNTPParams* ntpParams = nullptr;
  KRTPTPParams* ptpParams = nullptr;
  KRTPTPUnicastParams* ptpUnicastParams = nullptr;
  KRTPTPProfileParams* ptpProfileParams = nullptr;
  KRTDateSimParams* dateSimParams = nullptr;
  KRTFailSimParams* failSimParams = nullptr;
  KRTVLANSimParams* vlanSimParams = nullptr;
};

// A block of units with consecutive addresses on one interface of the
// service host, sharing one protocol, one set of network settings and one set
// of parameter objects. Every group holds all seven parameter objects and all
// three statistics objects, whatever its kind.
class KRTUnitGroup : public KRTDefClass {
 public:
  // From values (the record reader, the legacy import): every setting as
  // given, not running. The parameter objects given are shared (a reference
  // added): NTP parameters, or else the three PTP objects; a missing one
  // gets defaults. Units are built at consecutive addresses; an all-zero IP
  // address stays zero for every unit (a layer-2 group).
  KRTUnitGroup(const KRTUnitGroupSettings& settings, const KRTUnitGroupParts& parts);
  // A new NTP group of ten units proposed by the editor.
  KRTUnitGroup(uint32_t id, std::string owner, uint32_t interfaceIndex,
               const KRTNetAddr* firstMacAddress, const KRTNetAddr* firstIPAddress);
  // The next group after `source`: its settings but the id (id + 1) and the
  // name (a new group's with that id), ten units right after its last unit,
  // copies of its parameters.
  explicit KRTUnitGroup(const KRTUnitGroup* source);

  // The failure times of the next unit: drawn from the ranges while the
  // simulation is active, else both 0.
  static void DrawFailureTimes(const KRTFailSimParams* failSim, uint32_t* timeBetweenFailures,
                               uint32_t* timeToRecover);

  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_ACCESSORS)
  // All settings at once, under the group's lock.
  KRTUnitGroupSettings GetSettings() const;
  void SetSettings(const KRTUnitGroupSettings& settings);
  bool IsRunning() const;
  void SetRunning(bool value);
  uint32_t GetPortStateCount(int state) const;  // 0 past the nine states
  void GetPortStateCounts(uint32_t out[kKRTPortStateCount]) const;
  void SetPortStateCounts(const uint32_t counts[kKRTPortStateCount]);
  // What the service's last statistics answer for the group gave (its
  // packets and counting time, and when it was taken in: microseconds of
  // StatisticsClock, each later than the one before), the packets per second
  // since the answer before (since its counting began, for its first) and
  // when the group was last seen to start. The answers of a service's groups
  // come spread over a second or more, so a figure per second is made of
  // each group's own answers; kept here, a window opened late shows the same
  // figures as one opened early.
  PacketFigures GetPacketFigures() const;
  // Called with the three sets as the answer left them, under the hold of
  // the group that wrote them.
  void NoteStatisticsReceived();

  // Borrowed, never null.
  KRTNetAddr* GetGateway() const;
  KRTDateSimParams* GetDateSimParams() const;
  KRTFailSimParams* GetFailSimParams() const;
  KRTVLANSimParams* GetVLANSimParams() const;
  KRTNTPParams* GetNTPParams() const;
  KRTPTPParams* GetPTPParams() const;
  KRTPTPUnicastParams* GetPTPUnicastParams() const;
  KRTPTPProfileParams* GetPTPProfileParams() const;
  KRTStats* GetStats() const;  // address resolution
  KRTStats* GetNTPStats() const;
  KRTStats* GetPTPStats() const;
  // The three sets in the order they travel: address resolution, NTP, PTP.
  std::array<KRTStats*, 3> GetAllStats() const;
  // Setters add a reference to the new object and release the old one.
  void SetDateSimParams(KRTDateSimParams* value);
  void SetFailSimParams(KRTFailSimParams* value);
  void SetVLANSimParams(KRTVLANSimParams* value);
  void SetNTPParams(KRTNTPParams* value);
  void SetPTPParams(KRTPTPParams* value);
  void SetPTPUnicastParams(KRTPTPUnicastParams* value);
  void SetPTPProfileParams(KRTPTPProfileParams* value);

  // Arms an applied leap second of an active date simulation again when the
  // group stops: the leap instant back at the quarter after the simulated
  // start, the PTP UTC offset back to its configured value and the pending
  // leap second as configured. Nothing when inactive or nothing was applied.
  void RearmLeapSecond();

  uint32_t GetUnitCount() const;
  KRTUnit* GetUnit(size_t index) const;  // borrowed, null past the end
  // Takes over the caller's reference; null is ignored.
  void AddUnit(KRTUnit* unit);
  void RemoveUnitAt(size_t index);
  // Gives unit `index` these addresses (copies). A unit of a group in a
  // service's list takes other addresses only through here, so that the
  // index of the units' addresses hears of it.
  void PlaceUnit(size_t index, const KRTNetAddr* mac, const KRTNetAddr* ip);
  // Room for `count` units, so that adding up to that many allocates once.
  void ReserveUnits(size_t count);
  // Keeps the first `count` units and releases the rest, last first, in one
  // pass.
  void TruncateUnits(size_t count);
  // The unit with this MAC (for a MAC address) or IP address, found in
  // constant time from the distance to unit 0; null when none.
  KRTUnit* FindUnitByAddress(const KRTNetAddr* address) const;

  // Appends `count` units from the working addresses, stepping them after
  // each unit, with failure times drawn from `failSim` and the entries of
  // `unicast`'s master list shared as peers (either may be null).
  void AppendUnits(uint32_t count, KRTNetAddr* mac, KRTNetAddr* ip,
                   const KRTFailSimParams* failSim, const KRTPTPUnicastParams* unicast);
  // The step from one unit's addresses to the next: a zero IP address stays.
  static void StepUnitAddresses(KRTNetAddr* mac, KRTNetAddr* ip);

  // A list that holds the group counts its units in `tally` for as long as
  // it holds it, once for each place: the group tells the tally of every
  // change of its unit count. The list's owner joins and leaves under its
  // own lock.
  void JoinTally(UnitTally* tally);
  void LeaveTally(UnitTally* tally);

 protected:
  ~KRTUnitGroup() override;

 private:
  class ReleaseOnThrow;
  class UnitCountNote;
  // Releases the units and every object held; members may still be null.
  void ReleaseMembers();
  void InitGatewayAndStats();
  void CompleteParams();

  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_MEMBER)
  uint8_t running = 0;
  uint32_t portStateCounts[kKRTPortStateCount] = {};
  PacketFigures packetFigures;
  KRTNetAddr* gateway = nullptr;
  KRTDateSimParams* dateSimParams = nullptr;
  KRTFailSimParams* failSimParams = nullptr;
  KRTVLANSimParams* vlanSimParams = nullptr;
  KRTNTPParams* ntpParams = nullptr;
  KRTPTPParams* ptpParams = nullptr;
  KRTPTPUnicastParams* ptpUnicastParams = nullptr;
  KRTPTPProfileParams* ptpProfileParams = nullptr;
  KRTStats* addressResolutionStats = nullptr;
  KRTStats* ntpStats = nullptr;
  KRTStats* ptpStats = nullptr;
  std::vector<KRTUnit*> units;
  std::vector<UnitTally*> tallies;  // one entry for each place in a list
};
