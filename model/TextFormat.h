#pragma once
// Text helpers of the formatters: printf into a string, numbers whatever the locale.
#include <string>

// printf into a std::string.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value with two decimals in fixed notation, whatever the process locale
// (GTK sets the user's locale, whose decimal separator may be a comma).
std::string FormatFixed2(double value);
