#pragma once
// The address range display of the Main page: from the texts of the first
// address, the unit count and the mask or prefix, the texts of the last,
// network and broadcast addresses and the gateway proposal. Only the display
// comes from here; OK takes the group's values from the fields themselves.
//
// An incomplete first address (one that does not parse yet) or the zero
// address gives nothing: the displays keep their texts while the user types.
#include <cstdint>
#include <optional>
#include <string>

// The leading decimal number of a field's text: 0 for an empty text or one
// that does not begin with a digit. Long digit runs saturate.
uint64_t LeadingNumber(const std::string& text);

// The last MAC address of `units` addresses from `first` (modulo 2^48).
std::optional<std::string> LastMacText(const std::string& first, const std::string& units);

struct IPv4RangeTexts {
  std::string last;
  std::string network;
  std::string broadcast;
  std::string gatewayProposal;  // the broadcast address minus one
};
// `mask` is the subnet mask's bit count, taken modulo 256; 32 and more mask
// every bit.
std::optional<IPv4RangeTexts> IPv4Range(const std::string& first, const std::string& units, const std::string& mask);

struct IPv6RangeTexts {
  std::string last;  // stepped in the low 64 bits only
  std::string network;
  std::string gatewayProposal;  // the prefix's last address minus one
};
// `prefix` is the network prefix's bit count; every count from 128 on masks
// every bit (the field takes three digits).
std::optional<IPv6RangeTexts> IPv6Range(const std::string& first, const std::string& units, const std::string& prefix);
