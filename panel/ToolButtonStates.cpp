/*
 * Turns the page's state into one enabled flag per tool button. Changing buttons need a role that
 * may change groups, plus a matching selection or group state. Status details, the summary and
 * Disconnect depend on no role.
 */
#include "panel/ToolButtonStates.h"

ToolButtonFlags ComputeToolButtonStates(const ToolButtonInputs& in) {
  ToolButtonFlags on{};
  // Off a service page every flag stays false, Disconnect included.
  if (!in.servicePage) return on;
  const bool change = MayChangeGroups(in.role);
  const bool selected = in.selectedRows >= 1;
  const bool rows = in.rows >= 1;
  on[kBtnAddGroup] = change;
  on[kBtnEditGroup] = change && in.selectedRows == 1;
  on[kBtnDeleteGroups] = change && selected;
  on[kBtnDeleteAllGroups] = change && rows;
  on[kBtnOpenConfiguration] = change;
  on[kBtnSaveConfiguration] = change && rows;
  on[kBtnStartAllGroups] = change && in.anyStopped;
  on[kBtnStopAllGroups] = change && in.anyRunning;
  on[kBtnStartGroups] = change && in.anySelectedStopped;
  on[kBtnStopGroups] = change && in.anySelectedRunning;
  on[kBtnStatusDetails] = selected;
  on[kBtnStatisticsSummary] = rows;
  on[kBtnResetAllStatistics] = change && rows;
  on[kBtnResetStatistics] = change && selected;
  on[kBtnPreferences] = in.role == 0;
  on[kBtnDisconnect] = true;
  return on;
}
