/*
 * Maps the Main page's choice items to model values and back without any window. Protocol items
 * select visible rows, DSCP class items with their AF or CS items give DSCP bytes and texts, and
 * interface indices give entries. Items are 0-based with -1 for no selection, while stored
 * protocols are 1-based, so ProtocolItem and ProtocolOfItem shift by one in opposite directions.
 */
#include "editor/MainPageRules.h"

#include <cstdio>

namespace {

// AF values in item order: DscpAfItem searches this table and DscpOfItems indexes it, so both
// directions agree on the order.
constexpr uint8_t kAfValues[kDscpAfItems] = {0x0A, 0x0C, 0x0E, 0x12, 0x14, 0x16, 0x1A, 0x1C, 0x1E, 0x22, 0x24, 0x26};

}  // namespace

int ProtocolItemCount(int modeItem) { return modeItem == int(SimulationMode::PTP) ? 3 : 2; }

int ProtocolItem(int32_t storedProtocol, int itemCount) {
  if (storedProtocol < 1) return -1;
  // A stored value past the choice, such as 3 with the two items outside PTP mode, falls back to
  // item 0 rather than to no selection.
  return storedProtocol <= itemCount ? storedProtocol - 1 : 0;
}

int StoredProtocolItem(int32_t storedProtocol, int itemCount) {
  // Widened to 64 bits so that subtracting 1 from the smallest int32_t cannot overflow.
  return StoredChoiceItem(int64_t(storedProtocol) - 1, itemCount);
}

std::optional<ProtocolRows> RowsForProtocol(int protocolItem) {
  ProtocolRows rows;
  switch (protocolItem) {
    case 0:
      rows.ipRows = rows.subnetMask = rows.broadcast = true;
      rows.ntpServer = ProtocolRows::Server::IPv4;
      return rows;
    case 1:
      rows.ipRows = rows.networkPrefix = rows.ipv6Fields = true;
      rows.ntpServer = ProtocolRows::Server::IPv6;
      return rows;
    case 2: return rows;  // layer 2: no IP rows, the NTP page as it is
    default: return std::nullopt;
  }
}

DscpFields DscpFieldsFor(int classItem) {
  DscpFields fields;
  fields.af = classItem == kDscpAssured;
  fields.cs = classItem == kDscpClassSelector;
  fields.custom = classItem == kDscpCustom;
  return fields;
}

int DscpAfItem(uint8_t dscp) {
  for (int item = 0; item < kDscpAfItems; ++item)
    if (kAfValues[item] == dscp) return item;
  return -1;
}

// A multiple of 8 below 64 gives its item: 0x28 is 40, and 40 / 8 gives item 5. 0x2E is no
// multiple of 8 and gives -1, and 64 gives -1 because item 8 is past the choice.
int DscpCsItem(uint8_t dscp) { return dscp % 8 == 0 && dscp / 8 < kDscpCsItems ? dscp / 8 : -1; }

std::optional<uint8_t> DscpOfItems(int classItem, int afItem, int csItem) {
  switch (classItem) {
    case kDscpDefault: return 0x00;
    case kDscpExpedited: return 0x2E;
    case kDscpVoiceAdmit: return 0x2C;
    case kDscpAssured:
      if (afItem < 0 || afItem >= kDscpAfItems) return std::nullopt;
      return kAfValues[afItem];
    case kDscpClassSelector:
      if (csItem < 0 || csItem >= kDscpCsItems) return std::nullopt;
      return uint8_t(8 * csItem);
    default: return std::nullopt;
  }
}

std::string DscpCustomText(uint8_t dscp) {
  char text[3];
  // Three bytes hold the two digits and the terminator; a uint8_t never needs more than two hex
  // digits.
  std::snprintf(text, sizeof text, "%02X", unsigned(dscp));
  return text;
}

std::string DscpValueText(uint8_t dscp) { return "0x" + DscpCustomText(dscp); }

DscpView ViewDscp(int32_t dscpClass, uint8_t dscp) {
  DscpView view;
  view.classItem = StoredChoiceItem(dscpClass, kDscpClassItems);
  switch (view.classItem) {
    case kDscpAssured: view.afItem = DscpAfItem(dscp); break;
    case kDscpClassSelector: view.csItem = DscpCsItem(dscp); break;
    case kDscpCustom: view.customText = DscpCustomText(dscp); break;
    default: break;
  }
  return view;
}

std::string InterfaceEntryText(const std::string& name, const std::string& alias) {
  return alias.empty() ? name : alias + " (" + name + ")";
}

int InterfaceItem(const std::vector<int32_t>& interfaceIndices, uint32_t groupIndex) {
  int item = -1;
  // The loop goes on past a match, so with duplicate indices the last entry wins. The cast lets a
  // negative index compare as a large unsigned value.
  for (size_t i = 0; i < interfaceIndices.size(); ++i)
    if (uint32_t(interfaceIndices[i]) == groupIndex) item = int(i);
  return item;
}

// The inverse of ProtocolItem's shift: item 0 gives stored protocol 1, and -1 gives 0.
int32_t ProtocolOfItem(int protocolItem) { return protocolItem < 0 ? 0 : protocolItem + 1; }
