#pragma once
// Widths of the grid's cell texts, measured once per distinct text: the
// grid's own auto-sizing measures every cell of a column on every call, which
// costs tens of milliseconds for a few hundred rows.
#include <string>
#include <unordered_map>

class wxDC;

class GridTextWidths {
 public:
  // The width of `text` (model bytes) in the dc's current font. The caller
  // keeps to one font per cache.
  int Width(wxDC& dc, const std::string& text);
  void Clear() { widths.clear(); }

 private:
  // A bound on the texts kept: more than a few full grids' worth of
  // different texts starts the cache afresh.
  static const size_t kMaxTexts = 16384;

  std::unordered_map<std::string, int> widths;
};
