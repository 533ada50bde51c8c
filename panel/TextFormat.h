#pragma once
// Small text helpers of the page's formatters.
#include <string>

// printf into a std::string.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value with two decimals in fixed notation, whatever the process locale
// (GTK sets the user's locale, whose decimal separator may be a comma).
std::string FormatFixed2(double value);
