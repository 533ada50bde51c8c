#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// Makes `path` hold exactly `size` bytes, or leaves it as it was: the bytes go
// to a new file in the same folder (created with `mode`, less the umask), every
// write, the flush to disk and the close are checked, and only then does it
// take the place of the old file (a rename). False, with errno telling why,
// when any step failed; no temporary file is left behind.
//
// The new file has no name while it is written (O_TMPFILE), so that a process
// killed meanwhile leaves nothing. A new target gets its name in one step; an
// old one is renamed over from a temporary name that exists only between two
// calls. Filesystems without unnamed files take the named way below. Every
// save first removes, in the target's folder, what saves of ended processes
// left there (model/SaveLeftovers.h); a temporary name that is taken is
// passed over for the next, however many are taken.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, mode_t mode);

// Removes what saves in `folder` left when their process ended between
// naming the temporary file and the rename: only names WriteWholeFile gives
// its temporary files, only regular files of this user, and none of a
// process that still runs (its save may be under way). For the start, when
// this process saves nothing.
void RemoveLeftoverTemporaryFiles(const std::string& folder);

// The points of a save, in their order, at which a test may end the process
// to see what it leaves (its hook is set through WholeFileSaveSeams). A save
// passes those of its way only.
enum class SaveStep {
  kStarted,  // leftovers beside the target removed, nothing created yet
  kCreated,  // a file without a name
  kWritten,
  kSynced,
  kNamed,   // the temporary name given
  kClosed,  // the rename is next
};
using SaveStepHook = void (*)(SaveStep);

// The way of a save and the watch of its steps that only tests choose
// (tests/support/ModelFileSeams.h).
class WholeFileSaveSeams {
 private:
  friend struct ModelFileTestAccess;
  // WriteWholeFile through a temporary file that has its name from the
  // start, as on filesystems without unnamed files: a kill before the rename
  // leaves it, for the next save beside it to remove.
  static bool WriteThroughNamedTemporary(const std::string& path, const void* data, size_t size, mode_t mode);
  // Called at every step of every save of this process; null for none.
  static void SetStepHook(SaveStepHook hook);
};
