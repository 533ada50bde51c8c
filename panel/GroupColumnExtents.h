#pragma once
// The groups a page's grid shows, as its last look at them found them: the
// group of each row, and the width each group's texts take in each column.
// The columns' widths come from the widest text of every group, not from the
// rows the grid happened to read, so that they stay still while the user
// scrolls; and the selection follows its groups over a rebuild, by the rows
// they stood at before it.
//
// A look at the groups (Walk) passes over their list without reading them:
// only a group new to it is read and measured, and one it no longer finds is
// forgotten, so that a look costs little more than the list, however many
// groups it holds. A group whose texts may have changed is read again when
// asked (Remeasure, or every group of a small service).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "panel/GroupGridColumns.h"

class KRTUnitGroup;
struct GridService;

class GroupColumnExtents {
 public:
  // The width of a cell's text (model bytes) in pixels.
  using Measure = std::function<int(const std::string& text)>;

  // Up to this many groups are all read again at every look that asks for
  // it: fast enough for a tick.
  static constexpr size_t kAllRemeasured = 1024;
  // At most this many groups are read at one look (about 10 ms), the first
  // look at a page's groups more (the page is being shown, and a service
  // of some thousands gets still columns at once); the rest wait for the
  // next looks (Unmeasured), so that a service of tens of thousands keeps
  // no tick long.
  static constexpr size_t kMeasuredPerWalk = 1024;
  static constexpr size_t kMeasuredAtFirstLook = 8192;

  // Passes over the services' groups in row order. `remeasure` reads every
  // group again when there are at most kAllRemeasured of them.
  void Walk(const std::vector<GridService>& services, bool remeasure, const Measure& measure);
  // The group will be read again at the next walk (an edit changed it).
  void Remeasure(const KRTUnitGroup* group);
  // Groups left to read: past the last walk's share, or asked for.
  bool Unmeasured() const { return stale > 0; }

  // A group as a walk found it. The group may be gone by the next walk, and
  // another made at its address: the id tells them apart (and a group that
  // the service replaced by one of the same id is the same group to a user).
  struct Mark {
    const KRTUnitGroup* group = nullptr;  // compared, never followed
    uint32_t id = 0;
  };
  // The group at a row as the last walk found it; none past the rows.
  std::optional<Mark> MarkAt(size_t row) const;
  // Where the last walk found the group; none when it did not.
  std::optional<size_t> RowOf(const Mark& mark) const;
  size_t GroupCount() const { return order.size(); }
  // The widest text of the column over every group; 0 without one.
  int Widest(int column) const { return widest[size_t(column)]; }

 private:
  struct Known {
    uint32_t id = 0;
    size_t row = 0;
    uint64_t walk = 0;
    bool stale = false;
    std::array<uint16_t, kGroupColumnCount> widths{};
  };
  // Reads and measures the group; the caller holds its service's lock.
  static void MeasureGroup(const GridService& service, const KRTUnitGroup& group, const Measure& measure, Known* known);

  std::unordered_map<const KRTUnitGroup*, Known> known;
  std::vector<Mark> order;
  std::vector<bool> staleAt;  // of each row: its group is to be read again
  std::array<int, kGroupColumnCount> widest{};
  uint64_t walks = 0;
  size_t stale = 0;  // known groups to be read again
};
