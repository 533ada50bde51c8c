#pragma once
// What the user is told or asked about a file the program writes.
#include <string>

// "Could not write\n'<path>':\n<reason>\n\nThe file has not been changed."
// for an "Error" box; `error` is the errno of the failed step.
std::string WriteFailedText(const std::string& path, int error);

// "'<path>'\nalready exists.\nDo you want to replace it?", asked before a
// save replaces a file whose name the program completed: the file dialog
// asked only about the name it gave back.
std::string ReplaceFileQuestion(const std::string& path);
