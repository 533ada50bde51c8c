#pragma once
// A service's groups taken out of its model, for work done after the
// model's lock is given back: a pass over them, a file, requests queued on
// the connection (whose lock never nests inside a model lock).
#include <vector>

#include "model/KRTRef.h"

class KRTDaemon;
class KRTUnitGroup;

// The service's groups in list order, gathered under the model's lock, each
// with a reference of the caller's.
std::vector<KRTRef<KRTUnitGroup>> ShareUnitGroups(const KRTDaemon& daemon);
