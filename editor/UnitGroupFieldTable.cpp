#include "editor/UnitGroupFieldTable.h"

namespace {

using F = InputFilter;
using A = FieldKeyAction;

}  // namespace

const std::array<FilteredField, kFilteredFieldCount> kFilteredFields = {{
    // Main
    {22103, F::Digits, 7, A::SimulatedUnits},  // "Simulated Units:"
    {22106, F::Digits, 4, A::Filter},          // "MAC Cache Timeout:"
    {22108, F::Mac, 17, A::MacRange},          // "First MAC Address:"
    {22110, F::IPv4, 15, A::IPv4Range},        // "First IP Address:", IPv4
    {22111, F::IPv6, 37, A::IPv6Range},        // "First IP Address:", IPv6
    {22114, F::Digits, 2, A::SubnetMask},      // "Subnet Mask:"
    {22115, F::Digits, 3, A::NetworkPrefix},   // "Network Prefix:"
    {22120, F::IPv4, 15, A::Filter},           // "Gateway IP Address:", IPv4
    {22121, F::IPv6, 37, A::Filter},           // "Gateway IP Address:", IPv6
    {22125, F::HexDigits, 2, A::Filter},       // "DSCP:", custom value
    {22126, F::UInt8, 3, A::Filter},           // "TTL / Hop Limit:"
    {22127, F::Digits, 4, A::Filter},          // "Request Timeout:"
    // Special
    {22204, F::Digits, 4, A::Filter},  // "ID:" (VLAN)
    {22207, F::Digits, 6, A::Filter},  // "Time Between Failures (TBF):", from
    {22208, F::Digits, 6, A::Filter},  // "Time Between Failures (TBF):", to
    {22209, F::Digits, 4, A::Filter},  // "Time To Recover (TTR):", from
    {22210, F::Digits, 4, A::Filter},  // "Time To Recover (TTR):", to
    {22213, F::Digits, 2, A::Filter},  // "Simulated Time:", hours
    {22214, F::Digits, 2, A::Filter},  // "Simulated Time:", minutes
    // NTP
    {22303, F::Digits, 6, A::Filter},     // "Root Delay:"
    {22304, F::Digits, 7, A::Filter},     // "Root Dispersion:"
    {22308, F::IPv4, 15, A::Filter},      // "Reference ID:", IPv4
    {22309, F::HexDigits, 4, A::Filter},  // "Reference ID:", MD5
    {22311, F::Digits, 5, A::Filter},     // "Source Port:", custom port
    {22313, F::IPv4, 0, A::Filter},       // "Server IP Address:", IPv4
    {22314, F::IPv6, 0, A::Filter},       // "Server IP Address:", IPv6
    {22316, F::Digits, 4, A::Filter},     // "Fast Sync Interval:"
    {22317, F::Digits, 4, A::Filter},     // "Fast Sync Duration:"
    {22318, F::Percent, 3, A::Filter},    // "Fast Sync Target Percentage:"
    {22319, F::Digits, 4, A::Filter},     // "Fast Sync Default Interval:"
    {22320, F::Digits, 6, A::Filter},     // "Custom Interval:"
    {22323, F::Digits, 5, A::Filter},     // "Symmetric Key ID (0 = None):"
    // PTP
    {22434, F::HexDigits, 3, A::Filter},   // "Stand. Dev. Org. ID (SdoId):"
    {22407, F::UInt8, 3, A::Filter},       // "Domain Number:"
    {22408, F::UInt8, 3, A::Filter},       // "Announce Receipt Timeout:"
    {22431, F::UInt8, 3, A::Filter},       // "Clock Stratum:"
    {22432, F::Int16, 5, A::Filter},       // "Clock Variance:"
    {22414, F::Digits, 6, A::Filter},      // "Max. Requests (Capacity):"
    {22415, F::Digits, 6, A::Filter},      // "Transmission Duration:"
    {22417, F::NumberList, 0, A::Filter},  // "Group IDs:"
    {22418, F::UInt8, 3, A::Filter},       // "Recommendation Validity:"
    {22420, F::Mac, 17, A::Filter},        // "Primary Master Address:", MAC
    {22421, F::IPv4, 15, A::Filter},       // "Primary Master Address:", IPv4
    {22422, F::IPv6, 37, A::Filter},       // "Primary Master Address:", IPv6
    {22424, F::Mac, 17, A::Filter},        // "Alternate Master Address:", MAC
    {22425, F::IPv4, 15, A::Filter},       // "Alternate Master Address:", IPv4
    {22426, F::IPv6, 37, A::Filter},       // "Alternate Master Address:", IPv6
    {22435, F::HexDigits, 8, A::Filter},   // "Message Type Specific:"
    {22427, F::UInt16, 5, A::Filter},      // "UTC Offset:"
    // PTP Quality
    {22501, F::UInt8, 3, A::Filter},      // "GM Priority 1:"
    {22502, F::UInt8, 3, A::Filter},      // "GM Clock Class:"
    {22504, F::UInt16, 5, A::Filter},     // "GM Clock Variance:"
    {22505, F::UInt8, 3, A::Filter},      // "GM Priority 2:"
    {22507, F::Mac, 23, A::Filter},       // "GM Clock ID:"
    {22519, F::Mac, 23, A::Filter},       // "Parent Clock ID:"
    {22509, F::HexDigits, 2, A::Filter},  // "Custom GM Time Source:"
    {22506, F::UInt16, 5, A::Filter},     // "Steps Removed:"
    // PTP SMPTE
    {22602, F::UInt16, 5, A::Filter},  // "System Frame Rate:", custom rate
    {22607, F::Digits, 6, A::Filter},  // "Current Local Offset:"
    {22608, F::UInt8, 3, A::Filter},   // "Daily Jam Time:"
    // PTP C37.238
    {22702, F::HexDigits, 4, A::Filter},  // "Grandmaster ID:"
    {22703, F::Digits, 9, A::Filter},     // "Network Time Inaccuracy:"
    {22705, F::Digits, 6, A::Filter},     // "Alternate Time Offset:"
    // PTP ULB
    {22801, F::UInt8, 3, A::Filter},    // "Max. Recommendations:"
    {22802, F::Percent, 3, A::Filter},  // "Max. Utilization:"
    {22805, F::Mac, 17, A::Filter},     // "First Controlled Master Address:", MAC
    {22806, F::IPv4, 15, A::Filter},    // "First Controlled Master Address:", IPv4
    {22807, F::IPv6, 37, A::Filter},    // "First Controlled Master Address:", IPv6
    {22808, F::UInt8, 3, A::Filter},    // "Group ID:"
    // PTP Security
    {22901, F::UInt8, 3, A::Filter},        // "Security Parameter Pointer (SSP):"
    {22902, F::Digits, 9, A::Filter},       // "Key #1 ID:"
    {22906, F::Digits, 9, A::Filter},       // "Key #2 ID:"
    {22910, F::Digits, 9, A::Filter},       // "Key #3 ID:"
    {22914, F::Digits, 9, A::Filter},       // "Key #4 ID:"
    {22904, F::HexDigits, 0, A::KeyLines},  // "Key #1:"
    {22908, F::HexDigits, 0, A::KeyLines},  // "Key #2:"
    {22912, F::HexDigits, 0, A::KeyLines},  // "Key #3:"
    {22916, F::HexDigits, 0, A::KeyLines},  // "Key #4:"
}};

const FilteredField* FindFilteredField(int id) {
  for (const FilteredField& field : kFilteredFields)
    if (field.id == id) return &field;
  return nullptr;
}
