#include "panel/GroupFileActions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "common/FileMessages.h"
#include "link/StatisticsRequests.h"
#include "model/AppFolders.h"
#include "model/KRTDaemon.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/WriteWholeFile.h"
#include "panel/GroupConfigFile.h"
#include "panel/LegacyGroupReader.h"

namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kSharedFile = 0666;  // less the umask

// How many groups one service can be given. Every group has a unit at
// least, so no more than the service may hold units; and no more than its
// connection serves: the page asks for every group's statistics once a
// second, and the connection asks no more groups than this in a second, so
// the figures of more groups would be older than a second.
constexpr uint32_t kServedGroups = kKRTStatisticsRequestsPerSecond;

constexpr char kGroupsKept[] = "\n\nThe current unit groups have been kept.";

FileOutcome WriteFailed(const std::string& path, int error) { return {false, WriteFailedText(path, error)}; }

std::string Quoted(const std::string& path) { return "'" + path + "'\n"; }

FileOutcome ReadFailed(const std::string& path, const FileReadResult& result, uint64_t limit) {
  switch (result.status) {
    case FileReadStatus::kUnreadable:
      return {false, Quoted(path) + "could not be read:\n" + std::strerror(result.error) + kGroupsKept};
    case FileReadStatus::kNotRegular:
      return {false, Quoted(path) + "could not be read:\nit is not a regular file." + kGroupsKept};
    case FileReadStatus::kTooLarge:
      return {false, Quoted(path) + "is too large for a unit group configuration\nof this service (more than " +
                         std::to_string(limit) + " bytes)." + kGroupsKept};
    case FileReadStatus::kRead: break;
  }
  return {};
}

FileOutcome TooManyGroups(const std::string& path, uint32_t count, uint32_t limit) {
  return {false, Quoted(path) + "holds " + std::to_string(count) +
                     " unit groups, more than this service\ncan be given (" + std::to_string(limit) + " at most)." +
                     kGroupsKept};
}

// A file read as a configuration for want of a known ending says so: it may
// be a file of another kind.
std::string NoGroupText(const std::string& path) {
  const std::string readAs = GroupFileKindOf(path) != GroupFileKind::kUnknown
                                 ? "."
                                 : ":\na file without the ending .krt, .ntp, .ptpu or .ptpm\n"
                                   "is read as a KRT configuration file.";
  return Quoted(path) + "holds no unit group that could be loaded" + readAs + kGroupsKept;
}

}  // namespace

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

uint32_t GroupCountLimit(uint32_t maxUnits) { return std::min(std::max<uint32_t>(maxUnits, 1), kServedGroups); }

uint64_t GroupFileLimit(uint32_t maxUnits) {
  // Each group is one record of at most kRecordLimit bytes, what one frame
  // carries; a legacy group element, a hundred items at most of a key and a
  // short value, is far shorter. At most 1,000 records: 62.5 MiB.
  return uint64_t(GroupCountLimit(maxUnits)) * kRecordLimit;
}

LoadedGroups LoadGroupConfiguration(const std::string& path, const LegacyGroupContext& context) {
  LoadedGroups loaded;
  try {
    std::vector<uint8_t> data;
    const uint64_t limit = GroupFileLimit(context.maxUnits);
    const FileReadResult read = ReadPickedFile(path, size_t(limit), data);
    loaded.outcome = ReadFailed(path, read, limit);
    if (!loaded.outcome.ok) return loaded;
    // Small groups fit the bytes by the thousand: the groups past what the
    // service can be given are counted, not built, and none is loaded.
    const uint32_t most = GroupCountLimit(context.maxUnits);
    DecodedGroups decoded = DecodeGroupFileUpTo(std::move(data), GroupFileReadAs(path), context, most);
    if (decoded.count > most) {
      loaded.outcome = TooManyGroups(path, decoded.count, most);
      return loaded;
    }
    loaded.groups = std::move(decoded.groups);
  } catch (const std::bad_alloc&) {
    loaded.groups.clear();  // a file that does not fit in memory loads nothing
  }
  if (loaded.groups.empty()) loaded.outcome = {false, NoGroupText(path)};
  return loaded;
}
