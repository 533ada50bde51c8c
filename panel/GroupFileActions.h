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
// only (the records may hold keys). A group whose record cannot be written
// stops the save before the file is touched.
FileOutcome SaveGroupConfiguration(const std::string& path, const std::vector<KRTRef<KRTUnitGroup>>& groups);

// Writes a text file whole or not at all.
FileOutcome SaveTextFile(const std::string& path, const std::string& text);

struct LoadedGroups {
  std::vector<KRTRef<KRTUnitGroup>> groups;
  FileOutcome outcome;  // not ok when the file gave no group
};

// The most groups a service that may hold `maxUnits` units (UnitCountLimit)
// can be given from a file: one unit each at least, and no more than its
// connection asks statistics of in a second.
uint32_t GroupCountLimit(uint32_t maxUnits);

// The largest group file read for such a service; a larger one is refused
// before a byte of it is read.
uint64_t GroupFileLimit(uint32_t maxUnits);

// Reads and decodes a configuration or legacy file, by its ending, when it
// is no larger than GroupFileLimit(context.maxUnits); one with more groups
// than GroupCountLimit(context.maxUnits) gives none, and a message with its
// count. Changes no model: it only reads the service's interfaces (under the
// model's lock), so that it can run off the GUI thread. A file too large for
// memory gives no group, like a damaged one.
LoadedGroups LoadGroupConfiguration(const std::string& path, const LegacyGroupContext& context);
