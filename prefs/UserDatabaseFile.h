#pragma once
// The user database file (*.krtu): user records back to back, 84 bytes
// each, with no header, count or trailer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/AppFolders.h"
#include "prefs/ServiceWorkingCopy.h"

class KRTDaemon;

// The largest file an import reads: the records of twice the users one
// settings message can carry, room to spare for stray bytes. A larger file
// is refused before a byte of it is read.
constexpr size_t kUserFileLimit = 2 * 65536;

// The model's users as records, in the order SortUsers leaves the model's
// list (it sorts it in place), gathered in one hold of the model's lock.
std::vector<uint8_t> GatherUserRecords(KRTDaemon& model);

// Writes the file whole or not at all (mode 0600: it holds passwords);
// false, with errno telling why, when the old file stays.
bool WriteUserDatabase(const std::string& path, const std::vector<uint8_t>& records);
// The whole file, at most kUserFileLimit bytes; an empty file reads as no
// bytes. Only a regular file is opened.
FileReadResult ReadUserDatabase(const std::string& path, std::vector<uint8_t>& bytes);

// What an import found in a file's bytes.
struct UserImport {
  // The page's list after the import: the login user (by exact name; none
  // for an anonymous login) stays, first, and the file's users follow in
  // file order. Only worth taking when `read` is above 0.
  UserList users;
  size_t read = 0;            // user records that could be imported, doubles included
  size_t skipped = 0;         // users without name or password, with a role above 3,
                              // or public beyond the page's limit (the kept login user counts)
  size_t beyondRoom = 0;      // users past what the settings message carries
  bool otherRecords = false;  // nothing read, and the file starts with a record of another kind
};

// Reads the records from the start; where no whole user record is, the
// reading moves on by one byte (past a whole header first). A user whose
// name is already in the list is dropped. In-use flags stay as stored. The
// list holds at most `room` users.
UserImport ImportUserRecords(const std::vector<uint8_t>& bytes, const std::string* loginName, const UserList& current,
                             size_t room);

// "Do you really want to import user database?\nAll existing users %swill be
// deleted." with "(except <login name>) " or nothing when anonymous.
std::string ImportQuestion(const std::string* loginName);
// Told once after an import that skipped users.
std::string SkippedUsersText(size_t skipped);

// The "Error" box of an import that changed nothing: the file could not be
// read, or nothing in it could be imported.
std::string UserFileUnreadText(const std::string& path, const FileReadResult& result);
std::string NothingImportedText(const std::string& path, const UserImport& import);
// The "Warning" box after an import that left users out; empty when it
// left none out.
std::string ImportNotesText(const UserImport& import, size_t room);
