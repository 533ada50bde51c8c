/*
 * Keeps one statistics set: a start time, elapsed microseconds, a sample time and an array of
 * counters indexed by KRTStatsCounter, with getters and setters locking the object. Reset stamps a
 * fresh start, and SetTimes stamps a set before it goes out. CopyFrom and Accumulate read another
 * set through a one-moment Sample before changing this one. Reports come from static ReportLine
 * tables, one per section, which FormatSection walks to print each counter with an optional
 * per-second rate or a percentage of another counter.
 */
#include "model/KRTStats.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "model/TextFormat.h"

namespace {

// ---- report ----

enum class Extra { kNone, kRate, kPercent };

// One line of a report section; a null label is a blank line.
struct ReportLine {
  const char* label;
  KRTStatsCounter counter;
  // Chooses the parenthesised suffix: none, a per-second rate, or a percentage of base.
  Extra extra;
  KRTStatsCounter base;  // of a percentage
};

// A plain count; base repeats the counter and is never read, since only kPercent lines use it.
constexpr ReportLine Count(const char* label, KRTStatsCounter c) { return {label, c, Extra::kNone, c}; }
constexpr ReportLine Rate(const char* label, KRTStatsCounter c) { return {label, c, Extra::kRate, c}; }
constexpr ReportLine Percent(const char* label, KRTStatsCounter c, KRTStatsCounter base) {
  return {label, c, Extra::kPercent, base};
}
// Its counter and base are kKRTStatCount, one past the last index, but FormatSection never reads
// them because the label is null.
constexpr ReportLine kBlank{nullptr, kKRTStatCount, Extra::kNone, kKRTStatCount};

// Plain counts only: address resolution lines get neither rates nor percentages.
const ReportLine kMacResolutionLines[] = {
    Count("Requests sent:", kKRTStatRequestsSent),
    Count("Responses received:", kKRTStatResponsesReceived),
    Count("Requests timed out:", kKRTStatRequestsTimedOut),
    Count("Responses unrelatable:", kKRTStatResponsesUnrelatable),
    Count("Requests received:", kKRTStatRequestsReceived),
    Count("Responses sent:", kKRTStatResponsesSent),
    kBlank,
};

// Responses received and timeouts are shown against requests sent; responses sent are shown
// against requests received.
const ReportLine kNTPLines[] = {
    Rate("Requests sent:", kKRTStatRequestsSent),
    Percent("Responses received:", kKRTStatResponsesReceived, kKRTStatRequestsSent),
    Percent("Requests timed out:", kKRTStatRequestsTimedOut, kKRTStatRequestsSent),
    Count("Responses unrelatable:", kKRTStatResponsesUnrelatable),
    Rate("Requests received:", kKRTStatRequestsReceived),
    Percent("Responses sent:", kKRTStatResponsesSent, kKRTStatRequestsReceived),
    kBlank,
};

// The only table whose rates are divided by a unit count, which FormatPTP passes in.
const ReportLine kPTPLines[] = {
    Rate("Announces sent:", kKRTStatAnnouncesSent),
    Rate("Syncs sent:", kKRTStatSyncsSent),
    Rate("Follow Ups sent:", kKRTStatFollowUpsSent),
    Rate("(P)Delay Requests sent:", kKRTStatRequestsSent),
    Percent("(P)Delay Responses received:", kKRTStatResponsesReceived, kKRTStatRequestsSent),
    Percent("(P)Delay Requests timed out:", kKRTStatRequestsTimedOut, kKRTStatRequestsSent),
    Count("(P)Delay Responses unrelatable:", kKRTStatResponsesUnrelatable),
    kBlank,
    Rate("Announces received:", kKRTStatAnnouncesReceived),
    Rate("Rogue Announces received:", kKRTStatRogueAnnouncesReceived),
    Rate("Syncs received:", kKRTStatSyncsReceived),
    Rate("Rogue Syncs received:", kKRTStatRogueSyncsReceived),
    Rate("Follow Ups received:", kKRTStatFollowUpsReceived),
    Rate("Rogue Follow Ups received:", kKRTStatRogueFollowUpsReceived),
    Rate("(P)Delay Requests received:", kKRTStatRequestsReceived),
    Percent("(P)Delay Responses sent:", kKRTStatResponsesSent, kKRTStatRequestsReceived),
    kBlank,
    Rate("Managements sent:", kKRTStatManagementsSent),
    Rate("Managements received:", kKRTStatManagementsReceived),
    kBlank,
    Count("Successful Authentications:", kKRTStatSuccessfulAuthentications),
    Count("Unknown Key Usage:", kKRTStatUnknownKeyUsage),
    Count("Wrong Key Usage:", kKRTStatWrongKeyUsage),
    Count("Failed Integrity Checks:", kKRTStatFailedIntegrityChecks),
    kBlank,
};

// Unicast negotiation counters, all plain counts.
const ReportLine kPTPUnicastLines[] = {
    Count("Transmission Requests sent:", kKRTStatTransmissionRequestsSent),
    Count("Transmission Grants received:", kKRTStatTransmissionGrantsReceived),
    Count("Transmission Denials received:", kKRTStatTransmissionDenialsReceived),
    Count("Transmission Requests timed out:", kKRTStatTransmissionRequestsTimedOut),
    Count("Transmission Grants unrelatable:", kKRTStatTransmissionGrantsUnrelatable),
    Count("Transmission Cancels sent:", kKRTStatTransmissionCancelsSent),
    kBlank,
    Count("Transmission Requests received:", kKRTStatTransmissionRequestsReceived),
    Count("Transmission Grants sent:", kKRTStatTransmissionGrantsSent),
    Count("Transmission Denials sent:", kKRTStatTransmissionDenialsSent),
    Count("Transmission Cancels received:", kKRTStatTransmissionCancelsReceived),
    kBlank,
};

const ReportLine kMiscellaneousLines[] = {
    Count("Simulated Failures:", kKRTStatSimulatedFailures),
    Count("Simulated Recoveries:", kKRTStatSimulatedRecoveries),
    kBlank,
};

// A rate per second, and per unit where the unit count is not 1; 0 when a
// divisor is 0.
double RatePerSecond(uint64_t count, uint64_t units, double seconds) {
  // Example: 8000 syncs over 4 units in 10 seconds gives 8000 / 4 / 10 = 200 per second.
  if (seconds <= 0 || units == 0) return 0;
  return double(count) / double(units) / seconds;
}

// Example: 90 responses to 120 requests gives 75; a base of 0 gives 0 rather than a division by
// zero.
double PercentOf(uint64_t count, uint64_t base) { return base == 0 ? 0 : double(count) / double(base) * 100; }

// Builds one section: the title, then per line the label padded to 40
// characters, the count and its rate or percentage. The object's lock is
// held throughout, so that a section shows one moment even while the
// connection thread copies new values in.
template <size_t N>
std::string FormatSection(const KRTStats& stats, const char* title, const ReportLine (&lines)[N], uint64_t rateUnits) {
  // GetElapsed and GetCounter below lock the same object again while this hold is in place.
  KRTLock hold(&stats);
  // Elapsed is in microseconds; dividing by kMicrosPerSecond gives the seconds the rates use.
  const double seconds = double(stats.GetElapsed()) / kMicrosPerSecond;
  std::string out = std::string(title) + "\n";
  for (const ReportLine& line : lines) {
    if (line.label) {
      uint64_t count = stats.GetCounter(line.counter);
      char text[96];
      // The label is left-justified in 40 columns, and the 96 bytes leave room for that plus a
      // 20-digit count.
      std::snprintf(text, sizeof text, "%-40s%" PRIu64, line.label, count);
      out += text;
      if (line.extra == Extra::kRate) {
        out += " (";
        out += FormatFixed2(RatePerSecond(count, rateUnits, seconds));
        out += "/sec)";
      } else if (line.extra == Extra::kPercent) {
        out += " (";
        // The base counter is read under the same hold, so count and base come from one moment.
        out += FormatFixed2(PercentOf(count, stats.GetCounter(line.base)));
        out += "%)";
      }
    }
    // A blank line still gets its newline, so each table's trailing kBlank ends the section with
    // an empty line.
    out += "\n";
  }
  return out;
}

}  // namespace

