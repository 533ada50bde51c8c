#pragma once
// How a key field of the PTP Security page shows its 64 hexadecimal digits:
// in lines the page lays out itself, short enough for the field. Left to
// break a line on its own, the toolkit ends a broken word with a hyphen
// (GTK 3 has no way to switch that off), which is no part of the key. The
// line breaks are no part of it either: the page reads the key without them.
#include <cstddef>
#include <string>

#include "common/InputFilter.h"

// Digits per line for a field `fieldWidth` pixels wide whose widest digit
// takes `digitWidth`: as many lines as a key needs, filled evenly.
size_t KeyDigitsPerLine(int fieldWidth, int digitWidth);

// The digits of `key` with a line break after every `perLine` of them.
std::string KeyLines(const std::string& key, size_t perLine);
// The key a field shows: its text without line breaks.
std::string KeyOfLines(const std::string& shown);

// A field after the hexadecimal filter (no line breaks left) laid out in
// lines again; the caret and the selection keep their places among the
// digits, a caret after a line's last digit staying at that line's end.
TextWithCaret LayOutKeyLines(TextWithCaret field, size_t perLine);
