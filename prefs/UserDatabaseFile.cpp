/*
 * Writes and reads the user database and words the messages around an import. Export takes the
 * model's sorted users as records under its lock and writes them whole. Import reads a picked file
 * within kUserFileLimit, then ImportUserRecords decodes records one at a time into a new list.
 * That list keeps the login user first and tallies what was read, skipped or beyond room. The text
 * functions turn a read result or an import tally into the boxes shown.
 */
#include "prefs/UserDatabaseFile.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/RecordCodec.h"
#include "model/Utf8Text.h"
#include "model/WriteWholeFile.h"
#include "prefs/UserPage.h"

namespace {

constexpr uint32_t kUserRecordSize = 84;

// A user that fails to serialize is left out without notice; on success only `length` bytes of the
// buffer are appended.
void AppendRecord(std::vector<uint8_t>& out, const KRTRemoteUser* user) {
  uint8_t record[kUserRecordSize] = {};
  uint32_t length = 0;
  if (SerializeObject(record, sizeof record, length, user) == kKRTStatusSuccess)
    out.insert(out.end(), record, record + length);
}

// A record header (0x7F, class, 0, 0) of a class other than the user's: a
// configuration file, say, picked in error.
bool StartsWithRecordOfAnotherKind(const std::vector<uint8_t>& bytes) {
  // A file shorter than kRecordHeaderSize never counts as holding another kind of record.
  return bytes.size() >= kRecordHeaderSize && bytes[0] == kRecordMark && bytes[1] != kKRTClassRemoteUser &&
         bytes[2] == 0 && bytes[3] == 0;
}

// A user needs a name, a password and a role from 0 to kKRTRoleGuestUser.
bool Acceptable(const KRTRemoteUser& user) {
  return !user.GetName().empty() && !user.GetPassword().empty() && user.GetRole() >= 0 &&
         user.GetRole() <= kKRTRoleGuestUser;
}

}  // namespace

std::vector<uint8_t> GatherUserRecords(KRTDaemon& model) {
  std::vector<uint8_t> out;
  KRTLock hold(&model);
  model.SortUsers();
  out.reserve(model.GetUserCount() * kUserRecordSize);
  for (size_t i = 0; i < model.GetUserCount(); ++i) AppendRecord(out, model.GetUser(i));
  return out;
}

bool WriteUserDatabase(const std::string& path, const std::vector<uint8_t>& records) {
  return WriteWholeFile(path, records.data(), records.size(), 0600);
}

FileReadResult ReadUserDatabase(const std::string& path, std::vector<uint8_t>& bytes) {
  return ReadPickedFile(path, kUserFileLimit, bytes);
}

UserImport ImportUserRecords(const std::vector<uint8_t>& bytes, const std::string* loginName, const UserList& current,
                             size_t room) {
  UserImport result;
  // Only the first current user whose name equals loginName is kept; with no login name the list
  // starts empty.
  for (const KRTRef<KRTRemoteUser>& user : current)
    if (loginName && user->GetName() == *loginName) {
      result.users.push_back(user);
      break;
    }
  std::unordered_set<std::string> names;
  for (const KRTRef<KRTRemoteUser>& user : result.users) names.insert(user->GetName());
  // A public login user counts toward kMaxPublicUsers, which leaves room for 9 more public users.
  size_t publicUsers = CountPublicUsers(result.users);
  size_t at = 0;
  while (at < bytes.size()) {
    // One record at most is read per step: a window of the record limit
    // keeps the codec's 32-bit counts within any file's size.
    uint32_t remaining = uint32_t(std::min<size_t>(bytes.size() - at, kRecordLimit));
    uint32_t position = 0;
    KRTRef<KRTRemoteUser> user =
        DeserializeAs<KRTRemoteUser>(bytes.data() + at, remaining, position, kKRTClassRemoteUser);
    if (!user) {
      at += position + 1;  // nothing whole here: try again a byte further on
      continue;
    }
    // position is how far the codec read, so the next step starts just after this record.
    at += position;
    // A duplicate name bypasses the acceptability checks: it counts as read but is never added.
    const bool isDouble = names.count(user->GetName()) > 0;
    const bool isPublic = !user->GetPrivate();
    // For example, with 10 public users already listed, an eleventh acceptable public record is
    // skipped, while a private one is still taken.
    if (!isDouble && (!Acceptable(*user) || (isPublic && publicUsers >= kMaxPublicUsers))) {
      ++result.skipped;
      continue;
    }
    ++result.read;
    if (isDouble) continue;  // the first of a name wins
    // Room is checked after doubles. For example, a file of 5 distinct users with room 3 and no
    // login user adds 3, counts read as 5 and beyondRoom as 2.
    if (result.users.size() >= room) {
      ++result.beyondRoom;
      continue;
    }
    names.insert(user->GetName());
    if (isPublic) ++publicUsers;
    result.users.push_back(std::move(user));
  }
  // The other-kind test runs only when nothing was read, so a single user record anywhere clears
  // the flag.
  result.otherRecords = result.read == 0 && StartsWithRecordOfAnotherKind(bytes);
  return result;
}

