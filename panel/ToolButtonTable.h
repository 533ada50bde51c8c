#pragma once
// The 16 image buttons of a unit-group page's tool row, in row order
// (ToolButton): their image resource names and tooltips.
#include <array>
#include <cstddef>

#include "panel/ToolButtonStates.h"

struct ToolButtonInfo {
  const char* image;
  const char* tooltip;
  bool leftBorder;     // a 5-pixel gap to the button before
  int spacerAfter;     // proportion of a stretching spacer after it, 0 for none
  bool userLabelAfter;  // the user text follows the spacer
};

extern const ToolButtonInfo kToolButtons[kToolButtonCount];

// The 16 image names in row order.
const std::array<const char*, kToolButtonCount>& ToolButtonImageNames();
