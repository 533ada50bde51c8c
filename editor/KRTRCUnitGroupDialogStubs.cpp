// The loaders and handlers of the pages still to come: each passes its event
// on and changes nothing until its page is built.
#include <wx/event.h>

#include "editor/KRTRCUnitGroupDialog.h"

// PTP ULB and PTP Security pages.
void KRTRCUnitGroupDialog::LoadUlbPage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::LoadPtpSecurityPage(wxMouseEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::RefreshControllerList() {}
void KRTRCUnitGroupDialog::OnControllerEditOk(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnControllerEditCancel(wxCommandEvent& event) { event.Skip(); }
void KRTRCUnitGroupDialog::OnControllerSelected(wxCommandEvent& event) { event.Skip(); }
