#include "common/ScreenFitRules.h"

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

namespace {

// The start of a span of `length` centred on [from, from + span), moved
// into [low, low + room); the low end wins when it cannot fit.
int PlaceSpan(int length, int from, int span, int low, int room) {
  const int centred = from + (span - length) / 2;
  return std::max(low, std::min(centred, low + room - length));
}

}  // namespace

FitRect PlaceInWorkArea(FitSize outer, FitRect over, FitRect workArea) {
  return {PlaceSpan(outer.width, over.x, over.width, workArea.x, workArea.width),
          PlaceSpan(outer.height, over.y, over.height, workArea.y, workArea.height), outer.width, outer.height};
}
