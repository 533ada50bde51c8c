/*
 * Keeps the label texts as namespace-scope constexpr char arrays, grouped by page. As const
 * namespace-scope objects they have internal linkage, so each file that includes this header gets
 * its own copy. sizeof of each one counts the closing null: sizeof kDscpLabel is 6 for "DSCP:".
 * The trailing colon is part of every text, so any message that quotes a label carries the colon
 * as well.
 */
#pragma once
// The labels of the editor's fields that a refusal or a message names, each
// written here once: the page shows it and the check names the field by it,
// so that a renamed label renames the message too. Labels no message names
// stay with the page that shows them.
#include "common/FieldName.h"

// Main page.
constexpr char kSimulationModeLabel[] = "Simulation Mode:";
constexpr char kSimulatedUnitsLabel[] = "Simulated Units:";
constexpr char kNetworkInterfaceLabel[] = "Network Interface:";
constexpr char kMacCacheLabel[] = "MAC Cache:";
constexpr char kMacCacheTimeoutLabel[] = "MAC Cache Timeout:";
constexpr char kNetworkProtocolLabel[] = "Network Protocol:";
constexpr char kFirstMacLabel[] = "First MAC Address:";
constexpr char kFirstIpLabel[] = "First IP Address:";
constexpr char kLastIpLabel[] = "Last IP Address:";
constexpr char kSubnetMaskLabel[] = "Subnet Mask:";
constexpr char kNetworkPrefixLabel[] = "Network Prefix:";
constexpr char kNetworkIpLabel[] = "Network IP Address:";
constexpr char kBroadcastLabel[] = "Broadcast IP Address:";
constexpr char kGatewayLabel[] = "Gateway IP Address:";
constexpr char kDscpLabel[] = "DSCP:";
constexpr char kTtlLabel[] = "TTL / Hop Limit:";
constexpr char kRequestTimeoutLabel[] = "Request Timeout:";

// Special page.
constexpr char kPriorityLabel[] = "Priority (PCP):";
constexpr char kDropEligibleLabel[] = "Drop Eligible:";
// The text is only "ID:", so a message that quotes this label names the field by those three
// characters alone.
constexpr char kVlanIdLabel[] = "ID:";
constexpr char kTbfLabel[] = "Time Between Failures (TBF):";
constexpr char kTtrLabel[] = "Time To Recover (TTR):";
constexpr char kSimulatedDateLabel[] = "Simulated Date:";
constexpr char kSimulatedTimeLabel[] = "Simulated Time:";
constexpr char kLeapSecondLabel[] = "Leap Second:";

// NTP page.
constexpr char kStratumLabel[] = "Stratum:";
constexpr char kPrecisionLabel[] = "Precision:";
constexpr char kRootDelayLabel[] = "Root Delay:";
constexpr char kRootDispersionLabel[] = "Root Dispersion:";
constexpr char kReferenceIdLabel[] = "Reference ID:";
constexpr char kSourcePortLabel[] = "Source Port:";
constexpr char kServerLabel[] = "Server IP Address:";
constexpr char kPollingIntervalLabel[] = "Polling Interval:";
constexpr char kFastSyncIntervalLabel[] = "Fast Sync Interval:";
constexpr char kFastSyncDurationLabel[] = "Fast Sync Duration:";
constexpr char kFastSyncPercentageLabel[] = "Fast Sync Target Percentage:";
constexpr char kFastSyncDefaultIntervalLabel[] = "Fast Sync Default Interval:";
constexpr char kCustomIntervalLabel[] = "Custom Interval:";
// The hint "(0 = None)" is part of the label itself and appears wherever the label is quoted.
constexpr char kKeyIdLabel[] = "Symmetric Key ID (0 = None):";

