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
// of NTP groups, PTP of PTP groups with their units; the runtime is the
// longest address-resolution elapsed time. A rate is the sum of each group's
// counter over the time since its statistics began (AveragingTime, which
// goes on while the group stands stopped): the groups' answers come at
// moments of their own, a second or more apart, so a summed counter over the
// longest time would hold old counters against a new time.
class StatisticsSummer {
 public:
  StatisticsSummer();

  // kind 0 NTP, 1 PTP; any other kind adds only its address resolution.
  // `figures`: what the group's answers gave (KRTUnitGroup::GetPacketFigures).
  void AddGroup(int32_t kind, uint32_t units, const KRTStats& addressResolution, const KRTStats& ntp,
                const KRTStats& ptp, const PacketFigures& figures = PacketFigures());
  // The same for a group of the model, read under the group's lock.
  void AddGroup(const KRTUnitGroup& group);

  // The 41 value texts in the order of kSummaryRows.
  std::vector<std::string> ValueTexts() const;

  const KRTStats& AddressResolution() const { return *addressResolution; }
  const KRTStats& NTP() const { return *ntp; }
  const KRTStats& PTP() const { return *ptp; }
  uint64_t PTPUnits() const { return ptpUnits; }
  uint64_t Runtime() const { return runtime; }

 private:
  using Rates = std::array<double, kKRTStatCount>;
  // Adds the group's rates of the rows that show one from `source`.
  static void AddRates(SummarySource source, const KRTStats& stats, uint64_t runningUs, Rates* rates);
  std::string ValueText(const SummaryRow& row) const;
  uint64_t Counter(SummarySource source, KRTStatsCounter counter) const;
  double PerSecond(SummarySource source, KRTStatsCounter counter) const;

  KRTRef<KRTStats> addressResolution;
  KRTRef<KRTStats> ntp;
  KRTRef<KRTStats> ptp;
  uint64_t ptpUnits = 0;  // wide: many large groups could pass 2^32
  uint64_t runtime = 0;   // µs
  Rates ntpPerSecond{};   // of the NTP groups' NTP sets
  Rates ptpPerSecond{};   // of the PTP groups' PTP sets, not yet per unit
};

constexpr const char* kSummarizedStatisticsTitle = "Summarized Statistics";

// The block's title, or none where it stays as it was. `selectedRows` counts
// every selected row; `summedGroupName` is the name of the last selected group
// summed (none when no selected row had a group). With nothing selected every
// group was summed.
std::optional<std::string> SummaryTitle(bool servicePage, int selectedRows, const std::string* summedGroupName);
