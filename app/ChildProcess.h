#pragma once
// The programs this one starts (the local service, the desktop's opener of
// links) get what it started with, not what it changed for itself.
#include <sys/types.h>

#include <string>
#include <vector>

// Starts the program `arguments[0]` names, found through PATH as a shell
// finds it, with `arguments`, without a shell: its input and output on
// /dev/null, the descriptor limit this program started with
// (RestoreStartingDescriptorLimit) and SIGPIPE at its default. The child is
// reaped in the background. Returns its process id, or -1 when it could not
// be started (no such program, or the system refused).
pid_t StartChildProcess(const std::vector<std::string>& arguments);