// Reset supplies the start time, the one member without an in-class default.
KRTStats::KRTStats() : KRTDefClass(kKRTClassStats) { Reset(); }

void KRTStats::Reset() {
  KRTLock hold(this);
  // Every counter and both times go back together under one hold, so no reader sees half a reset.
  GetCurrentTimeOfDay(&startTime);
  elapsed = 0;
  sampleTime = 0;
  for (uint64_t& counter : counters) counter = 0;
}

void KRTStats::SetTimes(bool updateElapsed, int64_t seconds, int32_t microseconds) {
  KRTLock hold(this);
  KRTTimeOfDay now;
  GetCurrentTimeOfDay(&now);
  if (updateElapsed) {
    // A clock that stepped back behind the start gives 0, not a wrapped value.
    // 128 bits: a start time received may be anything.
    KRTWideMicros since = ToWideMicroseconds(now) - ToWideMicroseconds(startTime);
    // Example: a start at 100 s with now at 99 s gives since = -1000000, so elapsed is 0.
    elapsed = since <= 0 ? 0 : since >= KRTWideMicros(UINT64_MAX) ? UINT64_MAX : uint64_t(since);
  }
  // Unlike elapsed, this is not clamped: a time before 1970 wraps to a large value.
  sampleTime = uint64_t(ToWideMicroseconds(KRTTimeOfDay{seconds, microseconds}));  // modulo 2^64
}

