/*
 * Starts the given program with the single argument "-d".
 */
#include "app/LocalService.h"

#include "app/ChildProcess.h"

pid_t StartLocalService(const char* program) { return StartChildProcess({program, "-d"}); }
