#include "editor/UnitGroupFieldTable.h"

#include "editor/UnitGroupDialogIds.h"

namespace {

using F = InputFilter;
using A = FieldKeyAction;

constexpr std::array<FilteredField, kFilteredFieldCount> kRows = {{
    // Main
    {kIdSimulatedUnits, F::Digits, 7, A::SimulatedUnits},  // "Simulated Units:"
    {kIdMacCacheTimeout, F::Digits, 4, A::Filter},         // "MAC Cache Timeout:"
    {kIdFirstMac, F::Mac, 17, A::MacRange},                // "First MAC Address:"
    {kIdFirstIPv4, F::IPv4, 15, A::IPv4Range},             // "First IP Address:", IPv4
    {kIdFirstIPv6, F::IPv6, 37, A::IPv6Range},             // "First IP Address:", IPv6
    {kIdSubnetMask, F::Digits, 2, A::SubnetMask},          // "Subnet Mask:"
    {kIdNetworkPrefix, F::Digits, 3, A::NetworkPrefix},    // "Network Prefix:"
    {kIdGatewayIPv4, F::IPv4, 15, A::Filter},              // "Gateway IP Address:", IPv4
    {kIdGatewayIPv6, F::IPv6, 37, A::Filter},              // "Gateway IP Address:", IPv6
    {kIdDscpCustom, F::HexDigits, 2, A::Filter},           // "DSCP:", custom value
    {kIdTtl, F::UInt8, 3, A::Filter},                      // "TTL / Hop Limit:"
    {kIdRequestTimeout, F::Digits, 4, A::Filter},          // "Request Timeout:"
    // Special
    {kIdVlanId, F::Digits, 4, A::Filter},            // "ID:" (VLAN)
    {kIdTbfFrom, F::Digits, 6, A::Filter},           // "Time Between Failures (TBF):", from
    {kIdTbfTo, F::Digits, 6, A::Filter},             // "Time Between Failures (TBF):", to
    {kIdTtrFrom, F::Digits, 4, A::Filter},           // "Time To Recover (TTR):", from
    {kIdTtrTo, F::Digits, 4, A::Filter},             // "Time To Recover (TTR):", to
    {kIdSimulatedHours, F::Digits, 2, A::Filter},    // "Simulated Time:", hours
    {kIdSimulatedMinutes, F::Digits, 2, A::Filter},  // "Simulated Time:", minutes
    // NTP
    {kIdNtpRootDelay, F::Digits, 6, A::Filter},                // "Root Delay:"
    {kIdNtpRootDispersion, F::Digits, 7, A::Filter},           // "Root Dispersion:"
    {kIdNtpReferenceIPv4, F::IPv4, 15, A::Filter},             // "Reference ID:", IPv4
    {kIdNtpReferenceHash, F::HexDigits, 4, A::Filter},         // "Reference ID:", MD5
    {kIdNtpCustomPort, F::Digits, 5, A::Filter},               // "Source Port:", custom port
    {kIdNtpServerIPv4, F::IPv4, 0, A::Filter},                 // "Server IP Address:", IPv4
    {kIdNtpServerIPv6, F::IPv6, 0, A::Filter},                 // "Server IP Address:", IPv6
    {kIdNtpFastSyncInterval, F::Digits, 4, A::Filter},         // "Fast Sync Interval:"
    {kIdNtpFastSyncDuration, F::Digits, 4, A::Filter},         // "Fast Sync Duration:"
    {kIdNtpFastSyncPercentage, F::Percent, 3, A::Filter},      // "Fast Sync Target Percentage:"
    {kIdNtpFastSyncDefaultInterval, F::Digits, 4, A::Filter},  // "Fast Sync Default Interval:"
    {kIdNtpCustomInterval, F::Digits, 6, A::Filter},           // "Custom Interval:"
    {kIdNtpKeyId, F::Digits, 5, A::Filter},                    // "Symmetric Key ID (0 = None):"
    // PTP
    {kIdPtpSdoId, F::HexDigits, 3, A::Filter},                // "Stand. Dev. Org. ID (SdoId):"
    {kIdPtpDomain, F::UInt8, 3, A::Filter},                   // "Domain Number:"
    {kIdPtpAnnounceReceiptTimeout, F::UInt8, 3, A::Filter},   // "Announce Receipt Timeout:"
    {kIdPtpClockStratumV1, F::UInt8, 3, A::Filter},           // "Clock Stratum:"
    {kIdPtpClockVarianceV1, F::Int16, 5, A::Filter},          // "Clock Variance:"
    {kIdPtpCapacity, F::Digits, 6, A::Filter},                // "Max. Requests (Capacity):"
    {kIdPtpTransmissionDuration, F::Digits, 6, A::Filter},    // "Transmission Duration:"
    {kIdPtpGroupIds, F::NumberList, 0, A::Filter},            // "Group IDs:"
    {kIdPtpRecommendationValidity, F::UInt8, 3, A::Filter},   // "Recommendation Validity:"
    {kIdPtpPrimaryMasterMac, F::Mac, 17, A::Filter},          // "Primary Master Address:", MAC
    {kIdPtpPrimaryMasterIPv4, F::IPv4, 15, A::Filter},        // "Primary Master Address:", IPv4
    {kIdPtpPrimaryMasterIPv6, F::IPv6, 37, A::Filter},        // "Primary Master Address:", IPv6
    {kIdPtpAlternateMasterMac, F::Mac, 17, A::Filter},        // "Alternate Master Address:", MAC
    {kIdPtpAlternateMasterIPv4, F::IPv4, 15, A::Filter},      // "Alternate Master Address:", IPv4
    {kIdPtpAlternateMasterIPv6, F::IPv6, 37, A::Filter},      // "Alternate Master Address:", IPv6
    {kIdPtpMessageTypeSpecific, F::HexDigits, 8, A::Filter},  // "Message Type Specific:"
    {kIdPtpUtcOffset, F::UInt16, 5, A::Filter},               // "UTC Offset:"
    // PTP Quality
    {kIdGmPriority1, F::UInt8, 3, A::Filter},             // "GM Priority 1:"
    {kIdGmClockClass, F::UInt8, 3, A::Filter},            // "GM Clock Class:"
    {kIdGmClockVariance, F::UInt16, 5, A::Filter},        // "GM Clock Variance:"
    {kIdGmPriority2, F::UInt8, 3, A::Filter},             // "GM Priority 2:"
    {kIdGmClockIdText, F::Mac, 23, A::Filter},            // "GM Clock ID:"
    {kIdParentClockIdText, F::Mac, 23, A::Filter},        // "Parent Clock ID:"
    {kIdGmCustomTimeSource, F::HexDigits, 2, A::Filter},  // "Custom GM Time Source:"
    {kIdGmStepsRemoved, F::UInt16, 5, A::Filter},         // "Steps Removed:"
    // PTP SMPTE
    {kIdCustomFrameRate, F::UInt16, 5, A::Filter},  // "System Frame Rate:", custom rate
    {kIdLocalOffset, F::Digits, 6, A::Filter},      // "Current Local Offset:"
    {kIdDailyJamTime, F::UInt8, 3, A::Filter},      // "Daily Jam Time:"
    // PTP C37.238
    {kIdGrandmasterId, F::HexDigits, 4, A::Filter},  // "Grandmaster ID:"
    {kIdTimeInaccuracy, F::Digits, 9, A::Filter},    // "Network Time Inaccuracy:"
    {kIdAlternateOffset, F::Digits, 6, A::Filter},   // "Alternate Time Offset:"
    // PTP ULB
    {kIdMaxRecommendations, F::UInt8, 3, A::Filter},  // "Max. Recommendations:"
    {kIdMaxUtilization, F::Percent, 3, A::Filter},    // "Max. Utilization:"
    {kIdControllerMac, F::Mac, 17, A::Filter},        // "First Controlled Master Address:", MAC
    {kIdControllerIPv4, F::IPv4, 15, A::Filter},      // "First Controlled Master Address:", IPv4
    {kIdControllerIPv6, F::IPv6, 37, A::Filter},      // "First Controlled Master Address:", IPv6
    {kIdControllerGroupId, F::UInt8, 3, A::Filter},   // "Group ID:"
    // PTP Security
    {kIdSecurityParameterPointer, F::UInt8, 3, A::Filter},  // "Security Parameter Pointer (SSP):"
    {KeyIdField(1), F::Digits, 9, A::Filter},               // "Key #1 ID:"
    {KeyIdField(2), F::Digits, 9, A::Filter},               // "Key #2 ID:"
    {KeyIdField(3), F::Digits, 9, A::Filter},               // "Key #3 ID:"
    {KeyIdField(4), F::Digits, 9, A::Filter},               // "Key #4 ID:"
    {KeyTextField(1), F::HexDigits, 0, A::KeyLines},        // "Key #1:"
    {KeyTextField(2), F::HexDigits, 0, A::KeyLines},        // "Key #2:"
    {KeyTextField(3), F::HexDigits, 0, A::KeyLines},        // "Key #3:"
    {KeyTextField(4), F::HexDigits, 0, A::KeyLines},        // "Key #4:"
}};

// Each field once, within the editor's blocks of ids.
constexpr bool EachFieldOnceInTheEditorsIds() {
  for (size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].id <= kMainPanelId || kRows[i].id >= kEndOfPanelIds || kRows[i].id % kPanelIdBlock == 0) return false;
    for (size_t j = i + 1; j < kRows.size(); ++j)
      if (kRows[i].id == kRows[j].id) return false;
  }
  return true;
}
static_assert(EachFieldOnceInTheEditorsIds());

}  // namespace

const std::array<FilteredField, kFilteredFieldCount> kFilteredFields = kRows;

const FilteredField* FindFilteredField(int id) {
  for (const FilteredField& field : kFilteredFields)
    if (field.id == id) return &field;
  return nullptr;
}
