#pragma once
// The user database file (*.krtu): user records back to back, 84 bytes
// each, with no header, count or trailer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "prefs/ServiceWorkingCopy.h"

class KRTDaemon;

// The model's users as records, in the order SortUsers leaves the model's
// list (it sorts it in place), gathered in one hold of the model's lock.
std::vector<uint8_t> GatherUserRecords(KRTDaemon& model);
// The records of `users` in their order.
std::vector<uint8_t> EncodeUserRecords(const UserList& users);

// Writes the file whole or not at all (mode 0600: it holds passwords);
// false, with errno telling why, when the old file stays.
bool WriteUserDatabase(const std::string& path, const std::vector<uint8_t>& records);
// The whole file; an empty file reads as no bytes. False when it cannot be
// read.
bool ReadUserDatabase(const std::string& path, std::vector<uint8_t>& bytes);

// Replaces the page's users by those of a file's bytes. The login user (by
// exact name; none for an anonymous login) stays, first. Records are read
// from the start; where no whole user record is, the reading moves on by
// one byte (past a whole header first). A user whose name is already in the list is dropped; one
// without a name or password, with a role above 3, or a public one beyond
// the page's limit (the kept login user counts) is skipped. In-use flags
// stay as stored. Returns the number skipped.
size_t ImportUserRecords(const std::vector<uint8_t>& bytes, const std::string* loginName, UserList& users);

// "Do you really want to import user database?\nAll existing users %swill be
// deleted." with "(except <login name>) " or nothing when anonymous.
std::string ImportQuestion(const std::string* loginName);
// Told once after an import that skipped users.
std::string SkippedUsersText(size_t skipped);
