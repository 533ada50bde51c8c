/*
 * Builds the statistics report by concatenating the summer's section texts in a fixed order and
 * ending with the runtime line.
 */
#include "panel/StatisticsReport.h"

#include "panel/GroupRowTexts.h"
#include "panel/SummarizedStatistics.h"

std::string SimulationRuntimeLine(uint64_t micros) { return "Simulation Runtime: " + RuntimeText(micros) + "\n"; }

std::string FormatStatisticsReport(const StatisticsSummer& sums) {
  return sums.AddressResolution().FormatMacResolution() + sums.NTP().FormatNTP() + sums.PTP().FormatPTPUnicast() +
         sums.PTP().FormatPTP(sums.PTPUnits()) + sums.AddressResolution().FormatMiscellaneous() +
         SimulationRuntimeLine(sums.Runtime());
}
