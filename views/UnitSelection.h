#pragma once
// The rules of a status window's unit choice (and of its slave list): the
// arrows that step through it, their enabled states, and when and how the
// items are filled again. Indices are signed: -1 is no selection.
#include <cstdint>
#include <string>

class KRTUnit;

enum class ArrowStep { Previous, Next };

// The selection after an arrow: one back while above 0, one on while below
// the last item (from none that is the first item); otherwise unchanged.
int StepSelection(int selected, int count, ArrowStep step);

struct ArrowStates {
  bool left = false;
  bool right = false;
};
// Left while the selection is not the first item, right while it is not the
// last one; both exact, so with no selection the left arrow is enabled, and
// the right one too unless the list is empty.
ArrowStates ArrowEnables(int selected, int count);

// The unit choice is filled again when its item count differs from the
// group's unit count, or with equal counts while the service's rows-dirty
// flag is set.
bool NeedsUnitRefill(int itemCount, uint32_t unitCount, bool rowsDirty);

// After a refill the remembered selection stays when it still exists;
// otherwise the first item is selected, none in an empty list.
int SelectionAfterRefill(int remembered, int itemCount);

// A unit's item: its MAC address in an IEEE 802.3 group (network protocol
// 3), else its IP address ("localhost" for the loopback addresses).
std::string UnitItemText(const KRTUnit& unit, int32_t networkProtocol);
