#include "panel/GridTextWidths.h"

#include <wx/dc.h>

#include "common/ModelText.h"

int GridTextWidths::Width(wxDC& dc, const std::string& text) {
  if (text.empty()) return 0;
  const auto found = widths.find(text);
  if (found != widths.end()) return found->second;
  if (widths.size() >= kMaxTexts) widths.clear();
  wxCoord width = 0;
  wxCoord height = 0;
  dc.GetMultiLineTextExtent(ToDisplayText(text), &width, &height);
  widths.emplace(text, int(width));
  return int(width);
}
