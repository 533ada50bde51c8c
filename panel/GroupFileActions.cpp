#include "panel/GroupFileActions.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "model/WriteWholeFile.h"
#include "panel/GroupConfigFile.h"
#include "panel/LegacyGroupReader.h"

namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kSharedFile = 0666;  // less the umask

FileOutcome WriteFailed(const std::string& path, int error) {
  return {false, "Could not write\n'" + path + "':\n" + std::strerror(error) +
                     "\n\nThe file has not been changed."};
}

}  // namespace

std::vector<KRTRef<KRTUnitGroup>> ShareUnitGroups(const KRTDaemon& daemon) {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  KRTLock hold(&daemon);
  for (size_t i = 0, n = daemon.GetUnitGroupCount(); i < n; ++i)
    groups.push_back(KRTRef<KRTUnitGroup>::Share(daemon.GetUnitGroup(i)));
  return groups;
}

FileOutcome SaveGroupConfiguration(const std::string& path, const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  EncodedGroups encoded = EncodeGroupFile(groups);
  if (encoded.status != kKRTStatusSuccess)
    return {false, "The unit group \"" + encoded.refusedGroupName +
                       "\" could not be written\nto the configuration file.\n\nThe file has not been changed."};
  if (!WriteWholeFile(path, encoded.bytes.data(), encoded.bytes.size(), kPrivateFile)) return WriteFailed(path, errno);
  return {};
}

FileOutcome SaveTextFile(const std::string& path, const std::string& text) {
  if (!WriteWholeFile(path, text.data(), text.size(), kSharedFile)) return WriteFailed(path, errno);
  return {};
}

LoadedGroups LoadGroupConfiguration(const std::string& path, const LegacyGroupContext& context) {
  LoadedGroups loaded;
  const GroupFileKind kind = GroupFileKindOf(path);
  try {
    std::vector<uint8_t> data;
    if (kind != GroupFileKind::kUnknown && ReadWholeFile(path, data))
      loaded.groups = DecodeGroupFile(std::move(data), kind, context);
  } catch (const std::bad_alloc&) {
    loaded.groups.clear();  // a file that does not fit in memory loads nothing
  }
  if (loaded.groups.empty())
    loaded.outcome = {false, "'" + path + "'\nholds no unit group that could be loaded.\n\n"
                             "The current unit groups have been kept."};
  return loaded;
}
