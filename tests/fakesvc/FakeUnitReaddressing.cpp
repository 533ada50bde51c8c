// The unit flood of a service that re-addresses each group before it asks
// about its units, and the check of the addresses its answers carry.
#include <algorithm>

#include "fakesvc/FakeConnection.h"
#include "fakesvc/FakeServiceImpl.h"
#include "link/FrameHeader.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/ServiceGroups.h"

namespace fake_unit_readdressing {
namespace {

// Where a group's other place is: its units' addresses this far on.
constexpr uint32_t kOtherPlace = 0x400000;

// Moves every unit of `group` (its lock held) by `step` addresses.
void MoveUnits(KRTUnitGroup& group, int64_t step) {
  for (size_t u = 0; u < group.GetUnitCount(); ++u) {
    const KRTUnit* unit = group.GetUnit(u);
    auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(unit->GetMacAddress()));
    auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(unit->GetIPAddress()));
    if (step >= 0) {
      mac->Add(uint32_t(step));
      if (!ip->IsZero()) ip->Add(uint32_t(step));
    } else {
      mac->Subtract(uint32_t(-step));
      if (!ip->IsZero()) ip->Subtract(uint32_t(-step));
    }
    group.PlaceUnit(u, mac.get(), ip.get());
  }
}

}  // namespace
}  // namespace fake_unit_readdressing

std::vector<std::vector<uint8_t>> FakeService::Impl::ReaddressedRequestFrames(std::vector<AskedUnit>& asked) const {
  using fake_unit_readdressing::kOtherPlace;
  using fake_unit_readdressing::MoveUnits;
  constexpr size_t kMostRequests = 65536;
  std::vector<std::vector<uint8_t>> frames;
  size_t requests = 0;
  for (const KRTRef<KRTUnitGroup>& group : ShareUnitGroups(*model)) {
    KRTLock hold(group.get());
    const uint16_t type = group->GetKind() == kKRTKindPTP ? kKRTMsgRequestPTPUnitDetails : kKRTMsgRequestNTPUnitDetails;
    const size_t units = std::min<size_t>(group->GetUnitCount(), kMostRequests - std::min(requests, kMostRequests));
    if (units == 0) continue;
    std::vector<uint64_t> home;
    for (size_t u = 0; u < units; ++u) home.push_back(group->GetUnit(u)->GetMacAddress()->GetMac48());
    // The other place first: the groups stand at their own when the flood
    // begins. The model's group is back where it was at the end.
    for (const int64_t step : {int64_t(kOtherPlace), -int64_t(kOtherPlace)}) {
      MoveUnits(*group, step);
      frames.push_back(BuildFrame(kKRTMsgUnitGroup, group.get()));
      asked.push_back({});
      for (size_t u = 0; u < units; ++u) {
        frames.push_back(BuildFrame(type, group->GetUnit(u)));
        const uint64_t at = group->GetUnit(u)->GetMacAddress()->GetMac48();
        asked.push_back({at, at == home[u] ? home[u] + kOtherPlace : home[u]});
      }
    }
    requests += units;
  }
  return frames;
}

void FakeService::Impl::CheckUnitAnswer(FakeConnection& connection, const std::vector<uint8_t>& frame) {
  constexpr uint32_t kHeader = 12;
  if (frame.size() <= kHeader) return;
  uint32_t remaining = uint32_t(frame.size() - kHeader), position = kHeader;
  const KRTRef<KRTNetAddr> address = DeserializeAs<KRTNetAddr>(frame.data(), remaining, position, kKRTClassNetAddr);
  if (!address || address->GetType() != kKRTAddrMAC) return;
  const uint64_t mac = address->GetMac48();
  ++unitAnswersChecked;
  // Answers come in the order asked, but a request asked again while the
  // answer about that address waits is merged into it: the answer is for
  // the oldest request at its address, and the ones before it were merged.
  auto& unanswered = connection.unansweredUnits;
  const auto asked = std::find_if(unanswered.begin(), unanswered.end(),
                                  [mac](const std::pair<uint64_t, uint64_t>& unit) { return unit.first == mac; });
  if (asked != unanswered.end()) {
    unanswered.erase(unanswered.begin(), asked + 1);
    return;
  }
  // An address no request waiting asked about: the unit's other place.
  if (!unanswered.empty() && mac == unanswered.front().second) unanswered.pop_front();
  ++unitAnswersElsewhere;
}
