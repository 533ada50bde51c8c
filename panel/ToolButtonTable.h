#pragma once
// The 16 image buttons of a unit-group page's tool row, in row order
// (ToolButton): their image resource names and tooltips.
#include <wx/string.h>

#include "panel/ToolButtonStates.h"

struct ToolButtonInfo {
  const char* image;
  const char* tooltip;
  bool leftBorder;     // a 5-pixel gap to the button before
  int spacerAfter;     // proportion of a stretching spacer after it, 0 for none
  bool userLabelAfter;  // the user text follows the spacer
};

extern const ToolButtonInfo kToolButtons[kToolButtonCount];

// One of the 16 names, compared whole (case and length included).
bool IsToolButtonImageName(const wxString& name);
