#pragma once
#include <cstdint>
#include <string>

// Text forms of PTP values shared by the views, the editor and the readers.

// Eight bytes, most significant first; none gives 0.
uint64_t ReadClockIdentity(const uint8_t* bytes);
// Eight hexadecimal groups joined by ":" (tried first) or by "-", the first
// group the most significant byte, each group giving its low 8 bits; text
// after the eighth group is ignored. Anything else gives 0.
uint64_t ParseClockIdentity(const char* text);
inline uint64_t ParseClockIdentity(const std::string& text) { return ParseClockIdentity(text.c_str()); }
// "00:1B:19:FF:FE:00:12:34": upper-case pairs, most significant first.
std::string FormatClockIdentity(uint64_t identity);

// -7 "128/s" .. -1 "2/s", 0 "1s" .. 7 "128s", else "Invalid".
const char* PTPLogIntervalToString(int32_t logInterval);
// 0 "P2P", 1 "E2E", else "Invalid".
const char* PTPDelayMechanismToString(int32_t mechanism);