std::string ImportQuestion(const std::string* loginName) {
  const std::string except = loginName ? "(except " + ModelTextToUtf8(*loginName) + ") " : std::string();
  return "Do you really want to import user database?\nAll existing users " + except + "will be deleted.";
}

std::string SkippedUsersText(size_t skipped) {
  return std::to_string(skipped) + (skipped == 1 ? " user was" : " users were") +
         " not imported:\nno name or password, an unknown type,\nor more than 10 public users.";
}

namespace {

const char kListKept[] = "\n\nThe user list has not been changed.";

std::string QuotedPath(const std::string& path) { return "'" + ModelTextToUtf8(path) + "'"; }

std::string Users(size_t count) { return std::to_string(count) + (count == 1 ? " user" : " users"); }

}  // namespace

std::string UserFileUnreadText(const std::string& path, const FileReadResult& result) {
  std::string why;
  switch (result.status) {
    case FileReadStatus::kRead: return std::string();
    // result.error is an errno value, turned into text by strerror.
    case FileReadStatus::kUnreadable: why = "could not be read:\n" + std::string(std::strerror(result.error)); break;
    case FileReadStatus::kNotRegular: why = "could not be read:\nit is not a regular file."; break;
    case FileReadStatus::kTooLarge:
      why = "is too large for a user database\n(more than " + std::to_string(kUserFileLimit) + " bytes).";
      break;
  }
  // Every refusal ends by saying the user list was kept; kRead has already returned empty text
  // above.
  return QuotedPath(path) + "\n" + why + kListKept;
}

std::string NothingImportedText(const std::string& path, const UserImport& import) {
  if (import.otherRecords)
    return QuotedPath(path) + "\nis no user database:\nit holds records of another kind." + kListKept;
  // With nothing imported and nothing skipped, no user record was decoded at all.
  if (import.skipped == 0) return QuotedPath(path) + "\nholds no user record." + kListKept;
  return QuotedPath(path) + "\nholds no user that could be imported:\n" + Users(import.skipped) +
         (import.skipped == 1 ? " was" : " were") +
         " skipped (no name or password,\nan unknown type, or more than 10 public users)." + kListKept;
}

std::string ImportNotesText(const UserImport& import, size_t room) {
  std::string notes;
  if (import.skipped > 0) notes = SkippedUsersText(import.skipped);
  if (import.beyondRoom > 0) {
    // When both notes apply, a blank line separates them.
    if (!notes.empty()) notes += "\n\n";
    notes += Users(import.beyondRoom) + (import.beyondRoom == 1 ? " was" : " were") + " not imported:\nat most " +
             Users(room) + " fit into\nthe service's settings.";
  }
  return notes;
}
