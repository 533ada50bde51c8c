#pragma once
// What the grid's rows keep, counted for the tests: the rows read since the
// last rebuild and the first reads of rows.
#include <cstddef>
#include <cstdint>

#include "panel/GroupGridRows.h"

class GroupGridRowsProbe {
 public:
  static size_t ReadRowCount(const GroupGridRows& rows) {
    size_t count = 0;
    rows.ForEachReadRow([&](const GridRow&) { ++count; });
    return count;
  }
  static uint64_t FirstReads(const GroupGridRows& rows) { return rows.FirstReads(); }
};
