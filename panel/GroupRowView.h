#pragma once
// What one row of the group grid shows, read from the model: the row-fill
// columns when the row is built, the live columns on every refresh. Texts are
// the model's bytes; the page converts them for display.
#include <array>
#include <string>

#include "panel/GroupGridColumns.h"

class KRTDaemon;
class KRTUnitGroup;

struct GroupRowView {
  std::array<std::string, kGroupColumnCount> texts;
  bool running = false;
  // The service has an interface with the group's index; without one the
  // "Interface" cell keeps what it showed.
  bool interfaceFound = false;
};

// The row-fill columns; `daemonText` is the service's address text, read
// beforehand (the connection's lock is never taken under the model's).
void ReadGroupRowStatic(const KRTUnitGroup& group, const std::string& daemonText, GroupRowView* row);
// The live columns. The caller holds the service model's lock.
void ReadGroupRowDynamic(const KRTDaemon& daemon, const KRTUnitGroup& group, GroupRowView* row);
