/*
 * Builds and keeps one group of simulated units. Each of the three constructors makes the gateway
 * and statistics objects first, appends units at consecutive addresses from working copies of unit
 * 0's addresses, then fills in any parameter object still missing, so all seven exist afterwards.
 * Every change to the unit list is made under the group's lock with a UnitCountNote alive, so each
 * joined tally hears the old and new count once the change ends, even when it is cut short by a
 * throw. Getters and setters lock the group and hand out borrowed pointers. FindUnitByAddress and
 * PlaceUnit rely on the units' addresses counting up from unit 0.
 */
#include "model/KRTUnitGroup.h"

#include <algorithm>
#include <utility>

#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRandom.h"
#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTVLANSimParams.h"
#include "model/StatisticsClock.h"
#include "model/UnitTally.h"

namespace {

// Units in a group proposed by the editor and in the group made after another.
constexpr uint32_t kProposedUnitCount = 10;

// The name the editor proposes for a new group: its number from 1.
std::string ProposedName(uint32_t id) { return "Unit Group " + std::to_string(uint64_t(id) + 1); }

}  // namespace

// Releases a group's members when its constructor does not finish.
class KRTUnitGroup::ReleaseOnThrow {
 public:
  explicit ReleaseOnThrow(KRTUnitGroup* group) : group(group) {}
  // Runs while a throwing constructor unwinds, because a C++ destructor does not run for an object
  // whose constructor never finished; members not yet made are still null at that point.
  ~ReleaseOnThrow() {
    if (group) group->ReleaseMembers();
  }
  void Dismiss() { group = nullptr; }

 private:
  KRTUnitGroup* group;
};

// Tells the group's tallies how far its unit count moved while the note
// lived, a change cut short by a throw too. Made under the group's lock,
// after it is taken.
class KRTUnitGroup::UnitCountNote {
 public:
  // The count is read here, so the note must be made after the lock is taken and before the list
  // changes.
  explicit UnitCountNote(KRTUnitGroup* group) : group(group), before(group->units.size()) {}
  ~UnitCountNote() {
    const size_t after = group->units.size();
    // Every tally gets Change even when the count did not move; only a real move adds NoteMoved.
    // For example, truncating 12 units to 10 gives Change(12, 10) and then NoteMoved.
    for (UnitTally* tally : group->tallies) {
      tally->Change(before, after);
      if (after != before) tally->NoteMoved(group);
    }
  }
  UnitCountNote(const UnitCountNote&) = delete;
  UnitCountNote& operator=(const UnitCountNote&) = delete;

 private:
  KRTUnitGroup* group;
  size_t before;
};

namespace {

// A new object of its class unless one is given (then shared).
template <typename T>
T* SharedOrNew(T* given) {
  // A given object gets a reference of the group's own; null gives a fresh object with default
  // values.
  if (!given) return new T();
  given->AddRef();
  return given;
}

}  // namespace

