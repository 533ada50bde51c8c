#pragma once
// The program's own XPM images read quickly. The toolkit's reader looks every
// pixel up as a wide string in a hash map, which made reading the banner and
// the buttons a quarter of the start. This reader takes the form our images
// have (one or two printable characters a pixel, colours "#RRGGBB" or
// "None") and refuses any other, which the caller then leaves to the
// toolkit's reader.
#include <cstdint>
#include <vector>

struct XpmPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height pixels, three bytes each, by rows
  // Pixels of colour "None" are transparent: they carry the mask colour, the
  // lowest colour that no other pixel has.
  bool masked = false;
  uint8_t mask[3] = {0, 0, 0};
};

// False when `xpm` is not of that form (the result is then unspecified).
bool ReadXpmPixels(const char* const* xpm, XpmPixels& pixels);
