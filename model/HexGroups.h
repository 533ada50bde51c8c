#pragma once
#include <cstddef>
#include <cstdint>

// Reads `count` hexadecimal groups separated by `separator`, as
// sscanf("%x<sep>%x...") would, but without its overflow: leading blanks and
// an optional sign or "0x" are accepted before each group, each group keeps
// its low 8 bits (the value modulo 256, negated for a leading "-"), and text
// after the last group is ignored. Returns false unless all groups are read;
// `out` then holds whatever was read so far.
bool ParseHexGroups(const char* text, char separator, size_t count, uint8_t* out);

// The value of one hexadecimal digit (either case), -1 for anything else.
int HexDigitValue(char c);
