/*
 * Decides the kit's hit tests, the shared column widths, the rows area the list's erase spares,
 * its last visible row and the order of selected rows, with every position-plus-size sum widened
 * to 64 bits.
 */
#include "wx/krtKitLogic.h"

#include <algorithm>
#include <functional>

namespace {

// Coordinates are summed in 64 bits so that no position overflows.
bool Within(long long value, long long low, long long high) { return low <= value && value <= high; }

}  // namespace

bool krtPointInButtonArea(int x, int y, int left, int top, int width, int height) {
  // Both upper bounds are inclusive: a 10-pixel-wide button at left 0 accepts x from 0 through 10.
  return Within(x, left, static_cast<long long>(left) + width) && Within(y, top, static_cast<long long>(top) + height);
}

bool krtPointInPage(int x, int y, int left, int top, int width, int height) {
  // Subtracting 1 leaves out the right and bottom edges: width 10 at left 0 accepts x from 0
  // through 9.
  return Within(x, left, static_cast<long long>(left) + width - 1) &&
         Within(y, top, static_cast<long long>(top) + height - 1);
}

std::vector<int> krtComputeColumnWidths(int windowWidth, int scrollBarWidth, const std::vector<int>& baseWidths,
                                        const std::vector<int>& weights) {
  // Only pairs present in both lists count; with none the result is empty.
  const size_t count = std::min(baseWidths.size(), weights.size());
  std::vector<int> widths(count);
  if (count == 0) return widths;
  long long baseSum = 0;
  long long weightSum = 0;
  for (size_t i = 0; i < count; ++i) {
    baseSum += baseWidths[i];
    weightSum += weights[i];
  }
  // Example: window 400, scroll bar 15 and bases 100 and 80 leave 400-15-180-5 = 200; weights 1
  // and 3 make the share 50, giving widths 150 and 230.
  const float freeWidth = static_cast<float>(static_cast<long long>(windowWidth) - scrollBarWidth - baseSum - 5);
  const bool even = weightSum == 0;
  const float share = even ? freeWidth / static_cast<float>(count) : freeWidth / static_cast<float>(weightSum);
  for (size_t i = 0; i < count; ++i) {
    const float width = static_cast<float>(baseWidths[i]) + (even ? share : static_cast<float>(weights[i]) * share);
    // Out-of-range floats must not reach the integer conversion.
    widths[i] = width <= 0.0f ? 0 : width >= 1.0e9f ? 1000000000 : static_cast<int>(width);
  }
  return widths;
}

krtRect krtRowsRectangle(const krtRect& topLabel, const krtRect& lastBounds) {
  const long long x1 = topLabel.x;
  const long long y1 = topLabel.y;
  const long long x2 = static_cast<long long>(lastBounds.x) + lastBounds.width - 1;
  const long long y2 = static_cast<long long>(lastBounds.y) + lastBounds.height - 1;
  krtRect rows;
  rows.x = static_cast<int>(std::min(x1, x2));
  rows.y = static_cast<int>(std::min(y1, y2));
  // Both corner pixels count, so x from 5 to 14 gives width 10.
  rows.width = static_cast<int>(std::max(x1, x2) - std::min(x1, x2) + 1);
  rows.height = static_cast<int>(std::max(y1, y2) - std::min(y1, y2) + 1);
  return rows;
}

int krtLastVisibleRow(int topRow, int rowsPerPage, int rowCount) {
  const long long last = static_cast<long long>(topRow) + rowsPerPage;
  // The row just past a full page counts too: top 0 with 5 per page gives 5, while top 8 with 10
  // rows clamps to 9.
  return last < rowCount ? static_cast<int>(last) : rowCount - 1;
}

// Equal row numbers cannot be told apart, so a plain sort gives the same list
// as picking the first smallest (largest) value again and again.
std::vector<int> SortIndicesAscending(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  return indices;
}

std::vector<int> SortIndicesDescending(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  return indices;
}
