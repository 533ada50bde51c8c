#pragma once
// Control ids of the unit-group editor: a page's controls follow its panel
// id (22100, 22200, ...) in the order the page creates them.

// The pages' panels, in the order the editor builds its pages; each page's
// block of ids starts above its panel's and ends below the next.
enum PagePanelId : int {
  kMainPanelId = 22100,
  kSpecialPanelId = 22200,
  kNtpPanelId = 22300,
  kPtpPanelId = 22400,
  kPtpQualityPanelId = 22500,
  kPtpSmptePanelId = 22600,
  kPtpPowerPanelId = 22700,
  kPtpUlbPanelId = 22800,
  kPtpSecurityPanelId = 22900,
  kEndOfPanelIds = 23000,
};
constexpr int kPanelIdBlock = 100;

// Main page (panel 22100).
enum MainPageId : int {
  kIdSimulationMode = kMainPanelId + 1,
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
  kIdVlanTagging = kSpecialPanelId + 1,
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
  kIdNtpStratum = kNtpPanelId + 1,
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

// The controls of the PTP pages, each page's in its own block.

enum PtpPageId : int {
  kIdPtpTransmissionType = kPtpPanelId + 1,
  kIdPtpClockType,
  kIdPtpProfile,
  kIdPtpProfileVersion,
  kIdPtpDestinationMac,
  kIdPtpTimestamping,
  kIdPtpDomain,
  kIdPtpAnnounceReceiptTimeout,
  kIdPtpAnnounceInterval,
  kIdPtpSyncInterval,
  kIdPtpDelayRequestInterval,
  kIdPtpDelayMechanism,
  kIdPtpHybrid,
  kIdPtpCapacity,
  kIdPtpTransmissionDuration,
  kIdPtpLoadBalancing,
  kIdPtpGroupIds,
  kIdPtpRecommendationValidity,
  kIdPtpAvoidMasterHopping,
  kIdPtpPrimaryMasterMac,
  kIdPtpPrimaryMasterIPv4,
  kIdPtpPrimaryMasterIPv6,
  kIdPtpAlternateMaster,
  kIdPtpAlternateMasterMac,
  kIdPtpAlternateMasterIPv4,
  kIdPtpAlternateMasterIPv6,
  kIdPtpUtcOffset,
  kIdPtpVersion,
  kIdPtpSubdomain,
  kIdPtpCustomSubdomain,
  kIdPtpClockStratumV1,
  kIdPtpClockVarianceV1,
  kIdPtpClockIdentifierV1,
  kIdPtpSdoId,
  kIdPtpMessageTypeSpecific,
  kIdPtpSecurityMechanism,
  // The one control outside its page's block.
  kIdPtpMulticastScope = 10005,
};
static_assert(kIdPtpSecurityMechanism == 22436, "the PTP page ends at 22436");

enum PtpQualityPageId : int {
  kIdGmPriority1 = kPtpQualityPanelId + 1,
  kIdGmClockClass,
  kIdGmClockAccuracy,
  kIdGmClockVariance,
  kIdGmPriority2,
  kIdGmStepsRemoved,
  kIdGmClockIdText,
  kIdGmTimeSource,
  kIdGmCustomTimeSource,
  kIdGmTimeScale,
  kIdGmTimeTraceable,
  kIdGmFrequencyTraceable,
  kIdGmIgnoreBmca,
  // The "GM Clock ID:" choice and the PTPv1 stratum text share one id.
  kIdGmClockId,
  kIdGmClockStratumV1 = kIdGmClockId,
  kIdGmClockVarianceV1,
  kIdGmClockIdentifierV1,
  kIdGmIsPreferredV1,
  kIdParentClockId,
  kIdParentClockIdText,
};
static_assert(kIdGmClockId == 22514 && kIdParentClockIdText == 22519, "the PTP Quality page ends at 22519");

enum PtpSmptePageId : int {
  kIdFrameRate = kPtpSmptePanelId + 1,
  kIdCustomFrameRate,
  kIdLockingStatus,
  kIdDropFrame,
  kIdColorFrame,
  kIdLocalOffsetSign,
  kIdLocalOffset,
  kIdDailyJamTime,
  kIdDaylightSavingCurrent,
  kIdDaylightSavingNext,
  kIdDaylightSavingPrevious,
};
static_assert(kIdDaylightSavingPrevious == 22611, "the PTP SMPTE page ends at 22611");

enum PtpPowerPageId : int {
  kIdGrandmasterId = kPtpPowerPanelId + 2,
  kIdTimeInaccuracy,
  kIdAlternateOffsetSign,
  kIdAlternateOffset,
  kIdAlternateTimeScaleName,
  kIdAlternateTimeOffset = 22709,
};
static_assert(kIdAlternateTimeScaleName == 22706, "22707 and 22708 are not used");

enum PtpUlbPageId : int {
  kIdMaxRecommendations = kPtpUlbPanelId + 1,
  kIdMaxUtilization = 22802,
  kIdControllerEditor = 22803,  // the panel of the controlled-master editor
  kIdControllerCount = 22804,
  kIdControllerMac = 22805,
  kIdControllerIPv4 = 22806,
  kIdControllerIPv6 = 22807,
  kIdControllerGroupId = 22808,
  // The list box carries the id of the "Group ID:" text: the event table's
  // list-box entry names it, and only the list box sends selections.
  kIdControllerListEvent = 22808,
  kIdControllerEditOk = 22820,
  kIdControllerEditCancel = 22821,
};

// PTP Security page (panel 22900). Key n (1 to 4) has its ID field, Generate
// button, key field and Copy button at 22902 + 4 (n - 1) onwards.
enum PtpSecurityPageId : int {
  kIdSecurityParameterPointer = kPtpSecurityPanelId + 1,
  kIdKeyId1 = 22902,
  kIdGenerateKey1 = 22903,
  kIdKeyText1 = 22904,
  kIdCopyKey1 = 22905,
  kIdAnnounceKey = 22918,  // the eight message-type choices follow in page order
  kIdDiscardNonCompliant = 22926,
  kIdAllowCorrectionChange = 22927,
};
constexpr int KeyIdField(int key) { return kIdKeyId1 + 4 * (key - 1); }
constexpr int GenerateKeyButton(int key) { return kIdGenerateKey1 + 4 * (key - 1); }
constexpr int KeyTextField(int key) { return kIdKeyText1 + 4 * (key - 1); }
constexpr int CopyKeyButton(int key) { return kIdCopyKey1 + 4 * (key - 1); }
static_assert(CopyKeyButton(4) == 22917 && kIdAnnounceKey + 7 == 22925, "the Security page's ids");
