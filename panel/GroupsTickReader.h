#pragma once
// Reads what a page's tool buttons and summed statistics need of its groups
// on each refresh (GroupsTick): on the tick for a few groups; for many, on a
// thread of its own once a second, the last pass shown meanwhile. The
// selection's part follows a click at once whatever its size: a selection
// the last pass did not read is read on the spot, once, and kept until a
// pass has read it too.
#include <optional>
#include <vector>

#include "common/BackgroundPass.h"
#include "model/KRTRef.h"
#include "panel/GroupCommands.h"
#include "panel/GroupsTick.h"

class KRTDaemon;
class KRTRemoteControl;

class GroupsTickReader {
 public:
  // A service's page, with its selected rows in ascending order.
  GroupsTick ReadService(const KRTRef<KRTDaemon>& daemon, GroupRows selected);
  // The Overview page: every group of every logged-in service.
  GroupsTick ReadOverview(KRTRemoteControl& control);

 private:
  BackgroundPass<GroupsTick> pass;
  // The selection's part read on the spot: its rows and sums.
  std::optional<GroupsTick> selection;
};
