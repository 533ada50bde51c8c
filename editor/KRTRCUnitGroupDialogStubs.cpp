// The loaders and handlers of the pages still to come: each passes its event
// on and changes nothing until its page is built.
#include <wx/event.h>

#include "editor/KRTRCUnitGroupDialog.h"

// PTP, PTP Quality, PTP SMPTE and PTP C37.238 pages.
void KRTRCUnitGroupDialog::LoadPtpPage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::LoadPtpQualityPage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::LoadPowerProfilePage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::LoadSmptePage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::ApplyClockType() {}
void KRTRCUnitGroupDialog::OnPtpVersionChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnTransmissionTypeChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnClockTypeChoice(wxCommandEvent& event) {
  ApplyClockType();
  event.Skip();
}
void KRTRCUnitGroupDialog::OnProfileChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnProfileVersionChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnSubdomainChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnDelayMechanismChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnLoadBalancingCheck(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnAlternateMasterCheck(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnSecurityMechanismCheck(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnGmClockIdChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnParentClockIdChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnGmTimeSourceChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnFrameRateChoice(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnAlternateTimeOffsetCheck(wxCommandEvent& event) { event.Skip(); }

// PTP ULB and PTP Security pages.
void KRTRCUnitGroupDialog::LoadUlbPage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::LoadPtpSecurityPage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::RefreshControllerList() {}
void KRTRCUnitGroupDialog::OnControllerEditOk(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnControllerEditCancel(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnControllerSelected(wxCommandEvent& event) { event.Skip(); }