KRTUnitGroup::KRTUnitGroup(const KRTUnitGroupSettings& settings, const KRTUnitGroupParts& parts)
    : KRTDefClass(kKRTClassUnitGroup) {
  // The reader builds groups on a connection thread, where running out of
  // memory ends the connection: a group that cannot be built whole lets go
  // of what it holds before the failure goes on.
  ReleaseOnThrow undo(this);
  // First, so that the gateway exists for Assign below and ReleaseMembers finds the statistics
  // objects if a later step throws.
  InitGatewayAndStats();
  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_FROM_SETTINGS)
  if (parts.unitCount > 0) {
    // A record without unit 0's MAC address still gives MAC addresses.
    auto mac = KRTRef<KRTNetAddr>::Adopt(parts.firstMacAddress ? new KRTNetAddr(parts.firstMacAddress)
                                                               : new KRTNetAddr(kKRTAddrMAC));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(parts.firstIPAddress));
    // The working addresses are stepped by AppendUnits and released at the end of this block;
    // failure times and peers come from the given objects, not from this group's members, which
    // are not yet set.
    AppendUnits(parts.unitCount, mac.get(), ip.get(), parts.failSimParams, parts.ptpUnicastParams);
  }
  if (parts.gateway) gateway->Assign(parts.gateway);
  dateSimParams = SharedOrNew(parts.dateSimParams);
  failSimParams = SharedOrNew(parts.failSimParams);
  vlanSimParams = SharedOrNew(parts.vlanSimParams);
  // NTP parameters win: when they are given, any PTP objects in parts are not kept and
  // CompleteParams gives the group default ones.
  if (parts.ntpParams) {
    ntpParams = SharedOrNew(parts.ntpParams);
  } else if (parts.ptpParams) {
    ptpParams = SharedOrNew(parts.ptpParams);
    ptpUnicastParams = SharedOrNew(parts.ptpUnicastParams);
    ptpProfileParams = SharedOrNew(parts.ptpProfileParams);
  }
  // Whatever the kind (also one that is neither), every parameter object exists.
  CompleteParams();
  // Only from here on does the destructor own the release of the members.
  undo.Dismiss();
}

KRTUnitGroup::KRTUnitGroup(uint32_t id, std::string owner, uint32_t interfaceIndex,
                           const KRTNetAddr* firstMacAddress, const KRTNetAddr* firstIPAddress)
    : KRTDefClass(kKRTClassUnitGroup) {
  InitGatewayAndStats();
  this->id = id;
  this->owner = std::move(owner);
  this->interfaceIndex = interfaceIndex;
  // The id is widened before the one is added, so id 0 gives "Unit Group 1" and id 4294967295
  // gives "Unit Group 4294967296" instead of wrapping round.
  name = ProposedName(id);
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(firstMacAddress));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(firstIPAddress));
  // With no failure simulation and no unicast list, every unit gets 0 for both failure times and
  // no peers.
  AppendUnits(kProposedUnitCount, mac.get(), ip.get(), nullptr, nullptr);
  CompleteParams();
}

KRTUnitGroup::KRTUnitGroup(const KRTUnitGroup* source) : KRTDefClass(kKRTClassUnitGroup) {
  InitGatewayAndStats();
  // GetSettings takes the source's lock itself and copies every field from one moment.
  KRTUnitGroupSettings settings = source->GetSettings();
  // Not the source's: the next id, and the name a new group with it gets.
  settings.id = settings.id + 1;
  // The id is uint32_t, so a source id of 4294967295 wraps to 0 and the name becomes "Unit Group
  // 1".
  settings.name = ProposedName(settings.id);
  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_FROM_SETTINGS)
  KRTRef<KRTNetAddr> mac, ip;
  {
    // Held while the last unit is read and used, so that unit stays in the source's list while its
    // addresses are copied.
    KRTLock hold(source);
    uint32_t count = source->GetUnitCount();
    KRTUnit* last = count ? source->GetUnit(count - 1) : nullptr;
    // A source without units (received so) gives the zero addresses to start from.
    mac = KRTRef<KRTNetAddr>::Adopt(last ? new KRTNetAddr(last->GetMacAddress())
                                         : new KRTNetAddr(kKRTAddrMAC));
    // A null source address gives the zero IPv4 address, which StepUnitAddresses then leaves zero
    // for every new unit.
    ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(last ? last->GetIPAddress() : nullptr));
    // The new group starts right after the source's last unit.
    StepUnitAddresses(mac.get(), ip.get());
    // Failure times are drawn from the source's failure simulation, and peers come from the
    // source's unicast master list.
    AppendUnits(kProposedUnitCount, mac.get(), ip.get(), source->GetFailSimParams(),
                source->GetPTPUnicastParams());
  }
  gateway->Assign(source->GetGateway());
  KRTLock hold(source);
  // Copies made with each type's copy constructor, not shared references: changing the new group's
  // parameters leaves the source's untouched.
  dateSimParams = new KRTDateSimParams(*source->GetDateSimParams());
  failSimParams = new KRTFailSimParams(*source->GetFailSimParams());
  vlanSimParams = new KRTVLANSimParams(*source->GetVLANSimParams());
  ntpParams = new KRTNTPParams(*source->GetNTPParams());
  ptpParams = new KRTPTPParams(*source->GetPTPParams());
  ptpUnicastParams = new KRTPTPUnicastParams(*source->GetPTPUnicastParams());
  ptpProfileParams = new KRTPTPProfileParams(*source->GetPTPProfileParams());
}

