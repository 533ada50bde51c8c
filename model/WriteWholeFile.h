#pragma once
#include <sys/types.h>

#include <cstddef>
#include <initializer_list>
#include <string>

// Makes `path` hold exactly `size` bytes, or leaves it as it was: the bytes go
// to a new file in the same folder (created with `mode`, less the umask), every
// write, the flush to disk and the close are checked, and only then is it
// renamed over the old file. False, with errno telling why, when any step
// failed; no temporary file is left behind.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, mode_t mode);

// Removes what saves of the files `names` in `folder` left when the program
// ended between creating the temporary file and the rename: only names
// WriteWholeFile gives its temporary files, only regular files of this
// user, and none of a process that still runs (its save may be under way).
void RemoveLeftoverTemporaryFiles(const std::string& folder, std::initializer_list<const char*> names);
