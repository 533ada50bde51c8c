#include "panel/GroupFileActions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "common/FileMessages.h"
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

// A group file is read whole and decoded in memory: whatever the service's
// unit cap, no file of more bytes is read or written. It holds 65,536 groups
// of 4 KiB each, and a group's record takes a few hundred bytes unless it
// lists many masters.
constexpr uint64_t kGroupFileBytesAtMost = uint64_t(256) << 20;

constexpr char kGroupsKept[] = "\n\nThe current unit groups have been kept.";
constexpr char kFileNotWritten[] = "\n\nThe file has not been written.";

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

// Save and open name the one limit, and why it is what it is.
std::string GroupLimitText(uint32_t limit) {
  return "A unit group configuration of this service holds\nat most " + std::to_string(limit) +
         " groups: the service holds no more\nthan " + std::to_string(limit) +
         " units, and each group has one at least.";
}

FileOutcome TooManyGroups(const std::string& path, uint32_t count, uint32_t limit) {
  return {false,
          Quoted(path) + "holds " + std::to_string(count) + " unit groups.\n\n" + GroupLimitText(limit) + kGroupsKept};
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

FileOutcome SaveGroupConfiguration(const std::string& path, const std::vector<KRTRef<KRTUnitGroup>>& groups,
                                   uint32_t maxUnits) {
  const uint32_t most = GroupCountLimit(maxUnits);
  if (groups.size() > most)
    return {false, "The service holds " + std::to_string(groups.size()) + " unit groups.\n\n" + GroupLimitText(most) +
                       kFileNotWritten};
  EncodedGroups encoded = EncodeGroupFile(groups);
  if (encoded.status != kKRTStatusSuccess)
    return {false, "The unit group \"" + encoded.refusedGroupName +
                       "\" could not be written\nto the configuration file.\n\nThe file has not been changed."};
  const uint64_t bytes = GroupFileLimit(maxUnits);
  if (encoded.bytes.size() > bytes)
    return {false, "The service's unit groups take " + std::to_string(encoded.bytes.size()) +
                       " bytes, more than a unit\ngroup configuration of this service may take (" +
                       std::to_string(bytes) + ")." + kFileNotWritten};
  if (!WriteWholeFile(path, encoded.bytes.data(), encoded.bytes.size(), kPrivateFile)) return WriteFailed(path, errno);
  return {};
}

FileOutcome SaveTextFile(const std::string& path, const std::string& text) {
  if (!WriteWholeFile(path, text.data(), text.size(), kSharedFile)) return WriteFailed(path, errno);
  return {};
}

uint32_t GroupCountLimit(uint32_t maxUnits) { return std::max<uint32_t>(maxUnits, 1); }

uint64_t GroupFileLimit(uint32_t maxUnits) {
  // Each group is one record of at most kRecordLimit bytes, what one frame
  // carries; a legacy group element, a hundred items at most of a key and a
  // short value, is far shorter.
  return std::min(uint64_t(GroupCountLimit(maxUnits)) * kRecordLimit, kGroupFileBytesAtMost);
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
    // service may hold are counted, not built, and none is loaded.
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
