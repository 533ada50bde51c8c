/*
 * Adapts the vector-based index sorts to wxArrayInt by copying the indices into a vector, sorting
 * them and copying the result back.
 */
#include "wx/krtWx.h"

namespace {

wxArrayInt Sorted(const wxArrayInt& indices, std::vector<int> (*sort)(std::vector<int>)) {
  std::vector<int> values(indices.begin(), indices.end());
  wxArrayInt result;
  for (int value : sort(std::move(values))) result.push_back(value);
  return result;
}

}  // namespace

wxArrayInt SortArrayAscending(const wxArrayInt& indices) { return Sorted(indices, &SortIndicesAscending); }

wxArrayInt SortArrayDescending(const wxArrayInt& indices) { return Sorted(indices, &SortIndicesDescending); }
