/*
 * Decides which PTP page settings count as masters and reads a master address from its text for
 * the network protocol chosen on the Main page.
 */
#include "editor/PtpForm.h"

bool IsPtpMaster(const PtpPageForm& page) {
  if (page.transmission == kPtpUnicast) return page.clockType == kPtpMaster;
  // Multicast item 2 is "Auto", which counts as a master here. Any other transmission value is
  // never a master.
  if (page.transmission == kPtpMulticast) return page.clockType == kPtpMaster || page.clockType == kPtpControllerOrAuto;
  return false;
}

const std::string& MasterAddressText(const AddressTexts& texts, int protocol) {
  switch (protocol) {
    case 0: return texts.ipv4;
    case 1: return texts.ipv6;
    default: return texts.mac;
  }
}

KRTRef<KRTNetAddr> ReadMasterAddress(const AddressTexts& texts, int protocol) {
  // The modes are indexed by the protocol item, so their order must match MasterAddressText: IPv4,
  // IPv6, then MAC.
  static constexpr int32_t kModes[] = {kKRTParseIPv4, kKRTParseIPv6, kKRTParseMAC};
  // The address starts as zero, so a protocol outside 0..2 skips the parse and returns the zero
  // address.
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t{0}));
  if (protocol >= 0 && protocol <= 2) address->Parse(MasterAddressText(texts, protocol).c_str(), kModes[protocol]);
  return address;
}
