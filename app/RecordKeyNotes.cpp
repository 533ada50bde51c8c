/*
 * Builds the texts about an ignored record.key. Both notes taking a reason return empty for an
 * empty one, so callers may append them unconditionally.
 */
#include "app/RecordKeyNotes.h"

std::string RecordKeyStartNote(const std::string& path, const std::string& reason) {
  if (reason.empty()) return std::string();
  // For path "a/record.key" and reason "unreadable", the result reads "krtrc: a/record.key is
  // ignored: unreadable; user records use the built-in key".
  return "krtrc: " + path + " is ignored: " + reason + "; user records use the built-in key\n";
}

std::string GarbledUsersText() {
  return "The service's user records could not be read\nwith this record key: it differs from the service's.";
}

std::string RecordKeyLoginNote(const std::string& reason) {
  if (reason.empty()) return std::string();
  return "\n\nrecord.key is ignored: " + reason +
         ".\nUser records use the built-in key, which must match the service's.";
}
