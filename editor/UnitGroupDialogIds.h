#pragma once
// Control ids of the unit-group editor: a page's controls follow its panel
// id (22100, 22200, ...) in the order the page creates them.

// Main page (panel 22100).
enum MainPageId : int {
  kIdSimulationMode = 22101,
  kIdGroupName,
  kIdSimulatedUnits,
  kIdNetworkInterface,
  kIdMacCache,
  kIdMacCacheTimeout,
  kIdNetworkProtocol,
  kIdFirstMac,
  kIdLastMac,
  kIdFirstIPv4,
  kIdFirstIPv6,
  kIdLastIPv4,
  kIdLastIPv6,
  kIdSubnetMask,
  kIdNetworkPrefix,
  kIdNetworkIPv4,
  kIdNetworkIPv6,
  kIdBroadcast,
  kIdGateway,
  kIdGatewayIPv4,
  kIdGatewayIPv6,
  kIdDscp,
  kIdDscpAf,
  kIdDscpCs,
  kIdDscpCustom,
  kIdTtl,
  kIdRequestTimeout,
};
static_assert(kIdRequestTimeout == 22127, "the Main page ends at 22127");

// Special page (panel 22200).
enum SpecialPageId : int {
  kIdVlanTagging = 22201,
  kIdVlanPriority,
  kIdVlanDropEligible,
  kIdVlanId,
  kIdVlanIgnoreUntagged,
  kIdFailureSimulation,
  kIdTbfFrom,
  kIdTbfTo,
  kIdTtrFrom,
  kIdTtrTo,
  kIdDateSimulation,
  kIdSimulatedDate,
  kIdSimulatedHours,
  kIdSimulatedMinutes,
  kIdLeapSecond,
};
static_assert(kIdLeapSecond == 22215, "the Special page ends at 22215");

// NTP page (panel 22300). The authentication box and the keys, built after
// the source port, carry the last ids.
enum NtpPageId : int {
  kIdNtpStratum = 22301,
  kIdNtpPrecision,
  kIdNtpRootDelay,
  kIdNtpRootDispersion,
  kIdNtpReferenceIdType,
  kIdNtpReferenceClock,
  kIdNtpReferenceText,
  kIdNtpReferenceIPv4,
  kIdNtpReferenceHash,
  kIdNtpSourcePort,
  kIdNtpCustomPort,
  kIdNtpClientSimulation,
  kIdNtpServerIPv4,
  kIdNtpServerIPv6,
  kIdNtpPollingInterval,
  kIdNtpFastSyncInterval,
  kIdNtpFastSyncDuration,
  kIdNtpFastSyncPercentage,
  kIdNtpFastSyncDefaultInterval,
  kIdNtpCustomInterval,
  kIdNtpAuthentication,
  kIdNtpKeys,
  kIdNtpKeyId,
};
static_assert(kIdNtpKeyId == 22323, "the NTP page ends at 22323");

// The controls of the other pages that the dialog's event table names.

enum PtpPageId : int {
  kIdPtpTransmissionType = 22401,
  kIdPtpClockType = 22402,
  kIdPtpProfile = 22403,
  kIdPtpProfileVersion = 22404,
  kIdPtpDelayMechanism = 22412,
  kIdPtpLoadBalancing = 22416,
  kIdPtpAlternateMaster = 22423,
  kIdPtpVersion = 22428,
  kIdPtpSubdomain = 22429,
  kIdPtpSecurityMechanism = 22436,
};

enum PtpQualityPageId : int {
  kIdGmTimeSource = 22508,
  kIdGmClockId = 22514,
  kIdParentClockId = 22518,
};

enum PtpSmptePageId : int { kIdFrameRate = 22601 };

enum PtpPowerPageId : int { kIdAlternateTimeOffset = 22709 };

enum PtpUlbPageId : int {
  // The event table's list-box entry carries 22808, the id of the "Group ID:"
  // text of the same page.
  kIdControllerListEvent = 22808,
  kIdControllerEditOk = 22820,
  kIdControllerEditCancel = 22821,
};
