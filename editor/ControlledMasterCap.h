#pragma once
// How many controlled masters a unicast Controller group can carry. The
// group travels as one record in one frame, its master list inside it, so
// the list's records must fit beside the rest of the group's record; and
// every unit holds a reference to each entry, which a reader of the group
// allows only up to kMaxUnitPeerReferences in all. A longer list would be
// saved but never arrive: the link drops a frame it cannot build, the reader
// refuses the group.
#include <cstdint>

// What of the group's record is there besides the master list, apart from
// what every unicast PTP group carries.
struct ControllerRecordShape {
  bool dateSimulation = false;  // the active options travel, the others not
  bool failureSimulation = false;
  bool vlanTagging = false;
  bool profileParameters = false;  // a profile other than "Custom"
};

// The longest list a Controller group of `units` units (at least 1) can
// carry.
uint32_t ControlledMasterCap(uint32_t units, const ControllerRecordShape& shape);
