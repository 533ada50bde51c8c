#pragma once
// What a status window shows, read from the model into plain values: the
// group's lock is held for each read (container before element), and no
// lock is held when the window formats or draws them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "views/NtpViewTexts.h"
#include "views/PtpViewTexts.h"
#include "views/StatusParts.h"

class KRTUnit;

// The unit choice's item texts, one per unit in the group's order.
std::vector<std::string> ReadUnitItemTexts(const KRTUnitGroup& group);

// The unit at the selection with a reference of the caller's; none when the
// selection names no unit of the group.
KRTRef<KRTUnit> ShareSelectedUnit(const KRTUnitGroup& group, int selected);

NtpUnitSnapshot ReadNtpUnit(const KRTUnitGroup& group, int selected);

struct PtpUnitSnapshot {
  bool unitSelected = false;
  int32_t portState = 0;
  PtpUnitView view = PtpUnitView::None;  // from the group's parameters now
  PtpConfiguredIntervals configured;
  PtpMasterValues master;                                    // master views
  std::vector<PtpSlaveValues> slaves;                        // slave view
  std::vector<PtpControlledMasterValues> controlledMasters;  // controlled-master view
};
// Reads what the view of the group's present parameters needs.
PtpUnitSnapshot ReadPtpUnit(const KRTUnitGroup& group, int selected);

// The nine counts in port-state order, all from one reply.
std::array<uint32_t, kKRTPortStateCount> ReadPortStateCounts(const KRTUnitGroup& group);

// The selected unit's unicast slaves; none when the selection names no unit.
std::optional<std::vector<PtpSlaveValues>> ReadPtpSlaves(const KRTUnitGroup& group, int selected);
