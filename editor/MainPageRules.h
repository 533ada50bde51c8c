#pragma once
// The decisions of the editor's Main page, free of the toolkit: which rows a
// network protocol shows, which protocols a simulation mode offers, how the
// stored DSCP settings map onto the three DSCP choices, and how interfaces
// are listed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/StoredChoice.h"

// The simulation mode's items: "NTP", "PTP".
enum class SimulationMode { NTP = 0, PTP = 1 };
constexpr int kSimulationModeItems = 2;

// The network protocol choice holds "IPv4" and "IPv6", and "IEEE 802.3" in
// PTP mode (item 1); no mode selected offers the two IP protocols.
int ProtocolItemCount(int modeItem);
// The protocol item a change of the simulation mode selects for the group's
// stored protocol (1 IPv4, 2 IPv6, 3 IEEE 802.3): protocol - 1, or item 0
// ("IPv4") when the choice is too short for it; -1 for a stored value below 1.
int ProtocolItem(int32_t storedProtocol, int itemCount);
// The protocol item the loader shows: protocol - 1, or none (-1) when the
// choice has no such item, which OK then refuses: never another protocol.
int StoredProtocolItem(int32_t storedProtocol, int itemCount);
// The model's protocol of a protocol item (0 IPv4, 1 IPv6, 2 IEEE 802.3):
// kKRTProtoIPv4 and on; 0 for no item.
int32_t ProtocolOfItem(int protocolItem);

// What the network protocol shows on the Main page (rows 10 to 19) and which
// of the NTP page's server fields.
struct ProtocolRows {
  bool ipRows = false;         // First IP, Last IP, Network IP, Gateway box and address, DSCP, TTL
  bool subnetMask = false;     // IPv4 only
  bool networkPrefix = false;  // IPv6 only
  bool broadcast = false;      // IPv4 only
  bool ipv6Fields = false;     // the IPv6 field of each address column, else the IPv4 one
  enum class Server { Leave, IPv4, IPv6 } ntpServer = Server::Leave;
};
// Item 0 IPv4, 1 IPv6, 2 IEEE 802.3; nothing for no selection (or another item).
std::optional<ProtocolRows> RowsForProtocol(int protocolItem);

// The DSCP classes ("Default PHB (0x00)" ... "Custom PHB") and their fields.
constexpr int kDscpClassItems = 6;
enum DscpClassItem : int {
  kDscpDefault = 0,
  kDscpExpedited,
  kDscpVoiceAdmit,
  kDscpAssured,
  kDscpClassSelector,
  kDscpCustom
};
constexpr int kDscpAfItems = 12;
constexpr int kDscpCsItems = 8;

struct DscpFields {
  bool af = false;
  bool cs = false;
  bool custom = false;
};
// Which of the AF choice, the CS choice and the custom text a class item
// shows; none of them for no selection, whose class OK refuses.
DscpFields DscpFieldsFor(int classItem);

// The AF item of a DSCP value (0x0A item 0 ... 0x26 item 11), -1 for none.
int DscpAfItem(uint8_t dscp);
// The CS item of a DSCP value (8·k gives item k), -1 for none.
int DscpCsItem(uint8_t dscp);
// The DSCP value of a class item and its AF or CS item, for the classes
// with a value of their own (0 to 4); none without a selection.
std::optional<uint8_t> DscpOfItems(int classItem, int afItem, int csItem);
// The custom text of a DSCP value: two upper-case hexadecimal digits.
std::string DscpCustomText(uint8_t dscp);
// A DSCP value as the AF and CS items name theirs: "0x2E".
std::string DscpValueText(uint8_t dscp);

// The stored DSCP settings as the page loads them: the stored class item
// (-1 none), and the value's AF item, CS item or custom text as far as the
// class uses one. An AF or CS value outside its table selects no item of
// its choice: the class stays, and OK refuses the value.
struct DscpView {
  int classItem = -1;
  int afItem = -1;
  int csItem = -1;
  std::optional<std::string> customText;
};
DscpView ViewDscp(int32_t dscpClass, uint8_t dscp);

// An interface entry: "alias (name)", or the name alone without an alias.
std::string InterfaceEntryText(const std::string& name, const std::string& alias);
// The entry whose interface has the group's index (the last match), else
// none (-1): the group's interface is not shown as another one.
int InterfaceItem(const std::vector<int32_t>& interfaceIndices, uint32_t groupIndex);
