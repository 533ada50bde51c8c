#include "common/Look.h"

wxFont LookFont(int points, wxFontStyle style, wxFontWeight weight, wxFontFamily family) {
  return wxFont(points, family, style, weight, false, "FreeSans");
}

wxColour LookWindowBlue() { return wxColour(0x02, 0x6B, 0xB9); }
wxColour LookFrameBlue() { return wxColour(0x00, 0x33, 0x55); }
wxColour LookListBlue() { return wxColour(0x70, 0xB2, 0xE3); }
wxColour LookFieldBlue() { return wxColour(0x05, 0x52, 0xC6); }
wxColour LookRowGrey() { return wxColour(0xF7, 0xF7, 0xF7); }
wxColour LookPageGrey() { return wxColour(0x52, 0x52, 0x52); }
