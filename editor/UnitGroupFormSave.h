#pragma once
// The last stage of the editor's OK: the checked form written into the
// working group. Shows nothing and cannot fail.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/NtpKeyText.h"
#include "editor/UnitGroupForm.h"

class KRTUnitGroup;

// Writes `form` (as the checks passed it) into `group`, holding the group's
// lock throughout, so that the link never sends or merges a half-written
// group. `owner` is read before, under the connection's lock; `keys` is the
// key table the checks read. A choice without a selection keeps its stored
// value; values a mode or role does not use keep theirs.
void SaveUnitGroupForm(const UnitGroupForm& form, const NtpKeyTable& keys, const std::string& owner,
                       KRTUnitGroup& group);

// The DSCP code point of a class selection and its AF, CS or custom value;
// none when the class or its entry has no selection.
std::optional<uint8_t> DscpOfForm(const MainForm& main);
