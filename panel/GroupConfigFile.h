#pragma once
// Unit groups in files: the configuration file (*.krt: the unit-group
// records of one service back to back, nothing before, between or after
// them) and, read only, the legacy text files (*.ntp, *.ptpu, *.ptpm).
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/KRTStatus.h"
#include "model/UnitCountLimit.h"

class KRTDaemon;
class KRTUnitGroup;
struct LegacyGroupContext;

enum class GroupFileKind { kUnknown, kConfiguration, kLegacyNTP, kLegacyPTP };

// By the file name's ending, compared without regard to case; kUnknown for
// a name without one of these endings.
GroupFileKind GroupFileKindOf(const std::string& path);
// How a file is read: by its ending, and a name without a known one (a
// file saved under a name typed without ".krt") as a configuration file.
GroupFileKind GroupFileReadAs(const std::string& path);

// The groups a file holds, in file order, each stopped, with ids made
// unique among them. Bytes that start no group are skipped; the file's
// groups together hold at most `context.maxUnits` units: a group that would
// pass that is left out before a unit is built.
// Nothing here touches the service's model: `context` only gives the legacy
// groups their interface and owner.
std::vector<KRTRef<KRTUnitGroup>> DecodeGroupFile(std::vector<uint8_t> data, GroupFileKind kind,
                                                  const LegacyGroupContext& context);

struct DecodedGroups {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  // The groups built and those counted past `maxGroups`.
  uint32_t count = 0;
};

// As DecodeGroupFile, but only the first `maxGroups` groups are built: the
// groups after them are read to be counted (their records or elements
// weighed, no group and no unit built), so that a file with far too many
// is told cheaply.
DecodedGroups DecodeGroupFileUpTo(std::vector<uint8_t> data, GroupFileKind kind, const LegacyGroupContext& context,
                                  uint32_t maxGroups);

struct EncodedGroups {
  std::vector<uint8_t> bytes;
  KRTStatus status = kKRTStatusSuccess;  // of the first group refused
  std::string refusedGroupName;          // its name, when a group was refused
};

// The configuration file's bytes for the groups in this order. A group whose
// record the writer refuses ends the encoding: no part of its record is in
// the bytes, and the caller saves nothing.
EncodedGroups EncodeGroupFile(const std::vector<KRTRef<KRTUnitGroup>>& groups);
