#pragma once
// SIGINT and SIGTERM only mark a request: the handler writes one byte to a
// pipe (the one thing it may safely do), and the event loop, which watches
// the pipe's read end, does the rest on the GUI thread.

// Installs the handler for both signals once; false when the pipe or a
// handler could not be set up.
bool InstallTerminationSignalHandler();
// The read end the event loop watches; -1 before a successful install.
int GetTerminationSignalFd();
// Empties the pipe; true when at least one signal had arrived.
bool TakeTerminationSignals();
