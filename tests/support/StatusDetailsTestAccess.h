#pragma once
#include <wx/krtWx.h>

#include "views/KRTRCStatusDetailsDialog.h"

// What the status window shows, read where no id of its own reaches it: the
// parts it chose, the unit choices and their arrows, the lists and the
// value texts by row. A part is found by its id, as the toolkit finds it.
class StatusDetailsTestAccess {
  using Dialog = KRTRCStatusDetailsDialog;

 public:
  static const StatusParts& Parts(const Dialog& d) { return d.parts; }
  static krtPanel* Part(const Dialog& d, int panelId) { return dynamic_cast<krtPanel*>(d.FindWindow(panelId)); }
  static VirtualChoice* NtpChoice(const Dialog& d) { return d.ntpChoice; }
  static VirtualChoice* PtpChoice(const Dialog& d) { return d.ptpChoice; }
  static krtModernButton* NtpLeftArrow(const Dialog& d) { return d.ntpLeft; }
  static krtModernButton* NtpRightArrow(const Dialog& d) { return d.ntpRight; }
  static krtListBox* SlaveList(const Dialog& d) { return d.slaveList; }
  static krtListCtrl* MasterList(const Dialog& d) { return d.masterList; }
  static krtValueText* NtpValue(const Dialog& d, ::NtpValue value) { return d.ntpValues[value].Control(); }
  static krtValueText* PortStateCountValue(const Dialog& d, int state) {
    return d.portStateCounts[size_t(state)].Control();
  }
  static krtValueText* PortStateValue(const Dialog& d) { return d.portState.Control(); }
  static krtValueText* MasterValue(const Dialog& d, PtpMasterValue value) { return d.masterValues[value].Control(); }
  static krtValueText* SlaveCountValue(const Dialog& d) { return d.slaveCount.Control(); }
  static krtValueText* SlaveDetailValue(const Dialog& d, int row) { return d.slaveDetails[size_t(row)].Control(); }
  static krtValueText* MasterCountValue(const Dialog& d) { return d.masterCount.Control(); }
};
