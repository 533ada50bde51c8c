#pragma once
// What a status window shows, read from the model into plain values: the
// group's lock is held for each read (container before element), and no
// lock is held when the window formats or draws them or queues requests.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "views/NtpViewTexts.h"
#include "views/PtpViewTexts.h"
#include "views/StatusParts.h"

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

// The unit choice of one kind as the window shows it.
struct UnitChoiceState {
  int itemCount = 0;
  int selected = -1;
};

// All that one tick of a status window reads, under one hold of the group's
// lock, so that the list, the selection and the views agree.
struct StatusTickSnapshot {
  int32_t kind = 0;
  uint32_t unitCount = 0;
  // The unit texts, read when the kind's choice is to be filled again.
  std::optional<std::vector<std::string>> unitItems;
  int selected = -1;                                           // the choice's selection after that fill
  KRTRef<KRTUnit> unit;                                        // the selected unit, for the tick's requests
  NtpUnitSnapshot ntp;                                         // of an NTP group
  PtpUnitSnapshot ptp;                                         // of a PTP group
  std::array<uint32_t, kKRTPortStateCount> portStateCounts{};  // of a PTP group
};
// `rowsDirty`: the service's rows changed since the grid last showed them.
// A group of neither kind gives its kind only.
StatusTickSnapshot ReadStatusTick(const KRTUnitGroup& group, UnitChoiceState ntpChoice, UnitChoiceState ptpChoice,
                                  bool rowsDirty);
