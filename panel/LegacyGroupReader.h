#pragma once
// Unit groups from the legacy text files (*.ntp, *.ptpu, *.ptpm): elements
// "<" ... ">", one group element per unit group, whose key="value" items give
// the group's own settings and, through the parameter readers, its
// parameter objects. The program only reads this format.
#include <cstdint>
#include <string>
#include <vector>

class KRTDaemon;
class KRTUnitGroup;

enum LegacyGroupKind : int32_t { kLegacyKindNTP = 0, kLegacyKindPTP = 1 };

// What a group element needs of the service it is read for.
struct LegacyGroupContext {
  const KRTDaemon* daemon = nullptr;  // its interface list
  std::string owner;                  // the login user's name, or "Anonymous"
  uint32_t maxUnits = 0;              // larger unit counts are refused
};

// Drops every byte of value 0x20 or below and every 0x7F, as the format
// asks before its elements are read: values lose their blanks, and line
// ends of any kind are gone.
void CompactLegacyText(std::vector<uint8_t>& data);

// Reads the next element at `position` of the `remaining` bytes: consumes
// everything up to and including the ">" that closes the first "<" and
// parses exactly that element. Returns a new group (one reference, the
// caller's), or null for an element that gives none (the header and closing
// elements among them). Consumes nothing, and returns null, when no complete
// element is left: the caller can stop there.
KRTUnitGroup* ParseLegacyUnitGroup(const uint8_t* buffer, uint32_t& remaining, uint32_t& position, int32_t kind,
                                   const LegacyGroupContext& context);

// Consumes the next element as ParseLegacyUnitGroup does, builds no group:
// true when it would give one, were `context.maxUnits` no limit.
bool WeighLegacyUnitGroup(const uint8_t* buffer, uint32_t& remaining, uint32_t& position, int32_t kind,
                          const LegacyGroupContext& context);
