/*
 * Times an ongoing disconnect and builds the status text shown once it lasts long enough.
 */
#include "app/LogoutNotice.h"

bool LogoutWatch::Note(bool disconnecting, int64_t nowMicros) {
  if (!disconnecting) {
    watching = false;
    return false;
  }
  // The first disconnecting tick starts the clock; any other tick resets it.
  if (!watching) {
    watching = true;
    sinceMicros = nowMicros;
  }
  return nowMicros - sinceMicros > kLogoutShownAfterMicros;
}

std::string LogoutStatusText(const std::string& addressText) {
  return "Disconnecting from '" + addressText + "'\xE2\x80\xA6";
}
