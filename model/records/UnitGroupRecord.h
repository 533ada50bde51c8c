#pragma once
#include <cstdint>
#include <optional>

// What a unit-group record (class 20) says about its size, read from its
// fixed block before anything is built: for the readers that weigh a group's
// units against what the service may hold.
struct UnitGroupRecordHead {
  uint32_t id = 0;
  uint32_t unitCount = 0;
};

// The head of the unit-group record at `position` of the `remaining` bytes,
// recognised as the record reader recognises one; none when no such record
// starts there or its block is cut short.
std::optional<UnitGroupRecordHead> PeekUnitGroupRecord(const uint8_t* buffer, uint32_t remaining, uint32_t position);
