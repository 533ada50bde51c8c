#pragma once
// The filters of the file dialogs, and the ending a save gives its file.
// Endings are matched without regard to case, in the dialogs too: GTK's
// patterns are case-sensitive, so each ending is given twice, as typed and
// letter by letter in both cases.
#include <string>
#include <vector>

// "*.[kK][rR][tT]" for "krt".
std::string CaselessPattern(const std::string& ending);

// "description|*.krt;*.[kK][rR][tT]" for one ending, the pairs of each
// ending in order for more. The plain pattern of the first ending comes
// first: a save dialog gives a typed name without ending that one.
std::string FileDialogWildcard(const std::string& description, const std::vector<std::string>& endings);

struct SaveTarget {
  std::string path;
  // The ending was added: the chooser asked about replacing the name it
  // gave back, not about a file of this name.
  bool completed = false;
};

// The file a save writes for the path its chooser gave: that path, with
// "." and the save's `ending` ("krt") added when its name does not end so
// (in any case). The program adds it itself, since whether the toolkit does
// depends on how the name was typed, and a file without its ending is one
// the open dialogs' filters hide.
SaveTarget SaveTargetOf(const std::string& chosen, const std::string& ending);
