#pragma once
#include <sys/types.h>

// Starts the service on this machine as "krtd -d" (found through PATH), as
// every program this one starts (ChildProcess.h): without a shell, its input
// and output on /dev/null, with the descriptor limit this program started
// with. The child is reaped in the background. Returns its process id, or -1
// when it could not be started.
pid_t StartLocalService(const char* program = "krtd");
