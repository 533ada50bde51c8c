#pragma once
// The unit group the editor works on.
#include <string>

#include "model/KRTRef.h"

class KRTDaemon;
class KRTUnitGroup;

// Edit: the model's own group. Add with a template: the group after it (ten
// units right behind its last one, copies of its settings), with the
// template's id + 1, or the next free id after it when a group of the
// service has that id already, and the default name of its id. Add on a
// service without groups (no template): a new group with the service's
// first interface and default addresses, its id the number of groups (or
// the next free one). `owner` is the login user's name or "Anonymous".
KRTRef<KRTUnitGroup> MakeWorkingGroup(const KRTDaemon& daemon, const std::string& owner, KRTUnitGroup* group,
                                      bool edit);