KRTUnitGroup::~KRTUnitGroup() { ReleaseMembers(); }

KRTUnitGroupSettings KRTUnitGroup::GetSettings() const {
  KRTLock hold(this);
  KRTUnitGroupSettings settings;
  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_TO_SETTINGS)
  return settings;
}

void KRTUnitGroup::SetSettings(const KRTUnitGroupSettings& settings) {
  KRTLock hold(this);
  KRT_UNIT_GROUP_FIELDS(KRT_FIELD_FROM_SETTINGS)
}

// Shared by the destructor and ReleaseOnThrow: the units first, then every object the group holds.
void KRTUnitGroup::ReleaseMembers() {
  KRTReleaseAll(units);
  KRTReleaseRef(gateway);
  KRTReleaseRef(dateSimParams);
  KRTReleaseRef(failSimParams);
  KRTReleaseRef(vlanSimParams);
  KRTReleaseRef(ntpParams);
  KRTReleaseRef(ptpParams);
  KRTReleaseRef(ptpUnicastParams);
  KRTReleaseRef(ptpProfileParams);
  KRTReleaseRef(addressResolutionStats);
  KRTReleaseRef(ntpStats);
  KRTReleaseRef(ptpStats);
}

void KRTUnitGroup::InitGatewayAndStats() {
  // The gateway starts as an IPv4 address; the values constructor assigns the given one into it.
  gateway = new KRTNetAddr(kKRTAddrIPv4);
  addressResolutionStats = new KRTStats();
  ntpStats = new KRTStats();
  ptpStats = new KRTStats();
}

// Only null members are filled, so objects shared or copied by a constructor stay as they are.
void KRTUnitGroup::CompleteParams() {
  if (!dateSimParams) dateSimParams = new KRTDateSimParams();
  if (!failSimParams) failSimParams = new KRTFailSimParams();
  if (!vlanSimParams) vlanSimParams = new KRTVLANSimParams();
  if (!ntpParams) ntpParams = new KRTNTPParams();
  if (!ptpParams) ptpParams = new KRTPTPParams();
  if (!ptpUnicastParams) ptpUnicastParams = new KRTPTPUnicastParams();
  if (!ptpProfileParams) ptpProfileParams = new KRTPTPProfileParams();
}

void KRTUnitGroup::DrawFailureTimes(const KRTFailSimParams* failSim,
                                    uint32_t* timeBetweenFailures, uint32_t* timeToRecover) {
  *timeBetweenFailures = 0;
  *timeToRecover = 0;
  // Both times are already 0 here, so a null or inactive simulation returns zeros.
  if (!failSim) return;
  KRTLock hold(failSim);
  if (!failSim->GetActive()) return;
  // The limits compare as unsigned 32-bit values; between failures first.
  *timeBetweenFailures = KRTDrawFailureTime(uint32_t(failSim->GetTbfFrom()), uint32_t(failSim->GetTbfTo()));
  *timeToRecover = KRTDrawFailureTime(uint32_t(failSim->GetTtrFrom()), uint32_t(failSim->GetTtrTo()));
}

void KRTUnitGroup::StepUnitAddresses(KRTNetAddr* mac, KRTNetAddr* ip) {
  mac->Add(1);
  if (!ip->IsZero()) ip->Add(1);
}

