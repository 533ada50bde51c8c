// The service side's configuration files of a daemon model.
#include <string>
#include <vector>

#include "model/AppFolders.h"
#include "model/DaemonConfigBlock.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetIf.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordBlock.h"
#include "model/RecordCodec.h"
#include "model/WriteWholeFile.h"

namespace {

// Ordinary files, less the umask; the users file holds user records.
constexpr mode_t kConfigFileMode = 0666;
constexpr mode_t kUsersFileMode = 0600;

// The records of `count` objects one after the other, in a buffer as large
// as the record writer ever fills; false when they do not all fit (a file
// cut at the last record that fits would silently lose the rest).
template <typename Get>
bool CollectRecords(std::vector<uint8_t>& buffer, size_t count, Get get) {
  buffer.assign(kRecordLimit, 0);
  uint32_t position = 0;
  for (size_t i = 0; i < count; ++i) {
    if (SerializeObject(buffer.data(), uint32_t(buffer.size()), position, get(i)) != kKRTStatusSuccess)
      return false;
  }
  buffer.resize(position);
  return true;
}

// An empty list writes no file and does not end the chain.
template <typename Get>
bool SaveRecords(const std::string& path, mode_t mode, size_t count, Get get) {
  std::vector<uint8_t> buffer;
  if (!CollectRecords(buffer, count, get)) return false;
  return buffer.empty() || WriteWholeFile(path, buffer.data(), buffer.size(), mode);
}

}  // namespace

void KRTDaemon::SaveConfiguration() {
  const std::string folder = GetAppFolder(kFolderServiceData);
  KRTLock hold(this);
  uint8_t block[kDaemonConfigBlockSize] = {};
  WriteDaemonConfigBlock(*this, RecordBlock(block, kDaemonConfigBlockSize), 0, 0);
  if (!WriteWholeFile(folder + "config.krtc", block, sizeof block, kConfigFileMode)) return;
  SortUsers();
  if (!SaveRecords(folder + "users.krtu", kUsersFileMode, users.size(), [this](size_t i) { return users[i]; }))
    return;
  SaveRecords(folder + "interfaces.krti", kConfigFileMode, interfaces.size(),
              [this](size_t i) { return interfaces[i]; });
}
