#include "panel/GroupConfigFile.h"

#include <algorithm>

#include "model/CompareNoCase.h"
#include "model/GroupIds.h"
#include "model/KRTClassId.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordBlock.h"
#include "model/RecordBlockView.h"
#include "model/RecordClass.h"
#include "model/RecordCodec.h"
#include "panel/LegacyGroupReader.h"

namespace {

// Where a unit-group record's fixed block keeps the unit count.
constexpr uint32_t kUnitCountOffset = 72;

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && CompareNoCase(text.substr(text.size() - ending.size()), ending) == 0;
}

// The fixed block of a unit-group record at `position`, or an empty view.
RecordBlockView UnitGroupBlockAt(const std::vector<uint8_t>& data, uint32_t position) {
  const RecordClass* record = FindRecordClass(kKRTClassUnitGroup);
  const uint64_t end = uint64_t(position) + kRecordHeaderSize + (record ? record->blockSize : 0);
  if (!record || end > data.size()) return RecordBlockView();
  const uint8_t* at = data.data() + position;
  if (at[0] != kRecordMark || at[1] != kKRTClassUnitGroup || at[2] != 0 || at[3] != 0) return RecordBlockView();
  return RecordBlockView(at + kRecordHeaderSize, record->blockSize);
}

// A record whose unit count passes the limit is read with the count set to
// 0 in the file's copy: that consumes exactly the record without building a
// unit, and the group is dropped.
bool RefuseOversizedRecord(std::vector<uint8_t>& data, uint32_t position, uint32_t maxUnits) {
  RecordBlockView block = UnitGroupBlockAt(data, position);
  if (!block || block.GetU32(kUnitCountOffset) <= maxUnits) return false;
  RecordBlock(data.data() + position + kRecordHeaderSize, block.Size()).PutU32(kUnitCountOffset, 0);
  return true;
}

std::vector<KRTRef<KRTUnitGroup>> DecodeConfiguration(std::vector<uint8_t>& data, uint32_t maxUnits) {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  uint32_t position = 0, remaining = uint32_t(data.size());
  while (remaining > 0) {
    const uint32_t before = remaining;
    const bool refused = RefuseOversizedRecord(data, position, maxUnits);
    auto group = DeserializeAs<KRTUnitGroup>(data.data(), remaining, position, kKRTClassUnitGroup);
    if (group && !refused) groups.push_back(group);
    if (remaining == before) {
      // Nothing starts here: move on one byte and look again.
      ++position;
      --remaining;
    }
  }
  return groups;
}

std::vector<KRTRef<KRTUnitGroup>> DecodeLegacy(std::vector<uint8_t>& data, int32_t kind,
                                               const LegacyGroupContext& context) {
  CompactLegacyText(data);
  std::vector<KRTRef<KRTUnitGroup>> groups;
  uint32_t position = 0, remaining = uint32_t(data.size());
  while (remaining > 0) {
    const uint32_t before = remaining;
    auto group = KRTRef<KRTUnitGroup>::Adopt(ParseLegacyUnitGroup(data.data(), remaining, position, kind, context));
    if (group) groups.push_back(group);
    if (remaining == before) break;  // no complete element is left
  }
  return groups;
}

}  // namespace

GroupFileKind GroupFileKindOf(const std::string& path) {
  if (EndsWithNoCase(path, ".krt")) return GroupFileKind::kConfiguration;
  if (EndsWithNoCase(path, ".ntp")) return GroupFileKind::kLegacyNTP;
  if (EndsWithNoCase(path, ".ptpu") || EndsWithNoCase(path, ".ptpm")) return GroupFileKind::kLegacyPTP;
  return GroupFileKind::kUnknown;
}

uint32_t UnitCountLimit(const KRTDaemon& daemon) {
  const uint64_t low = daemon.GetMinMacAddress()->GetMac48();
  const uint64_t high = daemon.GetMaxMacAddress()->GetMac48();
  if (high < low) return kMaxUnitsPerGroup;  // limits not known: the model's bound alone
  return uint32_t(std::min<uint64_t>(high - low + 1, kMaxUnitsPerGroup));
}

std::vector<KRTRef<KRTUnitGroup>> DecodeGroupFile(std::vector<uint8_t> data, GroupFileKind kind,
                                                  const LegacyGroupContext& context) {
  // Record offsets are 32 bits wide; no configuration file comes near that.
  if (data.size() > UINT32_MAX) return {};
  std::vector<KRTRef<KRTUnitGroup>> groups;
  switch (kind) {
    case GroupFileKind::kConfiguration:
      groups = DecodeConfiguration(data, context.maxUnits);
      break;
    case GroupFileKind::kLegacyNTP:
      groups = DecodeLegacy(data, kLegacyKindNTP, context);
      break;
    case GroupFileKind::kLegacyPTP:
      groups = DecodeLegacy(data, kLegacyKindPTP, context);
      break;
    case GroupFileKind::kUnknown:
      break;
  }
  // Loaded groups enter the service stopped, whatever the file says.
  for (const KRTRef<KRTUnitGroup>& group : groups) group->SetRunning(false);
  ReplaceDuplicateGroupIds(groups);
  return groups;
}

EncodedGroups EncodeGroupFile(const std::vector<KRTRef<KRTUnitGroup>>& groups) {
  EncodedGroups out;
  std::vector<uint8_t> record(kRecordLimit);
  for (const KRTRef<KRTUnitGroup>& group : groups) {
    std::fill(record.begin(), record.end(), 0);
    uint32_t position = 0;
    const KRTStatus status = SerializeObject(record.data(), kRecordLimit, position, group.get());
    if (status != kKRTStatusSuccess) {
      out.status = status;
      out.refusedGroupName = group->GetName();
      return out;
    }
    out.bytes.insert(out.bytes.end(), record.begin(), record.begin() + position);
  }
  return out;
}
