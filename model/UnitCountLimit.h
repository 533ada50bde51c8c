#pragma once
// How many units a service's model may hold: no more than the service's own
// MAC range has addresses, over all its groups together. A group that would
// pass it, received or read from a file, is refused before any unit is built.
#include <cstdint>

class KRTDaemon;

// The size of the service's MAC range, and never more than kMaxUnitsPerGroup.
uint32_t UnitCountLimit(const KRTDaemon& daemon);

// The most units a group with this id may have now: what the service's
// other groups leave of UnitCountLimit (a group of the same id is replaced).
uint32_t UnitAllowance(const KRTDaemon& daemon, uint32_t id);
