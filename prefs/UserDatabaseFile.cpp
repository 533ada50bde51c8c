#include "prefs/UserDatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/RecordCodec.h"
#include "model/Utf8Text.h"
#include "model/WriteWholeFile.h"
#include "prefs/UserPage.h"

namespace {

constexpr uint32_t kUserRecordSize = 84;

void AppendRecord(std::vector<uint8_t>& out, const KRTRemoteUser* user) {
  uint8_t record[kUserRecordSize] = {};
  uint32_t length = 0;
  if (SerializeObject(record, sizeof record, length, user) == kKRTStatusSuccess)
    out.insert(out.end(), record, record + length);
}

// An empty regular file is a user database without users.
bool IsEmptyFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool empty = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
  close(fd);
  return empty;
}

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

std::vector<uint8_t> EncodeUserRecords(const UserList& users) {
  std::vector<uint8_t> out;
  out.reserve(users.size() * kUserRecordSize);
  for (const KRTRef<KRTRemoteUser>& user : users) AppendRecord(out, user.get());
  return out;
}

bool WriteUserDatabase(const std::string& path, const std::vector<uint8_t>& records) {
  return WriteWholeFile(path, records.data(), records.size(), 0600);
}

bool ReadUserDatabase(const std::string& path, std::vector<uint8_t>& bytes) {
  if (ReadWholeFile(path, bytes)) return true;
  return IsEmptyFile(path);
}

size_t ImportUserRecords(const std::vector<uint8_t>& bytes, const std::string* loginName, UserList& users) {
  UserList kept;
  for (KRTRef<KRTRemoteUser>& user : users)
    if (loginName && user->GetName() == *loginName) {
      kept.push_back(std::move(user));
      break;
    }
  users.swap(kept);
  kept.clear();

  std::unordered_set<std::string> names;
  for (const KRTRef<KRTRemoteUser>& user : users) names.insert(user->GetName());
  size_t publicUsers = CountPublicUsers(users);
  size_t skipped = 0;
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
    at += position;
    if (names.count(user->GetName())) continue;
    const bool isPublic = !user->GetPrivate();
    if (!Acceptable(*user) || (isPublic && publicUsers >= kMaxPublicUsers)) {
      ++skipped;
      continue;
    }
    names.insert(user->GetName());
    if (isPublic) ++publicUsers;
    users.push_back(std::move(user));
  }
  return skipped;
}

std::string ImportQuestion(const std::string* loginName) {
  const std::string except = loginName ? "(except " + ModelTextToUtf8(*loginName) + ") " : std::string();
  return "Do you really want to import user database?\nAll existing users " + except + "will be deleted.";
}

std::string SkippedUsersText(size_t skipped) {
  return std::to_string(skipped) + (skipped == 1 ? " user was" : " users were") +
         " not imported:\nno name or password, an unknown type,\nor more than 10 public users.";
}
