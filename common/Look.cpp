#include "common/Look.h"

// FreeSans's bold faces declare themselves semibold (600) and its slanted
// faces oblique. The text library measures a font through the description of
// the face it found, so a font asked for as bold or italic was loaded a second
// time, as semibold or oblique, the first time each window measured a text in
// it. Asked for what the faces declare, it finds the same files (the look is
// the same) and loads each font once.
wxFont LookFont(int points, wxFontStyle style, wxFontWeight weight, wxFontFamily family) {
  if (style == wxFONTSTYLE_ITALIC) style = wxFONTSTYLE_SLANT;
  if (weight == wxFONTWEIGHT_BOLD) weight = wxFONTWEIGHT_SEMIBOLD;
  return wxFont(points, family, style, weight, false, "FreeSans");
}

wxColour LookWindowBlue() { return wxColour(0x02, 0x6B, 0xB9); }
wxColour LookFrameBlue() { return wxColour(0x00, 0x33, 0x55); }
wxColour LookListBlue() { return wxColour(0x70, 0xB2, 0xE3); }
wxColour LookFieldBlue() { return wxColour(0x05, 0x52, 0xC6); }
wxColour LookRowGrey() { return wxColour(0xF7, 0xF7, 0xF7); }
wxColour LookFocusMark() { return LookWindowBlue(); }
wxColour LookPageGrey() { return wxColour(0x52, 0x52, 0x52); }
wxColour LookPageWhite() { return *wxWHITE; }
wxColour LookHeaderWhite() { return *wxWHITE; }
