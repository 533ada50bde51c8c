#pragma once
// The temporary files of saves: their names, and what is left of them when a
// process ended between giving one its name and the rename.
//
// A temporary file is named "<target>.krtrc-save.<pid>.<start>.<count>": the
// process id with the process's start time (in clock ticks since boot), so
// that a leftover of an earlier process that had the same id (routine in
// containers, where the program gets the same small id at every start) is
// told from a save of this process under way.
#include <string>

// The next name for a temporary file beside `path`; no other save of this
// process gets it.
std::string NextTemporaryName(const std::string& path);

enum class OwnSaves {
  kSpare,   // another thread's save may be under way
  kRemove,  // none can be: the program is starting
};

// Removes, in `folder`, the temporary files of saves of any target whose
// process has ended (or was an earlier one with this process's id); those
// that may hold keys or passwords (readable by their owner only) first.
// Only regular files of this user go.
void RemoveLeftoverSaves(const std::string& folder, OwnSaves own);
