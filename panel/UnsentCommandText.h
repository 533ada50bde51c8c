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

// The page of a service went while the groups of a file opened on it waited
// for the service to answer the deletes of its groups: "The connection to
// '<service>' ended before the service had deleted its unit groups: the
// <count> unit groups of the opened file were not sent."
std::string OpenedGroupsNotSentText(size_t count, const std::string& service);
