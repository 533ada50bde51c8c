#pragma once
#include <string>

// Compares two byte strings after mapping ASCII upper case to lower case,
// whatever the process locale (so "_" sorts before letters). Negative, zero
// or positive, as strcmp; a string that is the start of the other sorts
// first. Interface names are compared so, as the service compares them.
int CompareNoCase(const std::string& a, const std::string& b);
// Whether `text` ends with `ending`, compared so (a file name's ending).
bool EndsWithNoCase(const std::string& text, const std::string& ending);
