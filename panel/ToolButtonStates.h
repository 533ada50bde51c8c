#pragma once
// Which of the 16 tool buttons of a unit-group page are enabled: changes need
// role 0 or 1, the service's preferences role 0; an anonymous login counts as
// role 0.
#include <array>
#include <cstdint>

enum ToolButton : int {
  kBtnAddGroup = 0,
  kBtnEditGroup,
  kBtnDeleteGroups,
  kBtnDeleteAllGroups,
  kBtnOpenConfiguration,
  kBtnSaveConfiguration,
  kBtnStartAllGroups,
  kBtnStopAllGroups,
  kBtnStartGroups,
  kBtnStopGroups,
  kBtnStatusDetails,
  kBtnStatisticsSummary,
  kBtnResetAllStatistics,
  kBtnResetStatistics,
  kBtnPreferences,
  kBtnDisconnect,
  kToolButtonCount
};

using ToolButtonFlags = std::array<bool, kToolButtonCount>;

struct ToolButtonInputs {
  bool servicePage = false;  // the Overview page enables nothing
  int32_t role = 0;          // 0 for an anonymous login
  int selectedRows = 0;
  int rows = 0;
  bool anyStopped = false;
  bool anyRunning = false;
  bool anySelectedStopped = false;
  bool anySelectedRunning = false;
};

ToolButtonFlags ComputeToolButtonStates(const ToolButtonInputs& in);

// A role that may change groups (0 Administrator, 1 Default User).
inline bool MayChangeGroups(int32_t role) { return role == 0 || role == 1; }
