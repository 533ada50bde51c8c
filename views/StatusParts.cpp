/*
 * Maps a group's kind and PTP parameters to the window's parts. ChooseStatusParts reuses
 * ChoosePtpUnitView, so the parts and the redraw view agree.
 */
#include "views/StatusParts.h"

#include "model/KRTUnitGroup.h"

PtpUnitView ChoosePtpUnitView(int32_t transmissionType, int32_t clockMode) {
  // Multicast decides on its own. The clock mode is read only for unicast (type 0), and any other
  // type gives no view.
  if (transmissionType == 1) return PtpUnitView::MasterMulticast;
  if (transmissionType != 0) return PtpUnitView::None;
  switch (clockMode) {
    case 0: return PtpUnitView::Slave;
    case 1: return PtpUnitView::MasterUnicast;
    case 2: return PtpUnitView::ControlledMaster;
    default: return PtpUnitView::None;
  }
}

StatusParts ChooseStatusParts(int32_t kind, int32_t transmissionType, int32_t clockMode) {
  StatusParts parts;
  if (kind == kKRTKindNTP) {
    parts.ntp = true;
  } else if (kind == kKRTKindPTP) {
    parts.ptp = true;
    switch (ChoosePtpUnitView(transmissionType, clockMode)) {
      case PtpUnitView::MasterMulticast:
      case PtpUnitView::MasterUnicast: parts.master = true; break;
      case PtpUnitView::Slave: parts.slave = true; break;
      case PtpUnitView::ControlledMaster: parts.controlledMaster = true; break;
      // A PTP window with no view still shows its PTP part.
      case PtpUnitView::None: break;
    }
  }
  return parts;
}
