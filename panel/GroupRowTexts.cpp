/*
 * Formats each cell text of a group row from plain values. Most texts are built with StringPrintf.
 * The NTP and PTP summaries are put together from fragments that each begin with "- " and end with
 * a space, so appending them gives one line. Codes outside the handled cases give "-", "Unknown"
 * or an empty fragment.
 */
#include "panel/GroupRowTexts.h"

#include <cinttypes>
#include <cmath>
#include <ctime>

#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/PTPTextForms.h"
#include "model/TextFormat.h"
#include "model/TimeOfDay.h"

namespace {

// kMicrosPerSecond is widened before the multiply so the products are 64-bit; an hour is
// 3,600,000,000 microseconds, more than a 32-bit signed int holds.
constexpr uint64_t kMicrosPerMinute = 60 * uint64_t(kMicrosPerSecond);
constexpr uint64_t kMicrosPerHour = 60 * kMicrosPerMinute;

// Any code other than 1, 2 or 3 shows "-".
const char* LeapSecondText(int32_t pending) {
  switch (pending) {
    case 1: return "+1";
    case 2: return "-1";
    case 3: return "!";
    default: return "-";
  }
}

// The four bytes of a reference ID, most significant first, up to the first
// zero byte.
std::string ReferenceIdCharacters(uint32_t id) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((id >> shift) & 0xFF);
    // An ID whose top byte is zero gives an empty string.
    if (c == 0) break;
    out += c;
  }
  return out;
}

// 2 to the power of the exponent in whole seconds. Exponents up to 255 come
// from records: a double holds every such power exactly and "%.0f" prints
// all its digits, where an integer shift would overflow.
std::string PowerOfTwoText(uint8_t exponent) { return StringPrintf("%.0f", std::ldexp(1.0, exponent)); }

std::string NtpPollingText(const NtpSummaryInput& in) {
  switch (in.pollMode) {
    // Mode 0 shows the custom interval, mode 1 the fast-sync interval with its duration and
    // default interval, and mode 2 two to the power of the exponent: exponent 4 gives "- Intv. 16s
    // ". Any other mode adds nothing.
    case 0: return StringPrintf("- Intv. %ums ", unsigned(in.customIntervalMs));
    case 1:
      return StringPrintf("- Intv. %ums (%us), %us ", unsigned(in.fastSyncIntervalMs),
                          unsigned(in.fastSyncDurationSecs), unsigned(in.fastSyncDefaultIntervalSecs));
    case 2: return "- Intv. " + PowerOfTwoText(in.pollExponent) + "s ";
    default: return std::string();
  }
}

std::string NtpReferenceIdText(const NtpSummaryInput& in) {
  switch (in.refIdType) {
    case 0: return "- RefID " + ReferenceIdCharacters(in.referenceId) + " ";
    // Type 1 shows the ID as a network address, wrapped in a reference for the single ToString
    // call.
    case 1: return "- RefID " + KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(in.referenceId))->ToString() + " ";
    // Eight upper-case hex digits, zero-padded.
    case 2: return StringPrintf("- RefID %08X ", unsigned(in.referenceId));
    default: return "- RefID 0 ";
  }
}

bool IsUnicastSlave(const PtpSummaryInput& in) { return in.transmissionType == 0 && in.clockMode == 1; }

std::string PtpIntervalsText(const PtpSummaryInput& in) {
  const bool multicast = in.transmissionType == 1;
  const bool unicast = in.transmissionType == 0;
  // The full interval set goes to multicast master or auto, and to a unicast slave; the announce
  // interval appears only above version 1.
  if ((multicast && (in.clockMode == 0 || in.clockMode == 2)) || IsUnicastSlave(in)) {
    std::string out = "- ";
    if (in.version > 1) out += StringPrintf("Ann %s, ", PTPLogIntervalToString(in.announceInterval));
    return out + StringPrintf("Sync %s, Req %s ", PTPLogIntervalToString(in.syncInterval),
                              PTPLogIntervalToString(in.delayReqInterval));
  }
  if (multicast && in.clockMode == 1) return StringPrintf("- Req %s ", PTPLogIntervalToString(in.delayReqInterval));
  if (unicast && in.clockMode == 2) return StringPrintf("- Ann %s ", PTPLogIntervalToString(in.announceInterval));
  return std::string();
}

}  // namespace

std::string GroupModeText(int32_t kind, uint8_t ptpVersion) {
  if (kind == 1) {
    const unsigned high = ptpVersion >> 4;
    // The low nibble is the major version and the high nibble the minor: 0x12 gives "PTPv2.1",
    // 0x02 gives "PTPv2".
    return StringPrintf("PTPv%u", unsigned(ptpVersion & 0x0F)) + (high ? StringPrintf(".%u", high) : std::string());
  }
  return kind == 0 ? "NTP" : "Unknown";
}

std::string NetworkProtocolText(int32_t protocol) {
  switch (protocol) {
    case 1: return "IPv4";
    case 2: return "IPv6";
    case 3: return "IEEE 802.3";
    default: return "Unknown";
  }
}

std::string MacCacheText(bool perGroup, uint32_t timeoutSeconds) {
  return StringPrintf("Per %s (%u sec)", perGroup ? "Group" : "Unit", unsigned(timeoutSeconds));
}

