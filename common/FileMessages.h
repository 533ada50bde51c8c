#pragma once
// What the user is told when a file the program writes could not be written.
#include <string>

// "Could not write\n'<path>':\n<reason>\n\nThe file has not been changed."
// for an "Error" box; `error` is the errno of the failed step.
std::string WriteFailedText(const std::string& path, int error);
