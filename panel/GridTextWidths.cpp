/*
 * Measures printable ASCII as a sum of cached per-character advances and any other text whole,
 * caching that width by text.
 */
#include "panel/GridTextWidths.h"

#include <wx/dc.h>

#include <cmath>

#include "common/ModelText.h"

int GridTextWidths::Width(wxDC& dc, const std::string& text) {
  if (text.empty()) return 0;
  double sum = 0;
  bool ascii = true;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // One control or non-ASCII byte sends the whole text to the whole-text measure, dropping the
    // partial sum.
    if (byte >= 0x80 || byte < 0x20) {
      ascii = false;
      break;
    }
    sum += Advance(dc, byte);
  }
  // The 0.01 keeps rounding noise from adding a pixel: a sum of 10.004 gives 10, one of 10.3 gives
  // 11.
  if (ascii) return int(std::ceil(sum - 0.01));
  const auto found = widths.find(text);
  if (found != widths.end()) return found->second;
  if (widths.size() >= kMaxTexts) widths.clear();
  wxCoord width = 0;
  wxCoord height = 0;
  dc.GetMultiLineTextExtent(ToDisplayText(text), &width, &height);
  widths.emplace(text, int(width));
  return int(width);
}

double GridTextWidths::Advance(wxDC& dc, unsigned char c) {
  double& advance = advances[c];
  if (advance > 0) return advance;
  // Measured over a run of the character, so that the toolkit's rounding of
  // the whole is spread over the run.
  constexpr int kRun = 16;
  const wxCoord width = dc.GetTextExtent(wxString(wxUniChar(c), kRun)).GetWidth();
  advance = width > 0 ? double(width) / kRun : 1e-9;
  return advance;
}
