#pragma once
#include <cstdint>
#include <string>

// The question before disconnecting a service on which groups still run:
// "1 Group (40 Devices) is still running.\nDo you really want to disconnect?"
// Empty when no group runs: then nothing is asked.
std::string FormatDisconnectQuestion(uint32_t runningGroups, uint64_t runningUnits);
