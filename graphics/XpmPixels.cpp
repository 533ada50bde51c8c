#include "graphics/XpmPixels.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned kMaxSide = 4096;
constexpr int32_t kNoColour = -1;
constexpr int32_t kNone = -2;
// Our images name their colours with printable characters. The table of
// colours is indexed by those alone: by every value of two bytes it would
// take half a megabyte, fresh memory that the system hands out page by page
// on every image read.
constexpr unsigned kFirstKeyChar = 32;
constexpr unsigned kKeyChars = 95;

int XpmHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of a "c" entry: an RGB value, or kNone for "None"; kNoColour
// when it is neither "#RRGGBB" nor "None".
int32_t ReadColour(const char* text) {
  if (std::strcmp(text, "None") == 0 || std::strcmp(text, "none") == 0) return kNone;
  if (text[0] != '#' || std::strlen(text) != 7) return kNoColour;
  int32_t rgb = 0;
  for (int i = 1; i < 7; ++i) {
    const int digit = XpmHexDigit(text[i]);
    if (digit < 0) return kNoColour;
    rgb = rgb * 16 + digit;
  }
  return rgb;
}

// The place of a pixel's characters in the table of colours; -1 when one of
// them is not printable.
int Key(const char* at, unsigned charsPerPixel) {
  unsigned key = 0;
  for (unsigned i = 0; i < charsPerPixel; ++i) {
    const unsigned index = unsigned(static_cast<unsigned char>(at[i])) - kFirstKeyChar;
    if (index >= kKeyChars) return -1;
    key = key * kKeyChars + index;
  }
  return int(key);
}

// Reads "<key> c <colour>" into the table; false for any other form.
bool ReadColourLine(const char* line, unsigned charsPerPixel, std::vector<int32_t>& colourOfKey,
                    std::vector<int32_t>& colours) {
  if (line == nullptr || std::strlen(line) < charsPerPixel + 4) return false;
  const int key = Key(line, charsPerPixel);
  if (key < 0) return false;
  const char* at = line + charsPerPixel;
  while (*at == ' ' || *at == '\t') ++at;
  if (at[0] != 'c' || (at[1] != ' ' && at[1] != '\t')) return false;
  at += 2;
  while (*at == ' ' || *at == '\t') ++at;
  std::string colour(at);
  while (!colour.empty() && (colour.back() == ' ' || colour.back() == '\t')) colour.pop_back();
  const int32_t rgb = ReadColour(colour.c_str());
  if (rgb == kNoColour) return false;
  colourOfKey[size_t(key)] = rgb;
  if (rgb >= 0) colours.push_back(rgb);
  return true;
}

int32_t LowestUnusedColour(const std::vector<int32_t>& colours) {
  std::vector<bool> used(colours.size() + 1, false);
  for (int32_t rgb : colours)
    if (size_t(rgb) <= colours.size()) used[size_t(rgb)] = true;
  int32_t rgb = 0;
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
      (charsPerPixel != 1 && charsPerPixel != 2))
    return false;
  const size_t keys = charsPerPixel == 1 ? kKeyChars : kKeyChars * kKeyChars;
  if (colourCount > keys) return false;

  std::vector<int32_t> colourOfKey(keys, kNoColour);
  std::vector<int32_t> colours;
  for (unsigned i = 0; i < colourCount; ++i)
    if (!ReadColourLine(xpm[1 + i], charsPerPixel, colourOfKey, colours)) return false;
  pixels.masked = false;
  for (int32_t& rgb : colourOfKey) {
    if (rgb != kNone) continue;
    if (!pixels.masked) {
      const int32_t mask = LowestUnusedColour(colours);
      pixels.mask[0] = uint8_t(mask >> 16);
      pixels.mask[1] = uint8_t(mask >> 8);
      pixels.mask[2] = uint8_t(mask);
      pixels.masked = true;
    }
    rgb = int32_t(pixels.mask[0]) << 16 | int32_t(pixels.mask[1]) << 8 | pixels.mask[2];
  }

  pixels.width = int(width);
  pixels.height = int(height);
  pixels.rgb.resize(size_t(width) * height * 3);
  uint8_t* out = pixels.rgb.data();
  for (unsigned row = 0; row < height; ++row) {
    const char* line = xpm[1 + colourCount + row];
    if (line == nullptr || std::strlen(line) < size_t(width) * charsPerPixel) return false;
    for (unsigned column = 0; column < width; ++column, line += charsPerPixel) {
      const int key = Key(line, charsPerPixel);
      if (key < 0) return false;
      const int32_t rgb = colourOfKey[size_t(key)];
      if (rgb < 0) return false;
      *out++ = uint8_t(rgb >> 16);
      *out++ = uint8_t(rgb >> 8);
      *out++ = uint8_t(rgb);
    }
  }
  return true;
}
