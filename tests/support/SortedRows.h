#pragma once
// The grid's selected rows (wxGrid::GetSelectedRows) in ascending or
// descending order, sorted by the kit's rules.
#include <utility>
#include <vector>

#include "wx/krtWx.h"

inline wxArrayInt SortedRows(const wxArrayInt& rows, std::vector<int> (*sort)(std::vector<int>)) {
  wxArrayInt result;
  for (int row : sort(std::vector<int>(rows.begin(), rows.end()))) result.push_back(row);
  return result;
}
inline wxArrayInt SortArrayAscending(const wxArrayInt& rows) { return SortedRows(rows, &SortIndicesAscending); }
inline wxArrayInt SortArrayDescending(const wxArrayInt& rows) { return SortedRows(rows, &SortIndicesDescending); }
