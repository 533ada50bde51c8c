#pragma once
// What the editor's pages hold when OK is pressed, read once from the
// controls so that the checks, the questions and the save never read a
// control again. Texts are kept as typed (UTF-8) and read by the conventions
// of FormReading.h where they are checked and saved; a choice is its
// selection, or kNoSelection with the text of the stored value it could not
// show (FormChoice.h), which OK refuses where the page shows the choice.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/FormChoice.h"
#include "editor/PtpForm.h"
#include "editor/PtpSecurityForm.h"
#include "editor/UlbForm.h"
#include "editor/UnitGroupDialogIds.h"

struct MainForm {
  FormChoice mode;  // 0 NTP, 1 PTP
  std::string name;
  std::string units;
  bool interfaceSelected = true;           // false: the choice shows no interface
  std::optional<uint32_t> interfaceIndex;  // none: the stored index stays
  std::string storedInterface;             // the group's index, named when the choice shows none
  FormChoice macCache;                     // 0 per unit, 1 per group
  std::string macCacheTimeout;
  FormChoice protocol;  // 0 IPv4, 1 IPv6, 2 IEEE 802.3
  std::string firstMac;
  std::string firstIPv4;
  std::string firstIPv6;
  std::string maskBits;
  std::string prefix;
  bool gateway = false;
  std::string gatewayIPv4;
  std::string gatewayIPv6;
  FormChoice dscpClass;  // 0 .. 5
  FormChoice dscpAF;
  FormChoice dscpCS;
  std::string customDscp;  // hexadecimal
  std::string ttl;
  std::string requestTimeout;
};

struct SpecialForm {
  bool vlan = false;
  FormChoice priority;  // item 0 is code 1, item 1 code 0
  FormChoice dropEligible;
  std::string vlanId;
  bool ignoreUntagged = false;
  bool failure = false;
  std::string tbfFrom, tbfTo, ttrFrom, ttrTo;
  bool date = false;
  // The picked day at 00:00 UTC, seconds since 1970; none while the picker
  // shows no day (a stored one beyond its calendar), whose UTC date
  // `storedDate` then names.
  std::optional<int64_t> simulatedDate = 0;
  std::string storedDate;
  std::string hours, minutes;
  FormChoice leapSecond;
};

struct NtpForm {
  FormChoice stratum;    // item i is stratum i + 1
  FormChoice precision;  // item i is precision -i
  std::string rootDelay;
  std::string rootDispersion;
  FormChoice refIdType;           // 0 clock, 1 IPv4, 2 MD5, 3 unsynchronized
  FormChoice refIdClock;          // 19 custom
  std::string refIdText;          // the custom clock's characters
  std::string refIdIPv4;
  std::string refIdHex;
  FormChoice sourcePort;  // 0 standard, 1 custom
  std::string customPort;
  bool authentication = false;
  std::string keys;
  bool clientSimulation = false;
  std::string serverIPv4;
  std::string serverIPv6;
  FormChoice polling;  // 0 custom, 1 fast sync, k >= 2 exponent k + 1
  std::string fastSyncInterval;
  std::string fastSyncDuration;
  std::string fastSyncPercentage;
  std::string fastSyncDefaultInterval;
  std::string customInterval;
  std::string keyId;
};

// The pages in the order the checks visit them; the PTP pages follow NTP.
struct UnitGroupForm {
  MainForm main;
  SpecialForm special;
  NtpForm ntp;
  PtpForm ptp;
  PtpSecurityForm security;
  UlbForm ulb;
};
