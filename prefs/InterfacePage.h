#pragma once
// The decisions of the service preferences' Interfaces page.
#include <string>

class KRTNetIf;

// 2, as the User Database page's edit mode.
enum class InterfacePageMode { View = 0, EditAlias = 2 };

struct InterfaceRowTexts {
  std::string index;  // signed decimal
  std::string name;   // model bytes
  std::string mac;    // the first address; empty for an interface without one
  std::string alias;  // model bytes
};
InterfaceRowTexts InterfaceRow(const KRTNetIf& netIf);

// The addresses after the first, one per line, each line ended.
std::string FurtherAddressLines(const KRTNetIf& netIf);

struct InterfacePageEnables {
  bool alias = false;  // "Alias:", its field, OK and Cancel
  bool list = false;
  bool edit = false;
};
InterfacePageEnables ComputeInterfacePageEnables(InterfacePageMode mode, bool rowSelected);
