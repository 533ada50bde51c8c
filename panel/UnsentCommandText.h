#pragma once
// What a service's page tells when commands to the service could not be
// sent: their frames would have been longer than a frame can be, so the
// connection dropped them unsent (KRTRemoteConnection::TakeUnsentCommands).
#include <cstdint>
#include <string>

// "Could not send the settings to\n'<service>':\nit does not fit into one
// message." for one command, naming the kind of the last for more.
std::string UnsentCommandsText(uint32_t count, int32_t lastType, const std::string& service);
