#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// Makes `path` hold exactly `size` bytes, or leaves it as it was: the bytes go
// to a new file in the same folder (created with `mode`, less the umask), every
// write, the flush to disk and the close are checked, and only then is it
// renamed over the old file. False, with errno telling why, when any step
// failed; no temporary file is left behind.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, mode_t mode);
