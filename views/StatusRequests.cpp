/*
 * Decides, from plain inputs, which requests a status window sends on this tick.
 */
#include "views/StatusRequests.h"

#include "link/FrameHeader.h"
#include "model/KRTUnitGroup.h"

std::vector<StatusRequest> PlanStatusRequests(const StatusRequestInputs& in) {
  std::vector<StatusRequest> requests;
  if (!in.loggedIn || (in.phase != 0 && in.phase != 2)) return requests;
  // Comparing as int64_t keeps a negative selection from wrapping to a large unsigned index.
  const bool unitSelected = in.selected >= 0 && int64_t(in.selected) < int64_t(in.unitCount);
  if (in.kind == kKRTKindNTP) {
    if (unitSelected) requests.push_back({kKRTMsgRequestNTPUnitDetails, RequestPayload::SelectedUnit});
  } else if (in.kind == kKRTKindPTP) {
    // The group's counts are requested even when no unit is selected.
    requests.push_back({kKRTMsgRequestPortStateCounts, RequestPayload::Group});
    if (unitSelected) requests.push_back({kKRTMsgRequestPTPUnitDetails, RequestPayload::SelectedUnit});
  }
  return requests;
}
