#pragma once
// The decisions of the widget kit, kept free of wx so that tests check them
// without a display. The controls gather their inputs, call these and apply
// the result.
#include <vector>

// The hover timer of krtModernButton: the pixel just right of and below the
// button still counts as inside.
bool krtPointInButtonArea(int x, int y, int left, int top, int width, int height);

// The mouse-wheel filter of krtNotebook: the page rectangle without its right
// and bottom edges.
bool krtPointInPage(int x, int y, int left, int top, int width, int height);

// Column widths of krtListCtrl for a window of outer width windowWidth: the
// width left after the base widths, the scroll bar and 5 pixels is shared in
// proportion to the weights (evenly when every weight is 0). Single-precision
// arithmetic, each width truncated toward zero; a width that would be negative
// is 0 (wx reads negative widths as requests to size the column itself).
std::vector<int> krtComputeColumnWidths(int windowWidth, int scrollBarWidth, const std::vector<int>& baseWidths,
                                        const std::vector<int>& weights);

struct krtRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The area krtListCtrl spares when it erases its background: from the label
// rectangle of the top visible item to the far corner of the last one's
// bounds, both corners included, put right way round when they run backwards.
krtRect krtRowsRectangle(const krtRect& topLabel, const krtRect& lastBounds);

// Index of the last row whose rectangle the erase handler spares.
int krtLastVisibleRow(int topRow, int rowsPerPage, int rowCount);

// Selected grid rows in the order the unit-group page walks them.
std::vector<int> SortIndicesAscending(std::vector<int> indices);
std::vector<int> SortIndicesDescending(std::vector<int> indices);