KRTStats::Sample KRTStats::TakeSample() const {
  KRTLock hold(this);
  // A value copy, so callers can use it after the lock is dropped.
  Sample sample;
  sample.startTime = startTime;
  sample.elapsed = elapsed;
  sample.sampleTime = sampleTime;
  std::copy(std::begin(counters), std::end(counters), sample.counters);
  return sample;
}

// The other set is taken at one moment under its own lock, then written
// under ours: never both locks at once, so crossed calls cannot deadlock.
void KRTStats::CopyFrom(const KRTStats& other) {
  const Sample from = other.TakeSample();
  KRTLock hold(this);
  startTime = from.startTime;
  elapsed = from.elapsed;
  sampleTime = from.sampleTime;
  std::copy(std::begin(from.counters), std::end(from.counters), counters);
}

void KRTStats::Accumulate(const KRTStats& other) {
  const Sample from = other.TakeSample();
  KRTLock hold(this);
  // Compared as 128-bit microseconds, so a received start with any seconds value orders without
  // overflow.
  if (ToWideMicroseconds(from.startTime) < ToWideMicroseconds(startTime)) startTime = from.startTime;
  // Example: elapsed times of 5 s and 8 s give 8 s, not 13.
  if (from.elapsed > elapsed) elapsed = from.elapsed;
  for (int i = 0; i < kKRTStatCount; ++i) counters[i] += from.counters[i];
}

std::string KRTStats::FormatMacResolution() const {
  // With a unit count of 1, rates here are per second for the whole set.
  return FormatSection(*this, "MAC Resolution (ARP/NDP) Stats:", kMacResolutionLines, 1);
}

std::string KRTStats::FormatNTP() const { return FormatSection(*this, "NTP Stats:", kNTPLines, 1); }

std::string KRTStats::FormatPTP(uint64_t unitCount) const {
  // A unitCount of 0 makes every PTP rate 0 through RatePerSecond; percentages are unaffected.
  return FormatSection(*this, "PTP Stats:", kPTPLines, unitCount);
}

std::string KRTStats::FormatPTPUnicast() const {
  return FormatSection(*this, "PTP Unicast Stats:", kPTPUnicastLines, 1);
}

std::string KRTStats::FormatMiscellaneous() const {
  return FormatSection(*this, "Miscellaneous:", kMiscellaneousLines, 1);
}

KRTTimeOfDay KRTStats::GetStartTime() const {
  KRTLock hold(this);
  // Returned by value under the lock, so the caller gets a whole time, not one torn by a
  // concurrent SetStartTime.
  return startTime;
}

void KRTStats::SetStartTime(const KRTTimeOfDay& value) {
  KRTLock hold(this);
  startTime = value;
}

uint64_t KRTStats::GetElapsed() const {
  KRTLock hold(this);
  return elapsed;
}

void KRTStats::SetElapsed(uint64_t value) {
  KRTLock hold(this);
  elapsed = value;
}

uint64_t KRTStats::GetSampleTime() const {
  KRTLock hold(this);
  return sampleTime;
}

void KRTStats::SetSampleTime(uint64_t value) {
  KRTLock hold(this);
  sampleTime = value;
}

uint64_t KRTStats::GetCounter(KRTStatsCounter counter) const {
  // Checked before locking, so an out-of-range index, whether negative from a cast or past the
  // last counter, takes no lock.
  if (counter < 0 || counter >= kKRTStatCount) return 0;
  KRTLock hold(this);
  return counters[counter];
}

void KRTStats::SetCounter(KRTStatsCounter counter, uint64_t value) {
  // An out-of-range index is dropped before locking.
  if (counter < 0 || counter >= kKRTStatCount) return;
  KRTLock hold(this);
  counters[counter] = value;
}
