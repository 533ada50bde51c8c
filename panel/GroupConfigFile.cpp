#include "panel/GroupConfigFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/CompareNoCase.h"
#include "model/GroupIds.h"
#include "model/KRTClassId.h"
#include "model/KRTUnitGroup.h"
#include "model/RecordCodec.h"
#include "model/records/UnitGroupRecord.h"
#include "panel/LegacyGroupReader.h"

namespace {

// Each group is read with what the groups before it left of `maxUnits`: one
// that asks for more is consumed whole and refused before a unit is built.
// Past `maxGroups` a record is read with no units allowed, which consumes it
// as a group would be consumed, builds none, and counts it.
DecodedGroups DecodeConfiguration(const std::vector<uint8_t>& data, uint32_t maxUnits, uint32_t maxGroups) {
  DecodedGroups decoded;
  uint32_t position = 0, remaining = uint32_t(data.size());
  while (remaining > 0) {
    const uint32_t before = remaining;
    const bool building = decoded.groups.size() < maxGroups;
    if (!building && PeekUnitGroupRecord(data.data(), remaining, position)) ++decoded.count;
    auto group =
        DeserializeAs<KRTUnitGroup>(data.data(), remaining, position, kKRTClassUnitGroup, building ? maxUnits : 0);
    if (group && building) {
      maxUnits -= group->GetUnitCount();
      decoded.groups.push_back(group);
      ++decoded.count;
    }
    if (remaining == before) {
      // Nothing starts here: move on one byte and look again.
      ++position;
      --remaining;
    }
  }
  return decoded;
}

DecodedGroups DecodeLegacy(std::vector<uint8_t>& data, int32_t kind, const LegacyGroupContext& context,
                           uint32_t maxGroups) {
  CompactLegacyText(data);
  DecodedGroups decoded;
  LegacyGroupContext left = context;  // its maxUnits: what the groups before leave
  uint32_t position = 0, remaining = uint32_t(data.size());
  while (remaining > 0) {
    const uint32_t before = remaining;
    if (decoded.groups.size() < maxGroups) {
      auto group = KRTRef<KRTUnitGroup>::Adopt(ParseLegacyUnitGroup(data.data(), remaining, position, kind, left));
      if (group) {
        left.maxUnits -= group->GetUnitCount();
        decoded.groups.push_back(group);
        ++decoded.count;
      }
    } else if (WeighLegacyUnitGroup(data.data(), remaining, position, kind, context)) {
      ++decoded.count;
    }
    if (remaining == before) break;  // no complete element is left
  }
  return decoded;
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
  return DecodeGroupFileUpTo(std::move(data), kind, context, UINT32_MAX).groups;
}

DecodedGroups DecodeGroupFileUpTo(std::vector<uint8_t> data, GroupFileKind kind, const LegacyGroupContext& context,
                                  uint32_t maxGroups) {
  // Record offsets are 32 bits wide; no configuration file comes near that.
  if (data.size() > UINT32_MAX) return {};
  DecodedGroups decoded;
  switch (kind) {
    case GroupFileKind::kConfiguration: decoded = DecodeConfiguration(data, context.maxUnits, maxGroups); break;
    case GroupFileKind::kLegacyNTP: decoded = DecodeLegacy(data, kLegacyKindNTP, context, maxGroups); break;
    case GroupFileKind::kLegacyPTP: decoded = DecodeLegacy(data, kLegacyKindPTP, context, maxGroups); break;
    case GroupFileKind::kUnknown:
      break;
  }
  // Loaded groups enter the service stopped, whatever the file says.
  for (const KRTRef<KRTUnitGroup>& group : decoded.groups) group->SetRunning(false);
  ReplaceDuplicateGroupIds(decoded.groups);
  return decoded;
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
