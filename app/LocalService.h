#pragma once
#include <sys/types.h>

// Starts the service on this machine as "krtd -d" (found through PATH),
// without a shell, its input and output on /dev/null. The child is reaped in
// the background. Returns its process id, or -1 when it could not be started.
pid_t StartLocalService(const char* program = "krtd");
