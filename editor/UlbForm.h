#pragma once
// What the PTP ULB page holds when OK is pressed.
#include <array>
#include <string>
#include <vector>

class KRTPTPUnicastControlledMaster;

// The dialog's controlled masters by list: IEEE 802.3, IPv4, IPv6. One
// reference per entry.
using ControlledMasterLists = std::array<std::vector<KRTPTPUnicastControlledMaster*>, 3>;

struct UlbForm {
  std::string maxRecommendations;  // "Max. Recommendations:"
  std::string maxUtilization;      // "Max. Utilization:"
  // The dialog's lists, borrowed for the OK that reads them, and its mark.
  const ControlledMasterLists* controlledMasters = nullptr;
  bool controllersChanged = false;
};