void KRTUnitGroup::AppendUnits(uint32_t count, KRTNetAddr* mac, KRTNetAddr* ip,
                               const KRTFailSimParams* failSim,
                               const KRTPTPUnicastParams* unicast) {
  KRTLock hold(this);
  // Made after the group's lock, as its count is read on construction; if the loop throws, the
  // tallies still hear of the units already added.
  UnitCountNote note(this);
  KRTLock holdMasters(unicast);  // the master list stays as it is for the pass
  // Read once, under the unicast lock, so every unit of this pass gets the same entries.
  size_t masterCount = unicast ? unicast->GetMasterAddressCount() : 0;
  // After this reserve the push_back below cannot reallocate, so it cannot throw after Detach has
  // given up the reference: a bad_alloc can only come here, before any unit exists.
  units.reserve(units.size() + count);
  // Sized for the whole pass; when the loop throws, the batch's destructor gives back the room of
  // the units never made.
  KRTUnit::Batch batch(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t timeBetweenFailures, timeToRecover;
    // Drawn for each unit, so every unit gets its own failure times.
    DrawFailureTimes(failSim, &timeBetweenFailures, &timeToRecover);
    // Held until it is in the list: an allocation that fails on the way
    // leaves the units built so far, and nothing lost.
    auto unit = KRTRef<KRTUnit>::Adopt(batch.Make(mac, ip, timeBetweenFailures, timeToRecover));
    for (size_t m = 0; m < masterCount; ++m) {
      KRTDefClass* entry = unicast->GetMasterAddress(m);
      // AddPeerAddress takes over a reference, so one is added first; every unit holds one
      // reference on each entry of the list.
      entry->AddRef();
      unit->AddPeerAddress(entry);
    }
    units.push_back(unit.Detach());
    // After the loop, the working addresses are one past the last unit built.
    StepUnitAddresses(mac, ip);
  }
}

bool KRTUnitGroup::IsRunning() const {
  KRTLock hold(this);
  return running != 0;
}

void KRTUnitGroup::SetRunning(bool value) {
  KRTLock hold(this);
  // The start time is set only when a stopped group starts; setting true again keeps the earlier
  // time.
  if (value && running == 0) packetFigures.startedAt = StatisticsClock::NowMicros();
  running = value ? 1 : 0;
}

uint32_t KRTUnitGroup::GetPortStateCount(int state) const {
  KRTLock hold(this);
  // A negative state or one past the nine states gives 0 instead of reading outside the array.
  return state >= 0 && state < kKRTPortStateCount ? portStateCounts[state] : 0;
}

void KRTUnitGroup::GetPortStateCounts(uint32_t out[kKRTPortStateCount]) const {
  KRTLock hold(this);
  for (int i = 0; i < kKRTPortStateCount; ++i) out[i] = portStateCounts[i];
}

void KRTUnitGroup::SetPortStateCounts(const uint32_t counts[kKRTPortStateCount]) {
  KRTLock hold(this);
  for (int i = 0; i < kKRTPortStateCount; ++i) portStateCounts[i] = counts[i];
}

PacketFigures KRTUnitGroup::GetPacketFigures() const {
  KRTLock hold(this);
  return packetFigures;
}

void KRTUnitGroup::NoteStatisticsReceived() {
  // The clock is read before the lock is taken.
  const uint64_t micros = StatisticsClock::NowMicros();
  KRTLock hold(this);
  PacketAnswer answer;
  // Two answers within one microsecond are still two.
  answer.receivedAt = std::max(micros, packetFigures.last.receivedAt + 1);
  answer.sent = PacketsSent(*addressResolutionStats, *ntpStats, *ptpStats);
  answer.received = PacketsReceived(*addressResolutionStats, *ntpStats, *ptpStats);
  // The counting time comes from the address resolution set alone.
  answer.elapsedUs = addressResolutionStats->GetElapsed();
  answer.running = running != 0;
  packetFigures.Note(answer);
}

