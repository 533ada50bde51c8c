#include "graphics/XpmPixels.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kMaxSide = 4096;
constexpr int kNoColour = -1;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of a "c" entry: an RGB value, or -2 for "None"; -1 when it is
// neither "#RRGGBB" nor "None".
long ReadColour(const char* text) {
  if (std::strcmp(text, "None") == 0 || std::strcmp(text, "none") == 0) return -2;
  if (text[0] != '#' || std::strlen(text) != 7) return -1;
  long rgb = 0;
  for (int i = 1; i < 7; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return -1;
    rgb = rgb * 16 + digit;
  }
  return rgb;
}

// The key of a pixel's characters: one byte, or two bytes little end first.
unsigned Key(const char* at, unsigned charsPerPixel) {
  const auto first = static_cast<unsigned char>(at[0]);
  return charsPerPixel == 1 ? first : first | static_cast<unsigned char>(at[1]) << 8;
}

// Reads "<key> c <colour>" into the table; false for any other form.
bool ReadColourLine(const char* line, unsigned charsPerPixel, std::vector<long>& colourOfKey,
                    std::vector<long>& colours) {
  if (line == nullptr || std::strlen(line) < charsPerPixel + 4) return false;
  const char* at = line + charsPerPixel;
  while (*at == ' ' || *at == '\t') ++at;
  if (at[0] != 'c' || (at[1] != ' ' && at[1] != '\t')) return false;
  at += 2;
  while (*at == ' ' || *at == '\t') ++at;
  std::string colour(at);
  while (!colour.empty() && (colour.back() == ' ' || colour.back() == '\t')) colour.pop_back();
  const long rgb = ReadColour(colour.c_str());
  if (rgb == -1) return false;
  colourOfKey[Key(line, charsPerPixel)] = rgb;
  if (rgb >= 0) colours.push_back(rgb);
  return true;
}

long LowestUnusedColour(const std::vector<long>& colours) {
  std::vector<bool> used(colours.size() + 1, false);
  for (long rgb : colours)
    if (rgb <= long(colours.size())) used[size_t(rgb)] = true;
  long rgb = 0;
  while (used[size_t(rgb)]) ++rgb;
  return rgb;
}

}  // namespace

bool ReadXpmPixels(const char* const* xpm, XpmPixels& pixels) {
  unsigned width = 0, height = 0, colourCount = 0, charsPerPixel = 0;
  if (xpm == nullptr || xpm[0] == nullptr ||
      std::sscanf(xpm[0], "%u %u %u %u", &width, &height, &colourCount, &charsPerPixel) != 4)
    return false;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || colourCount == 0 ||
      (charsPerPixel != 1 && charsPerPixel != 2) || colourCount > (1u << (8 * charsPerPixel)))
    return false;

  std::vector<long> colourOfKey(size_t(1) << (8 * charsPerPixel), kNoColour);
  std::vector<long> colours;
  for (unsigned i = 0; i < colourCount; ++i)
    if (!ReadColourLine(xpm[1 + i], charsPerPixel, colourOfKey, colours)) return false;
  pixels.masked = false;
  for (long& rgb : colourOfKey) {
    if (rgb != -2) continue;
    if (!pixels.masked) {
      const long mask = LowestUnusedColour(colours);
      pixels.mask[0] = uint8_t(mask >> 16);
      pixels.mask[1] = uint8_t(mask >> 8);
      pixels.mask[2] = uint8_t(mask);
      pixels.masked = true;
    }
    rgb = long(pixels.mask[0]) << 16 | long(pixels.mask[1]) << 8 | pixels.mask[2];
  }

  pixels.width = int(width);
  pixels.height = int(height);
  pixels.rgb.resize(size_t(width) * height * 3);
  uint8_t* out = pixels.rgb.data();
  for (unsigned row = 0; row < height; ++row) {
    const char* line = xpm[1 + colourCount + row];
    if (line == nullptr || std::strlen(line) < size_t(width) * charsPerPixel) return false;
    for (unsigned column = 0; column < width; ++column, line += charsPerPixel) {
      const long rgb = colourOfKey[Key(line, charsPerPixel)];
      if (rgb < 0) return false;
      *out++ = uint8_t(rgb >> 16);
      *out++ = uint8_t(rgb >> 8);
      *out++ = uint8_t(rgb);
    }
  }
  return true;
}
