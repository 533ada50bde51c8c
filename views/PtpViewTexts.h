#pragma once
// The texts of a status window's PTP views: the selected unit's port state,
// the master it follows, the unicast slaves it serves and the masters a
// controller unit may use.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One message kind's interval as a unit knows it.
struct PtpIntervalValues {
  int8_t logInterval = 0;
  uint64_t timeSpanUs = 0;  // 0: none
  bool known = false;       // the master's interval-known flag
};

// The master a unit follows; a zero address means none known.
struct PtpMasterValues {
  bool addressZero = true;
  std::string address;
  uint64_t clockIdentity = 0;
  uint8_t priority1 = 0;
  uint8_t clockClass = 0;
  uint8_t clockAccuracy = 0;
  uint8_t priority2 = 0;
  uint16_t clockVariance = 0;
  uint64_t grandmasterIdentity = 0;
  PtpIntervalValues announce, sync, delayRequest;
};

// The intervals the group is configured with (log2 seconds).
struct PtpConfiguredIntervals {
  int8_t announce = 0;
  int8_t sync = 0;
  int8_t delayRequest = 0;
};

struct PtpSlaveValues {
  std::string address;
  PtpIntervalValues announce, sync, delayRequest;
};

struct PtpControlledMasterValues {
  std::string address;
  int8_t announceLogInterval = 0;
  uint64_t announceTimeSpanUs = 0;
  bool qualityValid = false;
  uint8_t priority1 = 0;
  uint8_t clockClass = 0;
  uint8_t clockAccuracy = 0;
  uint16_t clockVariance = 0;
  uint8_t priority2 = 0;
  uint8_t qualityExtra = 0;
  bool utilizationValid = false;
  uint8_t utilization = 0;
  uint32_t rate = 0;
  uint32_t rateLimit = 0;
  uint32_t recommendation = 0;
};

// The master part's values in the order of its rows.
enum PtpMasterValue : int {
  kMasterAddress,
  kMasterClockId,
  kMasterPriority1,
  kMasterClockClass,
  kMasterClockAccuracy,
  kMasterClockVariance,
  kMasterPriority2,
  kMasterGmClockId,
  kMasterAnnounceInterval,
  kMasterSyncInterval,
  kMasterRequestInterval,
  kMasterValueCount
};
using PtpMasterTexts = std::array<std::string, kMasterValueCount>;

// The slave part's detail values: "Address:" and the three intervals.
constexpr int kSlaveDetailCount = 4;
using PtpSlaveTexts = std::array<std::string, kSlaveDetailCount>;

// The columns of the controlled-master list: "#", "Address", "Ann. Intv.",
// "Quality", "Utilization", "Recomm.".
constexpr int kControlledMasterColumnCount = 6;
using PtpControlledMasterRow = std::array<std::string, kControlledMasterColumnCount>;

// 0 "Initializing" .. 8 "Slave" (the service's numbering), else "Unknown".
std::string PortStateText(int32_t portState);
// "2s (2.5 sec)": the interval and the time span in seconds, the tenths cut.
std::string TimeSpanText(int8_t logInterval, uint64_t timeSpanUs);
// "-" for no time span, else TimeSpanText.
std::string GrantedIntervalText(const PtpIntervalValues& interval);

// The master view. Multicast rules show an interval alone when it is known,
// and, with no master known, the group's own intervals while the unit is
// Pre-Master (4) or Master (5) itself; unicast rules show the granted time
// spans.
PtpMasterTexts FormatMasterView(const PtpMasterValues& master, bool multicast, int32_t portState,
                                const PtpConfiguredIntervals& configured);
// "-" in every value without a slave.
PtpSlaveTexts FormatSlaveDetails(const PtpSlaveValues* slave);
// Row `index` (from 0) of the list.
PtpControlledMasterRow FormatControlledMasterRow(size_t index, const PtpControlledMasterValues& master);
