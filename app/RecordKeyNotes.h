#pragma once
// What the user is told about a record.key that is there but not used
// (`reason` from RecordKeyIgnoredReason; empty: nothing to tell).
#include <string>

// One line for stderr at start; empty when there is nothing to tell.
std::string RecordKeyStartNote(const std::string& path, const std::string& reason);
// Added to the message of a login with a user that did not succeed: with
// another key than the service's, such a login fails.
std::string RecordKeyLoginNote(const std::string& reason);
// Said where a login would say "Invalid user or password" while the
// service's user records did not decipher: no name or password can be right.
std::string GarbledUsersText();
