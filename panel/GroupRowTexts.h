#pragma once
// The texts of a group row of the unit-group grid, built from plain values
// that the page reads from the model. Texts carry the model's bytes (names,
// aliases, subdomain); the page converts them for display.
#include <cstdint>
#include <string>

// "PTPv2", "PTPv2.1" (the high nibble of the version byte), "NTP", "Unknown".
std::string GroupModeText(int32_t kind, uint8_t ptpVersion);
// "IPv4", "IPv6", "IEEE 802.3", "Unknown".
std::string NetworkProtocolText(int32_t protocol);
// "Per Group (60 sec)".
std::string MacCacheText(bool perGroup, uint32_t timeoutSeconds);
// "02:00:00:00:00:01, 172.26.1.1/16".
std::string FirstAddressText(const std::string& mac, const std::string& ip, uint8_t prefixLength);
// "-" for a zero gateway, else its address text.
std::string GatewayText(bool zero, const std::string& address);
std::string DSCPText(uint8_t dscp);
std::string TimeoutText(uint16_t milliseconds);
// "BE" .. "NC" for 0 to 7, else "-".
const char* VlanPriorityText(int32_t priority);
std::string VlanText(bool active, uint16_t vlanId, int32_t priority, bool ignoreUntagged);
std::string FailureText(bool active, int32_t tbfFrom, int32_t tbfTo, int32_t ttrFrom, int32_t ttrTo);
// "alias (name)", or the name alone when the alias is empty.
std::string InterfaceText(const std::string& name, const std::string& alias);
// "-" unless the group runs or simulates a date; else the sample time in UTC
// and the pending leap second: "2026-06-30, 23:59:50, LI: +1".
std::string DateText(bool running, bool dateSimulation, uint64_t sampleMicros, int32_t pendingLeapSecond);
// "hh:mm:ss", the hours not wrapped.
std::string RuntimeText(uint64_t elapsedMicros);

struct NtpSummaryInput {
  uint8_t stratum = 0;
  bool serverSet = false;  // the server address is not zero: client simulation on
  std::string server;
  int32_t pollMode = 0;
  uint16_t customIntervalMs = 0;
  uint16_t fastSyncIntervalMs = 0;
  uint16_t fastSyncDurationSecs = 0;
  uint16_t fastSyncDefaultIntervalSecs = 0;
  uint8_t pollExponent = 0;
  int32_t refIdType = 0;
  uint32_t referenceId = 0;
  int32_t sourcePortType = 0;
  uint16_t customSourcePort = 0;
};
// "Str. 12 - Ref. 172.26.0.1 - Intv. 16s - Port 123 ".
std::string NtpSummaryText(const NtpSummaryInput& in);

struct PtpSummaryInput {
  uint8_t version = 2;
  int32_t transmissionType = 1;  // 0 unicast, 1 multicast
  uint8_t clockMode = 0;         // 0 master, 1 slave, 2 auto or controller
  int32_t delayMechanism = 1;
  std::string subdomainName;
  uint16_t sdoId = 0;
  uint8_t domainNumber = 0;
  bool loadBalancing = false;
  std::string primaryMaster;
  std::string alternateMaster;  // empty when the address is zero
  int8_t announceInterval = 0;
  int8_t syncInterval = 0;
  int8_t delayReqInterval = 0;
};
// "Multicast Master - E2E - Domain 0 - Ann 2s, Sync 1s, Req 1s ".
std::string PtpSummaryText(const PtpSummaryInput& in);