// Each use defines a locked getter that returns the borrowed pointer and a locked setter that
// swaps the held reference through KRTReplaceRef.
#define KRT_GROUP_REF(Type, member, Name) \
  Type* KRTUnitGroup::Get##Name() const { \
    KRTLock hold(this);                   \
    return member;                        \
  }                                       \
  void KRTUnitGroup::Set##Name(Type* value) { \
    KRTLock hold(this);                   \
    KRTReplaceRef(member, value);         \
  }
KRT_GROUP_REF(KRTDateSimParams, dateSimParams, DateSimParams)
KRT_GROUP_REF(KRTFailSimParams, failSimParams, FailSimParams)
KRT_GROUP_REF(KRTVLANSimParams, vlanSimParams, VLANSimParams)
KRT_GROUP_REF(KRTNTPParams, ntpParams, NTPParams)
KRT_GROUP_REF(KRTPTPParams, ptpParams, PTPParams)
KRT_GROUP_REF(KRTPTPUnicastParams, ptpUnicastParams, PTPUnicastParams)
KRT_GROUP_REF(KRTPTPProfileParams, ptpProfileParams, PTPProfileParams)
#undef KRT_GROUP_REF

KRTNetAddr* KRTUnitGroup::GetGateway() const {
  KRTLock hold(this);
  return gateway;
}

KRTStats* KRTUnitGroup::GetStats() const {
  KRTLock hold(this);
  return addressResolutionStats;
}

KRTStats* KRTUnitGroup::GetNTPStats() const {
  KRTLock hold(this);
  return ntpStats;
}

KRTStats* KRTUnitGroup::GetPTPStats() const {
  KRTLock hold(this);
  return ptpStats;
}

// One lock for all three pointers instead of a lock for each.
std::array<KRTStats*, 3> KRTUnitGroup::GetAllStats() const {
  KRTLock hold(this);
  return {addressResolutionStats, ntpStats, ptpStats};
}

uint32_t KRTUnitGroup::GetUnitCount() const {
  KRTLock hold(this);
  return uint32_t(units.size());
}

KRTUnit* KRTUnitGroup::GetUnit(size_t index) const {
  KRTLock hold(this);
  return KRTElementAt(units, index);
}

void KRTUnitGroup::AddUnit(KRTUnit* unit) {
  // Null returns before the lock, so no note is made and the tallies are not told.
  if (!unit) return;
  KRTLock hold(this);
  UnitCountNote note(this);
  units.push_back(unit);
}

void KRTUnitGroup::RemoveUnitAt(size_t index) {
  KRTUnit* removed;
  {
    KRTLock hold(this);
    // An index past the end returns before the note is made, so the tallies are not told.
    if (index >= units.size()) return;
    UnitCountNote note(this);
    removed = units[index];
    units.erase(units.begin() + ptrdiff_t(index));
  }
  // Released after the lock and the note have ended, so the tallies already have the new count and
  // the unit's release runs outside the group's lock.
  removed->Release();
}

void KRTUnitGroup::JoinTally(UnitTally* tally) {
  KRTLock hold(this);
  tallies.push_back(tally);
  // The new tally counts every current unit as added, from 0 to the list's size; joining twice
  // counts them twice.
  tally->Change(0, units.size());
}

void KRTUnitGroup::LeaveTally(UnitTally* tally) {
  KRTLock hold(this);
  const auto found = std::find(tallies.begin(), tallies.end(), tally);
  // A tally that never joined is ignored; when it joined more than once, only one of its entries
  // is removed.
  if (found == tallies.end()) return;
  tallies.erase(found);
  tally->Change(units.size(), 0);
}

