#pragma once
#include <cstdint>

// Text forms of NTP values shared by the views and the editor.

// Reference clock names by index 0 to 18; index 19 means a custom id.
constexpr int32_t kNTPReferenceClockCount = 19;
constexpr int32_t kNTPReferenceClockCustom = 19;
extern const char* const NTPReferenceClockNames[kNTPReferenceClockCount];

// The name of a reference clock index; "UNKN" outside 0 to 18.
const char* NTPReferenceClockName(int32_t index);

// "1s", "500ms", ... "1us" for exponents 0 to -20, else "Invalid".
const char* NTPPrecisionToString(int32_t precision);

// The first four characters packed big-endian, each as an unsigned byte;
// characters after the end of the text count as 0. A null text gives 0.
uint32_t ReadBigEndian32(const char* text);
