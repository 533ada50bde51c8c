#pragma once
// Widths of the grid's cell texts. A text of plain ASCII is measured as the
// sum of its characters' advances, each measured once: the widest text of
// every group of a service of thousands is measured when groups come, and
// the toolkit's measure of a whole text costs tens of microseconds. A pair
// that the font kerns closer makes the sum a pixel wider than the text, never
// narrower. Any other text is measured whole, once per distinct text.
#include <array>
#include <string>
#include <unordered_map>

class wxDC;

class GridTextWidths {
 public:
  // The width of `text` (model bytes) in the dc's current font. The caller
  // keeps to one font per cache.
  int Width(wxDC& dc, const std::string& text);
  void Clear() {
    widths.clear();
    advances.fill(0);
  }

 private:
  double Advance(wxDC& dc, unsigned char c);

  // A bound on the texts kept: more than a few full grids' worth of
  // different texts starts the cache afresh.
  static const size_t kMaxTexts = 16384;

  std::unordered_map<std::string, int> widths;
  std::array<double, 128> advances{};  // 0 until measured
};
