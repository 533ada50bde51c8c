#pragma once
// The statistics report file (*.txt): the report sections of the summed
// statistics, then the longest simulation runtime.
#include <cstdint>
#include <string>

class StatisticsSummer;

// "Simulation Runtime: hh:mm:ss\n" of a runtime in microseconds; the hours
// take as many digits as they need.
std::string SimulationRuntimeLine(uint64_t micros);

// The whole report: address resolution, NTP, PTP unicast, PTP (rates per
// PTP unit), miscellaneous, and the runtime line; lines end with "\n".
std::string FormatStatisticsReport(const StatisticsSummer& sums);
