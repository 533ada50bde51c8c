#pragma once
// The user's commands given through a service's page, each noted as its
// type and its group's id, and followed to the service: how many it read in
// the order they were given.
#include <cstdint>
#include <utility>
#include <vector>

#include "fakesvc/FakeService.h"
#include "link/KRTRemoteConnection.h"
#include "model/BigEndian.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "panel/KRTRCDaemonConfigPanel.h"

using GivenCommand = std::pair<uint16_t, uint32_t>;

// The id of the group on the page's `row`.
inline uint32_t IdAtRow(KRTRCDaemonConfigPanel* page, int row) {
  KRTDaemon* model = page->GetConnection()->GetDaemon();
  KRTLock hold(model);
  return model->GetUnitGroup(size_t(row))->GetId();
}

// Of `given`, those that came in their place among `frames` (a start, stop,
// delete or reset: the group's id first): the first that did not ends the
// count.
inline int InTheirPlace(const std::vector<GivenCommand>& given, const std::vector<FakeFrame>& frames) {
  int matched = 0;
  for (size_t i = 0; i < given.size() && i < frames.size(); ++i, ++matched) {
    const FakeFrame& frame = frames[i];
    const uint32_t id = frame.payload.size() < 4 ? 0 : uint32_t(GetBigEndian(frame.payload.data(), 4));
    if (frame.type != given[i].first || id != given[i].second) break;
  }
  return matched;
}
