/*
 * Clamps a natural client size to the work area minus the frame. For example, natural 800x900,
 * frame 20x40, work area 1280x800 and scroll bar 20 give 820x760.
 */
#include "editor/DialogFit.h"

#include <algorithm>

FitSize FitToWorkArea(FitSize natural, FitSize frame, FitSize workArea, int scrollBarWidth) {
  const int roomWidth = workArea.width - frame.width;
  const int roomHeight = workArea.height - frame.height;
  FitSize fitted = natural;
  if (natural.height > roomHeight) {
    fitted.height = std::max(roomHeight, 0);
    fitted.width = natural.width + scrollBarWidth;
  }
  fitted.width = std::max(std::min(fitted.width, roomWidth), 0);
  return fitted;
}
