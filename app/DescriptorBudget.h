#pragma once
// The program's open-file descriptors: every login, file and toolkit
// connection takes one, and a desktop's usual soft limit (1,024) is far
// below what the system allows a process.

// Raises the soft limit on open descriptors to the hard one; false when the
// system refused (the limit stays as it was).
bool RaiseDescriptorLimit();

// EMFILE or ENFILE when the program cannot open one more descriptor right
// now, else 0: why a login that found no socket failed, which no answer of
// the service explains.
int DescriptorShortage();
