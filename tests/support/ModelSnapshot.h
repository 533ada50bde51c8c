/*
 * Turns a connection and everything under it into one text. Snapshot writes the connection's state
 * and queued count, then the service's settings, users, interfaces and unit groups. SnapshotGroup
 * adds each group's stats and units. Every list is walked by index, and each value is written in a
 * fixed order, so two models that are alike give the same text.
 */
#pragma once
// Everything the dispatcher may change, as one text: two snapshots differ
// exactly when a frame changed something.
#include <sstream>
#include <string>

#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTNTPServer.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/KRTPTPMaster.h"
#include "model/KRTPTPParams.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTStats.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "support/ConnectionTestAccess.h"

// Elapsed time, sample time and start seconds are joined by '/', then every counter from 0 to
// kKRTStatCount-1 follows, each after a comma.
inline void SnapshotStats(std::ostream& out, const KRTStats& stats) {
  out << " stats " << stats.GetElapsed() << '/' << stats.GetSampleTime() << '/' << stats.GetStartTime().seconds;
  for (int i = 0; i < kKRTStatCount; ++i) out << ',' << stats.GetCounter(KRTStatsCounter(i));
}

inline void SnapshotUnit(std::ostream& out, const KRTUnit& unit) {
  const KRTNTPServer& ntp = *unit.GetNTPServer();
  const KRTPTPMaster& master = *unit.GetPTPMaster();
  // Unit lines are indented by two spaces under their group's line; the one-byte flag, stratum and
  // priority are cast to int so they print as numbers.
  out << "  unit " << unit.GetMacAddress()->ToString(true) << ' ' << unit.GetIPAddress()->ToString(true)
      << " ntp " << int(unit.GetNtpDetailFlag()) << '/' << int(ntp.GetStratum()) << '/' << ntp.GetRootDelay()
      << '/' << ntp.GetAddress()->ToString(true) << " ptp " << unit.GetPortState() << '/'
      << unit.GetPortStateTime() << '/' << unit.GetPortStateValue() << '/' << master.GetClockIdentity() << '/'
      << int(master.GetPriority1()) << '/' << master.GetAddress()->ToString(true) << " lists "
      << unit.GetControlledMasterCount() << '/' << unit.GetUnicastSlaveCount() << '\n';
}

inline void SnapshotGroup(std::ostream& out, const KRTUnitGroup& group) {
  const KRTDateSimParams& date = *group.GetDateSimParams();
  out << "group " << group.GetId() << ' ' << group.GetName() << " kind " << group.GetKind() << " running "
      << group.IsRunning() << " date " << date.GetPendingLeapSecond() << '/' << date.GetLeapInstant() << '/'
      << date.GetSimulatedDateTime() << " utc " << group.GetPTPParams()->GetCurrentUtcOffset() << " counts";
  // One port-state count for each index below kKRTPortStateCount, then the overall, NTP and PTP
  // stats in that order.
  for (int i = 0; i < kKRTPortStateCount; ++i) out << ' ' << group.GetPortStateCount(i);
  for (const KRTStats* stats : {group.GetStats(), group.GetNTPStats(), group.GetPTPStats()})
    SnapshotStats(out, *stats);
  out << '\n';
  // The group's units follow its line, in index order.
  for (uint32_t i = 0; i < group.GetUnitCount(); ++i) SnapshotUnit(out, *group.GetUnit(i));
}

// A field's value as text: small numbers as numbers, not characters.
template <typename Value>
void SnapshotValue(std::ostream& out, const Value& value) {
  // Unary plus promotes one-byte types to int: a uint8_t of 2 prints "2", not character 2. Wider
  // types print unchanged.
  out << +value;
}
// Strings need their own overload, because unary plus does not apply to std::string.
inline void SnapshotValue(std::ostream& out, const std::string& value) { out << value; }

// Every entry of the service's field list, so that a new one is in the
// snapshot without an edit here, then the limit addresses.
inline void SnapshotSettings(std::ostream& out, const KRTDaemon& daemon) {
  out << "daemon";
// For each field of KRT_DAEMON_FIELDS, this writes " name=" and then the value of
// daemon.GetName(); a field added to that list appears here with no edit.
#define KRT_SNAPSHOT_FIELD(type, name, Name, init) \
  out << ' ' << #name << '=';                      \
  SnapshotValue(out, daemon.Get##Name());
  KRT_DAEMON_FIELDS(KRT_SNAPSHOT_FIELD)
#undef KRT_SNAPSHOT_FIELD
  out << " limits";
  // Nine limits in a fixed order: minimum, default and maximum for MAC, IPv4 and IPv6.
  for (const KRTNetAddr* limit :
       {daemon.GetMinMacAddress(), daemon.GetDefaultMacAddress(), daemon.GetMaxMacAddress(),
        daemon.GetMinIPv4Address(), daemon.GetDefaultIPv4Address(), daemon.GetMaxIPv4Address(),
        daemon.GetMinIPv6Address(), daemon.GetDefaultIPv6Address(), daemon.GetMaxIPv6Address()})
    out << ' ' << limit->ToString(true);
  out << '\n';
}

inline std::string Snapshot(const KRTRemoteConnection& connection) {
  std::ostringstream out;
  const KRTDaemon& daemon = *connection.GetDaemon();
  out << "state " << connection.GetState() << " queued " << ConnectionTestAccess::Waiting(connection) << '\n';
  SnapshotSettings(out, daemon);
  for (size_t i = 0; i < daemon.GetUserCount(); ++i) {
    const KRTRemoteUser& user = *daemon.GetUser(i);
    out << "user " << user.GetName() << ' ' << user.GetRole() << ' ' << int(user.GetPrivate()) << ' '
        << user.GetPassword() << ' ' << int(user.GetInUse()) << '\n';
  }
  // An interface line gives only its address count, not the addresses.
  for (size_t i = 0; i < daemon.GetInterfaceCount(); ++i) {
    const KRTNetIf& netIf = *daemon.GetInterface(i);
    out << "interface " << netIf.GetName() << ' ' << netIf.GetDescription() << ' ' << netIf.GetAddressCount()
        << '\n';
  }
  for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i) SnapshotGroup(out, *daemon.GetUnitGroup(i));
  return out.str();
}