std::string FirstAddressText(const std::string& mac, const std::string& ip, uint8_t prefixLength) {
  return mac + ", " + ip + StringPrintf("/%u", unsigned(prefixLength));
}

std::string GatewayText(bool zero, const std::string& address) { return zero ? "-" : address; }

std::string DSCPText(uint8_t dscp) { return StringPrintf("0x%02X", unsigned(dscp)); }

std::string TimeoutText(uint16_t milliseconds) { return StringPrintf("%u ms", unsigned(milliseconds)); }

const char* VlanPriorityText(int32_t priority) {
  static const char* const kNames[] = {"BE", "BK", "EE", "CA", "VI", "VO", "IC", "NC"};
  // The range check comes before the index, so any code outside 0 to 7 never reads the table.
  return priority >= 0 && priority < 8 ? kNames[priority] : "-";
}

std::string VlanText(bool active, uint16_t vlanId, int32_t priority, bool ignoreUntagged) {
  if (!active) return "-";
  return StringPrintf("ID: %u, PCP: %s, IU: %u", unsigned(vlanId), VlanPriorityText(priority),
                      unsigned(ignoreUntagged ? 1 : 0));
}

std::string FailureText(bool active, int32_t tbfFrom, int32_t tbfTo, int32_t ttrFrom, int32_t ttrTo) {
  if (!active) return "-";
  return StringPrintf("TBF: %u-%u sec, TTR: %u-%u sec", unsigned(tbfFrom), unsigned(tbfTo), unsigned(ttrFrom),
                      unsigned(ttrTo));
}

std::string InterfaceText(const std::string& name, const std::string& alias) {
  return alias.empty() ? name : alias + " (" + name + ")";
}

std::string DateText(bool running, bool dateSimulation, uint64_t sampleMicros, int32_t pendingLeapSecond) {
  // A group that neither runs nor simulates a date shows "-".
  if (!running && !dateSimulation) return "-";
  // Only whole seconds reach gmtime_r; the microsecond remainder is dropped.
  const time_t seconds = time_t(sampleMicros / uint64_t(kMicrosPerSecond));
  struct tm utc = {};
  char date[64] = "-";
  char time[64] = "-";
  // If the conversion fails, both parts keep "-", giving "-, -, LI: ...".
  if (gmtime_r(&seconds, &utc) != nullptr) {
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    std::strftime(time, sizeof time, "%H:%M:%S", &utc);
  }
  return StringPrintf("%s, %s, LI: %s", date, time, LeapSecondText(pendingLeapSecond));
}

std::string RuntimeText(uint64_t elapsedMicros) {
  // The hours are not wrapped: 90061 seconds gives "25:01:01".
  return StringPrintf("%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64, elapsedMicros / kMicrosPerHour,
                      (elapsedMicros % kMicrosPerHour) / kMicrosPerMinute,
                      (elapsedMicros % kMicrosPerMinute) / uint64_t(kMicrosPerSecond));
}

std::string NtpSummaryText(const NtpSummaryInput& in) {
  std::string out = StringPrintf("Str. %u ", unsigned(in.stratum));
  if (in.serverSet)
    out += "- Ref. " + in.server + " " + NtpPollingText(in);
  else
    out += NtpReferenceIdText(in);
  // The port is 123 unless the source port type is 1.
  return out + StringPrintf("- Port %u ", in.sourcePortType == 1 ? unsigned(in.customSourcePort) : 123u);
}

std::string PtpSummaryText(const PtpSummaryInput& in) {
  const bool multicast = in.transmissionType == 1;
  const bool unicast = in.transmissionType == 0;
  // A transmission type other than 0 or 1 adds no word.
  std::string out = multicast ? "Multicast " : unicast ? "Unicast " : "";
  switch (in.clockMode) {
    case 0: out += "Master "; break;
    case 1: out += "Slave "; break;
    // Clock mode 2 reads "Auto" for multicast and "Controller" for unicast.
    case 2: out += multicast ? "Auto " : unicast ? "Controller " : ""; break;
    default: break;
  }
  // The delay mechanism appears only for multicast at version 2 and above.
  if (in.version >= 2 && multicast) out += StringPrintf("- %s ", PTPDelayMechanismToString(in.delayMechanism));
  if (in.version == 1) {
    out += "- Subdomain " + in.subdomainName + " ";
  } else {
    out += "- ";
    // Above version 2 the SdoId comes first: version 3 with SdoId 0x100 and domain 0 gives "-
    // SdoId 0x100, Domain 0 ".
    if (in.version > 2) out += StringPrintf("SdoId 0x%03X, ", unsigned(in.sdoId));
    out += StringPrintf("Domain %u ", unsigned(in.domainNumber));
  }
  // Only a unicast slave lists its masters, labelled "Contr." when load balancing is on; the
  // alternate appears in parentheses only when it is not empty.
  if (IsUnicastSlave(in)) {
    out += in.loadBalancing ? "- Contr. " : "- Master ";
    out += in.primaryMaster + " ";
    if (!in.alternateMaster.empty()) out += "(" + in.alternateMaster + ") ";
  }
  return out + PtpIntervalsText(in);
}
