#pragma once
// The file steps of the page's file buttons, without a window: each returns
// what the user is to be told when it failed.
#include <cstdint>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/ServiceGroups.h"

class KRTDaemon;
class KRTUnitGroup;
struct LegacyGroupContext;

struct FileOutcome {
  bool ok = true;
  std::string message;  // for an "Error" box when not ok
};

// Writes the configuration file whole or not at all, readable by its owner
// only (the records may hold keys). What the open would refuse for a
// service that may hold `maxUnits` units (more groups than GroupCountLimit,
// more bytes than GroupFileLimit), and a group whose record cannot be
// written, stop the save before the file is touched.
FileOutcome SaveGroupConfiguration(const std::string& path, const std::vector<KRTRef<KRTUnitGroup>>& groups,
                                   uint32_t maxUnits);

// Writes a text file whole or not at all.
FileOutcome SaveTextFile(const std::string& path, const std::string& text);

struct LoadedGroups {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  FileOutcome outcome;  // not ok when the file gave no group
};

// The most groups a group file for a service that may hold `maxUnits` units
// (UnitCountLimit) holds: each group has one unit at least. Save and open
// share it.
uint32_t GroupCountLimit(uint32_t maxUnits);

// The largest group file read or written for such a service: what that many
// groups' records can take, within what is read whole into memory. A larger
// one is refused before a byte of it is read.
uint64_t GroupFileLimit(uint32_t maxUnits);

// Reads and decodes a configuration or legacy file, by its ending, when it
// is no larger than GroupFileLimit(context.maxUnits); one with more groups
// than GroupCountLimit(context.maxUnits) gives none, and a message with its
// count. Changes no model: it only reads the service's interfaces (under the
// model's lock), so that it can run off the GUI thread. A file too large for
// memory gives no group, like a damaged one.
LoadedGroups LoadGroupConfiguration(const std::string& path, const LegacyGroupContext& context);
