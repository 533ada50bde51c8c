#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/XpmPixels.h"

namespace {

// The quoted lines of an XPM file, as the compiler sees its array.
std::vector<std::string> XpmLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open != std::string::npos && close > open) lines.push_back(line.substr(open + 1, close - open - 1));
  }
  return lines;
}

std::vector<const char*> Pointers(const std::vector<std::string>& lines) {
  std::vector<const char*> pointers;
  for (const std::string& line : lines) pointers.push_back(line.c_str());
  pointers.push_back(nullptr);
  return pointers;
}

bool Read(std::vector<const char*> lines, XpmPixels& pixels) {
  lines.push_back(nullptr);
  return ReadXpmPixels(lines.data(), pixels);
}

// Every compiled-in image reads as the toolkit reads it: the same size, the
// same colours, and transparent where the toolkit's image is.
TEST(XpmPixels, EveryImageOfTheProgramReadsAsTheToolkitReadsIt) {
  const char* tests = std::getenv("KRT_TEST_SOURCE_DIR");
  ASSERT_NE(tests, nullptr);
  int files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(tests) / ".." / "graphics")) {
    if (entry.path().extension() != ".xpm") continue;
    ++files;
    const std::vector<std::string> lines = XpmLines(entry.path());
    const std::vector<const char*> xpm = Pointers(lines);
    const wxImage expected(xpm.data());
    ASSERT_TRUE(expected.IsOk()) << entry.path();
    XpmPixels pixels;
    ASSERT_TRUE(ReadXpmPixels(xpm.data(), pixels)) << entry.path();
    ASSERT_EQ(pixels.width, expected.GetWidth()) << entry.path();
    ASSERT_EQ(pixels.height, expected.GetHeight()) << entry.path();
    ASSERT_EQ(pixels.masked, expected.HasMask()) << entry.path();
    const unsigned char* want = expected.GetData();
    int differing = 0;
    for (size_t i = 0; i < pixels.rgb.size(); i += 3) {
      const bool wantClear = expected.HasMask() && want[i] == expected.GetMaskRed() &&
                             want[i + 1] == expected.GetMaskGreen() && want[i + 2] == expected.GetMaskBlue();
      const bool clear = pixels.masked && pixels.rgb[i] == pixels.mask[0] && pixels.rgb[i + 1] == pixels.mask[1] &&
                         pixels.rgb[i + 2] == pixels.mask[2];
      if (wantClear != clear || (!clear && (want[i] != pixels.rgb[i] || want[i + 1] != pixels.rgb[i + 1] ||
                                            want[i + 2] != pixels.rgb[i + 2])))
        ++differing;
    }
    EXPECT_EQ(differing, 0) << entry.path();
  }
  EXPECT_GT(files, 100);
}

TEST(XpmPixels, NoneIsTheLowestColourNoPixelHas) {
  XpmPixels pixels;
  ASSERT_TRUE(Read({"3 1 3 1", "a c #000000", "b c #000001", ". c None", "ab."}, pixels));
  EXPECT_TRUE(pixels.masked);
  EXPECT_EQ(std::vector<uint8_t>(pixels.mask, pixels.mask + 3), (std::vector<uint8_t>{0, 0, 2}));
  EXPECT_EQ(pixels.rgb, (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 0, 2}));

  ASSERT_TRUE(Read({"2 1 2 2", "  c #FF8000", "x c #0a0B0c", "x   "}, pixels));
  EXPECT_FALSE(pixels.masked);
  EXPECT_EQ(pixels.rgb, (std::vector<uint8_t>{10, 11, 12, 255, 128, 0}));

  // Keys at both ends of the printable characters.
  ASSERT_TRUE(Read({"3 1 3 2", "~~ c #010203", "  c #040506", "~ c #070809", "~~  ~ "}, pixels));
  EXPECT_EQ(pixels.rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Forms our images do not have are refused, for the toolkit's reader to
// take; damaged ones too, without reading past their lines.
TEST(XpmPixels, OtherFormsAreRefused) {
  const std::vector<std::vector<const char*>> refused = {
      {"x y z w"},                                // no header
      {"0 1 1 1", "a c #000000", ""},             // no width
      {"1 1 0 1", "a"},                           // no colours
      {"1 1 1 3", "abc c #000000", "abc"},        // three characters a pixel
      {"1 1 2 1", "a c #000000", "b c #000000"},  // more colours than rows: stop at the missing row
      {"1 1 1 1", "a c red", "a"},                // a colour by name
      {"1 1 1 1", "a c #00000", "a"},             // five digits
      {"1 1 1 1", "a c #00000g", "a"},            // not hexadecimal
      {"1 1 1 1", "a m #000000", "a"},            // a monochrome key only
      {"2 1 1 1", "a c #000000", "a"},            // a short row
      {"1 1 1 1", "a c #000000", "b"},            // a pixel of no colour
      {"1 2 1 1", "a c #000000", "a"},            // a missing row
      {"5000 1 1 1", "a c #000000", "a"},         // wider than any image of ours
      {"1 1 300 1", "a c #000000", "a"},          // more colours than keys
      {"1 1 1 1", "\x01 c #000000", "\x01"},      // a key that is not printable
      {"1 1 1 2", "a\x7f c #000000", "a\x7f"},    // nor is its second character
      {"1 1 1 1", "a c #000000", "\xe4"},         // a pixel's neither
  };
  for (const std::vector<const char*>& xpm : refused) {
    XpmPixels pixels;
    EXPECT_FALSE(Read(xpm, pixels)) << xpm[0];
  }
  XpmPixels pixels;
  EXPECT_FALSE(ReadXpmPixels(nullptr, pixels));
}

}  // namespace
