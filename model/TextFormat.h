#pragma once
// Text helpers of the formatters: printf into a string, numbers whatever the locale.
#include <cstdint>
#include <string>

// An unsigned number in decimal digits.
inline std::string Decimal(uint64_t value) { return std::to_string(value); }

// printf into a std::string.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value with two decimals in fixed notation, whatever the process locale
// (GTK sets the user's locale, whose decimal separator may be a comma).
std::string FormatFixed2(double value);