// PTP page.
constexpr char kPtpVersionLabel[] = "Version:";
constexpr char kTransmissionTypeLabel[] = "Transmission Type:";
constexpr char kClockTypeLabel[] = "Clock Type:";
constexpr char kProfileLabel[] = "Profile:";
constexpr char kProfileVersionLabel[] = "Profile Version:";
constexpr char kMulticastScopeLabel[] = "IPv6 Multicast Scope:";
constexpr char kSdoIdLabel[] = "Stand. Dev. Org. ID (SdoId):";
constexpr char kDomainLabel[] = "Domain Number:";
constexpr char kAnnounceReceiptTimeoutLabel[] = "Announce Receipt Timeout:";
constexpr char kAnnounceIntervalLabel[] = "Announce Interval:";
constexpr char kSyncIntervalLabel[] = "Sync Interval:";
// The "(P)" prefix is literal text of the label.
constexpr char kDelayRequestIntervalLabel[] = "(P)Delay Request Interval:";
constexpr char kDelayMechanismLabel[] = "Delay Mechanism:";
// This label and kGmClockStratumV1Label differ only by the "GM " prefix. They are separate
// constants, so each can change without the other.
constexpr char kClockStratumV1Label[] = "Clock Stratum:";
constexpr char kClockVarianceV1Label[] = "Clock Variance:";
constexpr char kCapacityLabel[] = "Max. Requests (Capacity):";
constexpr char kTransmissionDurationLabel[] = "Transmission Duration:";
// "Group IDs:" differs from kControlledMasterGroupIdLabel, "Group ID:", only by its final "s".
constexpr char kGroupIdsLabel[] = "Group IDs:";
constexpr char kRecommendationValidityLabel[] = "Recommendation Validity:";
constexpr char kMessageTypeSpecificLabel[] = "Message Type Specific:";
constexpr char kUtcOffsetLabel[] = "UTC Offset:";

// PTP Quality page.
constexpr char kGmClockStratumV1Label[] = "GM Clock Stratum:";
constexpr char kGmClockVarianceLabel[] = "GM Clock Variance:";  // PTPv1 and later alike
constexpr char kGmPriority1Label[] = "GM Priority 1:";
constexpr char kGmClockClassLabel[] = "GM Clock Class:";
constexpr char kGmClockAccuracyLabel[] = "GM Clock Accuracy:";
constexpr char kGmPriority2Label[] = "GM Priority 2:";
constexpr char kStepsRemovedLabel[] = "Steps Removed:";
constexpr char kGmClockIdLabel[] = "GM Clock ID:";
constexpr char kGmTimeSourceLabel[] = "GM Time Source:";
constexpr char kCustomTimeSourceLabel[] = "Custom GM Time Source:";
constexpr char kTimeScaleLabel[] = "Time Scale:";

// PTP SMPTE page.
constexpr char kFrameRateLabel[] = "System Frame Rate:";
constexpr char kLockingStatusLabel[] = "Master Locking Status:";
constexpr char kLocalOffsetLabel[] = "Current Local Offset:";
constexpr char kDailyJamTimeLabel[] = "Daily Jam Time:";

// PTP C37.238 page.
constexpr char kGrandmasterIdLabel[] = "Grandmaster ID:";
constexpr char kTimeInaccuracyLabel[] = "Network Time Inaccuracy:";
constexpr char kAlternateOffsetLabel[] = "Alternate Time Offset:";

// PTP ULB page.
constexpr char kMaxRecommendationsLabel[] = "Max. Recommendations:";
constexpr char kMaxUtilizationLabel[] = "Max. Utilization:";
// ControllerListEditor::EditOk quotes this label when it refuses an address that fails to parse,
// is zero or wraps past the top, and quotes the next label for a group ID that is not a number up
// to 255.
constexpr char kControlledMasterAddressLabel[] = "First Controlled Master Address:";
constexpr char kControlledMasterGroupIdLabel[] = "Group ID:";

// PTP Security page; the message-type choices' labels stand with their
// table entries (PtpSecurityValues.h).
constexpr char kSecurityParameterPointerLabel[] = "Security Parameter Pointer (SSP):";
// Both arrays hold four pointers to string literals and are parallel: index 0 to 3 stands for keys
// #1 to #4, and the same index names the same key in each.
constexpr const char* kSecurityKeyIdLabels[] = {"Key #1 ID:", "Key #2 ID:", "Key #3 ID:", "Key #4 ID:"};
constexpr const char* kSecurityKeyLabels[] = {"Key #1:", "Key #2:", "Key #3:", "Key #4:"};
