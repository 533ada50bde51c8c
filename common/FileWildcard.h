#pragma once
// The filters of the file dialogs. Endings are matched without regard to
// case, in the dialogs too: GTK's patterns are case-sensitive, so each
// ending is given twice, as typed and letter by letter in both cases.
#include <string>
#include <vector>

// "*.[kK][rR][tT]" for "krt".
std::string CaselessPattern(const std::string& ending);

// "description|*.krt;*.[kK][rR][tT]" for one ending, the pairs of each
// ending in order for more. The plain pattern of the first ending comes
// first: a save dialog gives a typed name without ending that one.
std::string FileDialogWildcard(const std::string& description, const std::vector<std::string>& endings);
