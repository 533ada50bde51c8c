/*
 * Maps an Overview row to its service, group and notebook page by subtracting each logged-in
 * service's group count in turn.
 */
#include "panel/OverviewRows.h"

std::optional<OverviewRowTarget> ResolveOverviewRow(const std::vector<OverviewService>& services, int row) {
  if (row < 0) return std::nullopt;
  size_t left = size_t(row);
  int loggedInBefore = 0;
  for (size_t i = 0; i < services.size(); ++i) {
    if (!services[i].loggedIn) continue;
    // With two logged-in services of 2 and 3 groups, row 3 leaves 1 in the second service, giving
    // group 1 on page 2.
    if (left < services[i].groupCount) return OverviewRowTarget{i, left, 1 + loggedInBefore};
    left -= services[i].groupCount;
    ++loggedInBefore;
  }
  return std::nullopt;
}