void KRTUnitGroup::PlaceUnit(size_t index, const KRTNetAddr* mac, const KRTNetAddr* ip) {
  KRTLock hold(this);
  KRTUnit* unit = KRTElementAt(units, index);
  if (!unit) return;
  KRTLock holdUnit(unit);
  KRTNetAddr* ownMac = unit->GetMacAddress();
  KRTNetAddr* ownIp = unit->GetIPAddress();
  // Worked out before the assignments; equal addresses give no news even for unit 0.
  const bool moved = !ownMac->Equals(mac) || !ownIp->Equals(ip);
  ownMac->Assign(mac);
  ownIp->Assign(ip);
  // The others follow the first unit's addresses: only its move is news.
  if (moved && index == 0)
    for (UnitTally* tally : tallies) tally->NoteMoved(this);
}

void KRTUnitGroup::ReserveUnits(size_t count) {
  KRTLock hold(this);
  units.reserve(count);
}

void KRTUnitGroup::TruncateUnits(size_t count) {
  std::vector<KRTUnit*> removed;
  {
    KRTLock hold(this);
    // Keeping as many units as the group has, or more, changes nothing and tells the tallies
    // nothing.
    if (count >= units.size()) return;
    UnitCountNote note(this);
    // The pointers are copied out before the resize, so they can be released after the lock is let
    // go.
    removed.assign(units.begin() + ptrdiff_t(count), units.end());
    units.resize(count);
  }
  // Last first: truncating 12 units to 10 releases unit 11, then unit 10.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) (*it)->Release();
}

KRTUnit* KRTUnitGroup::FindUnitByAddress(const KRTNetAddr* address) const {
  if (!address) return nullptr;
  KRTLock hold(this);
  if (units.empty()) return nullptr;
  const KRTUnit* first = units[0];
  uint32_t candidate;
  switch (address->GetType()) {
    case kKRTAddrIPv4:
      candidate = address->GetIPv4() - first->GetIPAddress()->GetIPv4();
      break;
    case kKRTAddrIPv6: {
      uint64_t high, low, firstHigh, firstLow;
      address->GetIPv6Halves(&high, &low);
      first->GetIPAddress()->GetIPv6Halves(&firstHigh, &firstLow);
      // Only the low 32 bits of each address give the index.
      candidate = uint32_t(low) - uint32_t(firstLow);
      break;
    }
    case kKRTAddrMAC:
      // Only the low 32 bits of the 48-bit MAC addresses give the index.
      candidate = uint32_t(address->GetMac48()) - uint32_t(first->GetMacAddress()->GetMac48());
      break;
    default:
      return nullptr;
  }
  if (candidate >= units.size()) return nullptr;
  KRTUnit* unit = units[candidate];
  // The unit's own address of the same kind must equal the one asked for, so an index reached
  // through matching low bits of a different address gives null.
  const KRTNetAddr* own =
      address->GetType() == kKRTAddrMAC ? unit->GetMacAddress() : unit->GetIPAddress();
  return own->Equals(address) ? unit : nullptr;
}

void KRTUnitGroup::RearmLeapSecond() {
  // References taken under the group's lock keep both objects alive after it is let go, even if a
  // setter replaces them meanwhile.
  KRTRef<KRTDateSimParams> date;
  KRTRef<KRTPTPParams> ptp;
  {
    KRTLock hold(this);
    date = KRTRef<KRTDateSimParams>::Share(dateSimParams);
    ptp = KRTRef<KRTPTPParams>::Share(ptpParams);
  }
  KRTLock holdDate(date.get());
  // Nothing is done when the simulation is inactive or the pending leap second still equals the
  // indicator.
  if (!date->GetActive() || date->GetPendingLeapSecond() == date->GetLeapSecondIndicator()) return;
  // These setters are called with the values they already hold: the rearming comes from what
  // setting them does, not from new values.
  date->SetSimulatedDateTime(date->GetSimulatedDateTime());
  ptp->RestoreUtcOffset();
  date->SetLeapSecondIndicator(date->GetLeapSecondIndicator());
}
