#pragma once
#include <cerrno>

#include "model/KRTStatus.h"

// Maps a system error number to a status; never gives kKRTStatusSuccess. The
// default argument reads errno at the call, so call it straight after the
// failing system call.
KRTStatus MapSocketError(int error = errno);
