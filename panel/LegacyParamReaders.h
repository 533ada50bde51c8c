#pragma once
// The parameter objects of one element of a legacy group file, each read by
// its own reader from the whole attribute text with the item scan. Every
// reader returns a new object with one reference, the caller's, or null
// where its key item is missing. None consumes anything.
#include <cstdint>
#include <string_view>

class KRTDateSimParams;
class KRTFailSimParams;
class KRTNTPParams;
class KRTPTPParams;
class KRTPTPProfileParams;
class KRTPTPUnicastParams;
class KRTVLANSimParams;

// `addressKind` is a parse mode of KRTNetAddr (1 IPv4, 2 IPv6, 3 MAC, 4 any).
// Null without a serverIPAddress item.
KRTNTPParams* ParseLegacyNTPParams(std::string_view text, int32_t addressKind);
// Null without a profile item. A networkProtocol item of 0 sets
// `addressKind` to 3: the group is a layer-2 group.
KRTPTPParams* ParseLegacyPTPParams(std::string_view text, int32_t& addressKind);
// Null without a masterIPAddresses item.
KRTPTPUnicastParams* ParseLegacyPTPUnicastParams(std::string_view text, int32_t addressKind);
KRTPTPProfileParams* ParseLegacyPTPProfileParams(std::string_view text);
KRTDateSimParams* ParseLegacyDateSimParams(std::string_view text);
KRTFailSimParams* ParseLegacyFailSimParams(std::string_view text);
KRTVLANSimParams* ParseLegacyVLANSimParams(std::string_view text);
