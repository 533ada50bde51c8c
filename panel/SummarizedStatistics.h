#pragma once
// The summarized-statistics block of a unit-group page: its 41 rows, the sums
// over the chosen groups and the value texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/KRTRef.h"
#include "model/KRTStats.h"
#include "model/PacketRates.h"

class KRTUnitGroup;

enum class SummarySource { kAddressResolution, kNTP, kPTP, kAuthentication /* NTP + PTP */ };
// count "%llu", rate "%llu (%.02f/sec)", per-unit rate (PTP units),
// percentage "%llu (%.02f%%)" of the base counter or of the four
// authentication counters together.
enum class SummaryFormat { kCount, kRate, kUnitRate, kPercent, kAuthPercent };

struct SummaryRow {
  const char* label;
  SummarySource source;
  KRTStatsCounter counter;
  SummaryFormat format;
  KRTStatsCounter base;  // for kPercent
  bool gapBefore;        // a gap above the row inside its section
};

constexpr int kSummaryValueCount = 41;
// In display order: column 1, then 2, then 3, top to bottom.
extern const SummaryRow kSummaryRows[kSummaryValueCount];

struct SummarySection {
  int column;  // 0, 1, 2
  const char* title;
  int firstRow;
  int rowCount;
};
constexpr int kSummarySectionCount = 5;
extern const SummarySection kSummarySections[kSummarySectionCount];

// Sums the statistics of unit groups: address resolution of every group, NTP
// of NTP groups, PTP of PTP groups with their units. The counts are the
// groups' counters as they hold them, and so are the sums the report
// writes, with its runtime, the longest address-resolution elapsed time. A
// rate is a count over the runtime taken at one moment: every group brought
// to the summer's moment (BringToMoment), its counters and counting time as
// they stand then, and the runtime the longest of those counting times. The
// groups' answers come at moments of their own, a second or more apart, so
// summed as they stand some counters would be a second older than the
// runtime.
class StatisticsSummer {
 public:
  // The moment the groups are brought to: StatisticsClock's microseconds.
  explicit StatisticsSummer(uint64_t momentUs);
  // ... now.
  StatisticsSummer();

  // kind 0 NTP, 1 PTP; any other kind adds only its address resolution.
  // The sets as they stand at the moment.
  void AddGroup(int32_t kind, uint32_t units, const KRTStats& addressResolution, const KRTStats& ntp,
                const KRTStats& ptp);
  // ... and where they stand at the moment (BringToMoment).
  void AddGroup(int32_t kind, uint32_t units, const KRTStats& addressResolution, const KRTStats& ntp,
                const KRTStats& ptp, const CountingAtMoment& at);
  // A group of the model, read under the group's lock and brought to the
  // moment.
  void AddGroup(const KRTUnitGroup& group);

  // The 41 value texts in the order of kSummaryRows.
  std::vector<std::string> ValueTexts() const;

  const KRTStats& AddressResolution() const { return *addressResolution; }
  const KRTStats& NTP() const { return *ntp; }
  const KRTStats& PTP() const { return *ptp; }
  uint64_t PTPUnits() const { return ptpUnits; }
  uint64_t Runtime() const { return runtime; }

 private:
  using Counts = std::array<double, kKRTStatCount>;
  // Adds the group's counters at the moment of the rows that show a rate
  // from `source`.
  static void AddCounts(SummarySource source, const KRTStats& stats, const CountingAtMoment& at, Counts* counts);
  std::string ValueText(const SummaryRow& row) const;
  uint64_t Counter(SummarySource source, KRTStatsCounter counter) const;
  double PerSecond(SummarySource source, KRTStatsCounter counter) const;

  uint64_t momentUs;
  KRTRef<KRTStats> addressResolution;
  KRTRef<KRTStats> ntp;
  KRTRef<KRTStats> ptp;
  uint64_t ptpUnits = 0;         // wide: many large groups could pass 2^32
  uint64_t runtime = 0;          // µs, as the groups hold it
  uint64_t runtimeAtMoment = 0;  // µs
  Counts ntpAtMoment{};          // of the NTP groups' NTP sets
  Counts ptpAtMoment{};          // of the PTP groups' PTP sets, not yet per unit
};

constexpr const char* kSummarizedStatisticsTitle = "Summarized Statistics";

// The block's title, or none where it stays as it was. `selectedRows` counts
// every selected row; `summedGroupName` is the name of the last selected group
// summed (none when no selected row had a group). With nothing selected every
// group was summed.
std::optional<std::string> SummaryTitle(bool servicePage, int selectedRows, const std::string* summedGroupName);
