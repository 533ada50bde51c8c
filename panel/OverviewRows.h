#pragma once
// The Overview page's rows: the groups of every logged-in service, in the
// order of the connection list and, within a service, of its group list.
#include <cstddef>
#include <optional>
#include <vector>

struct OverviewService {
  bool loggedIn = false;
  size_t groupCount = 0;
};

struct OverviewRowTarget {
  size_t service;     // index into the connection list
  size_t groupIndex;  // into that service's group list
  int page;           // the service's notebook page: 1 + logged-in services before it
};

// Where Overview row `row` leads; none past the last row.
std::optional<OverviewRowTarget> ResolveOverviewRow(const std::vector<OverviewService>& services, int row);
