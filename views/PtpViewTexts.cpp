/*
 * Builds the strings of the PTP views from plain value structs, so no model lock is held here.
 * Intervals go through PTPLogIntervalToString, either alone or with their time span via
 * TimeSpanText. Byte-sized quality fields use Hex2 and the rest use Decimal. FormatMasterView
 * switches between the multicast and unicast interval forms, the slave details use granted spans,
 * and the controlled-master rows print the announce span directly.
 */
#include "views/PtpViewTexts.h"

#include <cstdio>

#include "model/PTPTextForms.h"
#include "model/TextFormat.h"

namespace {

std::string Hex2(unsigned value) {
  char text[8];
  // Only the low byte is printed, so "0x", two digits and the terminator fit the buffer; 0x1FE
  // gives "0xFE".
  std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
  return text;
}

std::string KnownIntervalText(const PtpIntervalValues& interval) {
  return interval.known ? PTPLogIntervalToString(interval.logInterval) : "-";
}

}  // namespace

std::string PortStateText(int32_t portState) {
  static const char* const kNames[] = {"Initializing", "Faulty",  "Disabled",     "Listening", "Pre-Master",
                                       "Master",       "Passive", "Uncalibrated", "Slave"};
  // The bound matches the nine names in kNames.
  if (portState < 0 || portState > 8) return "Unknown";
  return kNames[portState];
}

std::string TimeSpanText(int8_t logInterval, uint64_t timeSpanUs) {
  // Prints whole seconds and then only the tenths digit, truncated: 2590000 us gives "2.5 sec".
  return std::string(PTPLogIntervalToString(logInterval)) + " (" + Decimal(timeSpanUs / 1000000) + "." +
         Decimal(timeSpanUs % 1000000 / 100000) + " sec)";
}

std::string GrantedIntervalText(const PtpIntervalValues& interval) {
  return interval.timeSpanUs == 0 ? "-" : TimeSpanText(interval.logInterval, interval.timeSpanUs);
}

PtpMasterTexts FormatMasterView(const PtpMasterValues& master, bool multicast, int32_t portState,
                                const PtpConfiguredIntervals& configured) {
  PtpMasterTexts texts;
  if (master.addressZero) {
    texts.fill("-");
    // With no master known, the group's configured intervals are shown only for multicast while
    // the unit is in port state 4 or 5; every other row stays "-".
    if (multicast && (portState == 4 || portState == 5)) {
      texts[kMasterAnnounceInterval] = PTPLogIntervalToString(configured.announce);
      texts[kMasterSyncInterval] = PTPLogIntervalToString(configured.sync);
      texts[kMasterRequestInterval] = PTPLogIntervalToString(configured.delayRequest);
    }
    return texts;
  }
  texts[kMasterAddress] = master.address;
  texts[kMasterClockId] = FormatClockIdentity(master.clockIdentity);
  texts[kMasterPriority1] = Decimal(master.priority1);
  texts[kMasterClockClass] = Decimal(master.clockClass);
  texts[kMasterClockAccuracy] = Hex2(master.clockAccuracy);
  texts[kMasterClockVariance] = Decimal(master.clockVariance);
  texts[kMasterPriority2] = Decimal(master.priority2);
  texts[kMasterGmClockId] = FormatClockIdentity(master.grandmasterIdentity);
  // Both helpers share one signature, so the conditional yields a function pointer that is applied
  // to all three intervals.
  const auto interval = multicast ? KnownIntervalText : GrantedIntervalText;
  texts[kMasterAnnounceInterval] = interval(master.announce);
  texts[kMasterSyncInterval] = interval(master.sync);
  texts[kMasterRequestInterval] = interval(master.delayRequest);
  return texts;
}

PtpSlaveTexts FormatSlaveDetails(const PtpSlaveValues* slave) {
  if (slave == nullptr) return {"-", "-", "-", "-"};
  return {slave->address, GrantedIntervalText(slave->announce), GrantedIntervalText(slave->sync),
          GrantedIntervalText(slave->delayRequest)};
}

PtpControlledMasterRow FormatControlledMasterRow(size_t index, const PtpControlledMasterValues& master) {
  PtpControlledMasterRow row;
  // Rows are numbered from 1 for display.
  row[0] = Decimal(index + 1);
  row[1] = master.address;
  row[2] = TimeSpanText(master.announceLogInterval, master.announceTimeSpanUs);
  row[3] = master.qualityValid ? Decimal(master.priority1) + ", " + Decimal(master.clockClass) + ", " +
                                     Hex2(master.clockAccuracy) + ", " + Decimal(master.clockVariance) + ", " +
                                     Decimal(master.priority2) + ", " + Decimal(master.qualityExtra)
                               : "-";
  // Utilization 50, rate 8 and limit 16 give "50%, 8/16 msg/sec".
  row[4] = master.utilizationValid ? Decimal(master.utilization) + "%, " + Decimal(master.rate) + "/" +
                                         Decimal(master.rateLimit) + " msg/sec"
                                   : "-";
  row[5] = Decimal(master.recommendation);
  return row;
}
