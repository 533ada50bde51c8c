/*
 * Formats the question asked before disconnecting a service on which groups still run, choosing
 * each singular or plural word from the counts.
 */
#include "app/DisconnectQuestion.h"

#include <cstdio>

std::string FormatDisconnectQuestion(uint32_t runningGroups, uint64_t runningUnits) {
  if (runningGroups == 0) return std::string();
  const bool severalGroups = runningGroups > 1;
  char text[160];
  // The group word and the verb follow runningGroups, and the device word follows runningUnits on
  // its own: 2 groups and 1 unit read "2 Groups (1 Device) are".
  std::snprintf(text, sizeof text, "%u %s (%llu %s) %s still running.\nDo you really want to disconnect?",
                runningGroups, severalGroups ? "Groups" : "Group", static_cast<unsigned long long>(runningUnits),
                runningUnits > 1 ? "Devices" : "Device", severalGroups ? "are" : "is");
  return text;
}
