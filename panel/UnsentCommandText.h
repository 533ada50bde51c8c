#pragma once
// What a service's page tells when commands to the service could not be
// sent: their frames would have been longer than a frame can be, so the
// connection dropped them unsent (KRTRemoteConnection::TakeUnsentCommands).
#include <cstddef>
#include <cstdint>
#include <string>

// "Could not send the settings to\n'<service>':\nit does not fit into one
// message." for one command, naming the kind of the last for more.
std::string UnsentCommandsText(uint32_t count, int32_t lastType, const std::string& service);

// How the wait of an opened file's groups ended when the page of their
// service went.
struct OpenedGroupsEnd {
  // The service had answered every delete of its groups: the file's groups
  // were only still to go.
  bool deletesAnswered = false;
  // The user logged out; else the connection ended of itself.
  bool loggedOut = false;
};

// The page of a service went while the groups of a file opened on it
// waited: "The connection to '<service>' ended before the service had
// deleted its unit groups: the <count> unit groups of the opened file were
// not sent.", or after it had deleted them, or "The logout from ... came"
// for a logout.
std::string OpenedGroupsNotSentText(size_t count, const std::string& service, const OpenedGroupsEnd& end);
