#include "panel/GroupConfigFile.h"

#include <algorithm>

#include "model/CompareNoCase.h"
#include "model/GroupIds.h"
#include "model/KRTClassId.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "panel/LegacyGroupReader.h"

namespace {

// Each group is read with what the groups before it left of `maxUnits`: one
// that asks for more is consumed whole and refused before a unit is built.
std::vector<KRTRef<KRTUnitGroup>> DecodeConfiguration(const std::vector<uint8_t>& data, uint32_t maxUnits) {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  uint32_t position = 0, remaining = uint32_t(data.size());
  while (remaining > 0) {
    const uint32_t before = remaining;
    auto group = DeserializeAs<KRTUnitGroup>(data.data(), remaining, position, kKRTClassUnitGroup, maxUnits);
    if (group) {
      maxUnits -= group->GetUnitCount();
      groups.push_back(group);
    }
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
  LegacyGroupContext left = context;  // its maxUnits: what the groups before leave
  uint32_t position = 0, remaining = uint32_t(data.size());
  while (remaining > 0) {
    const uint32_t before = remaining;
    auto group = KRTRef<KRTUnitGroup>::Adopt(ParseLegacyUnitGroup(data.data(), remaining, position, kind, left));
    if (group) {
      left.maxUnits -= group->GetUnitCount();
      groups.push_back(group);
    }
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

GroupFileKind GroupFileReadAs(const std::string& path) {
  const GroupFileKind kind = GroupFileKindOf(path);
  return kind == GroupFileKind::kUnknown ? GroupFileKind::kConfiguration : kind;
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
