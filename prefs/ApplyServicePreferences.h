#pragma once
// OK's writing stage of the service preferences: no window type here.
#include <cstddef>

#include "prefs/ServiceWorkingCopy.h"

class KRTDaemon;
class KRTRemoteConnection;

// Writes the working copy into the model, all of it in one hold of the
// model's lock, so that the connection's thread sees the old settings or the
// new ones, never a mixture. The UDP ports are written only while
// announcements are on, the statistics interval and file only while
// statistics go to a file. Users merge by exact name: a known one takes
// role, private flag and password, an unknown copy joins the model (the
// copy itself, shared), and one the copy no longer names goes unless it is
// in use; then the model's users are sorted. Aliases go to the model's
// interfaces of the same name, case ignored; copies without one are
// skipped. Sets the settings-changed flag.
void WriteServicePreferences(KRTDaemon& model, const ServiceWorkingCopy& copy);

// How many users the model will have once the copy is written: the copies,
// and the model's users in use that no copy names (they stay).
size_t UsersAfterWrite(const KRTDaemon& model, const UserList& copies);

// The whole of the writing: the connection's not-discovered flag (set while
// announcements are off) under the connection's lock alone, then the model,
// then the configuration (0x7FB5) queued once the model's lock is given back.
void ApplyServicePreferences(KRTRemoteConnection& connection, const ServiceWorkingCopy& copy);
