#pragma once
// The program's open-file descriptors: every login, file and toolkit
// connection takes one, and a desktop's usual soft limit (1,024) is far
// below what the system allows a process.

// Raises the soft limit on open descriptors to the hard one; false when the
// system refused (the limit stays as it was).
bool RaiseDescriptorLimit();

// Sets the soft limit back to the one the program started with, where
// RaiseDescriptorLimit raised it: for a program this one starts, between its
// fork and its exec, since such a program may use select(), which breaks on
// a descriptor above 1,023. Makes only calls that are safe there.
void RestoreStartingDescriptorLimit();

// EMFILE or ENFILE when the program cannot open one more descriptor right
// now, else 0: why a login that found no socket failed, which no answer of
// the service explains.
int DescriptorShortage();
