/*
 * Opens a window on one unit group's status. The constructor takes a reference on the group and on
 * the connection, lays out the parts, then fills the unit choice of the group's kind from a tick
 * snapshot before the window first shows. The destructor gives both references back. The arrow
 * handlers step the chosen unit and redraw, while the choice handlers read the newly chosen unit
 * and show it at once, without waiting for the next tick.
 */
#include "views/KRTRCStatusDetailsDialog.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>

#include <algorithm>

#include "common/DialogShell.h"
#include "common/ModelText.h"
#include "link/KRTRemoteConnection.h"

wxIMPLEMENT_CLASS(KRTRCStatusDetailsDialog, wxDialog);

wxBEGIN_EVENT_TABLE(KRTRCStatusDetailsDialog, wxDialog)
  EVT_CLOSE(KRTRCStatusDetailsDialog::OnClose)
  EVT_CHOICE(KRTRCStatusDetailsDialog::kNtpChoiceId, KRTRCStatusDetailsDialog::OnNtpDeviceChoice)
  EVT_CHOICE(KRTRCStatusDetailsDialog::kPtpChoiceId, KRTRCStatusDetailsDialog::OnPtpDeviceChoice)
  EVT_LISTBOX(KRTRCStatusDetailsDialog::kSlaveListId, KRTRCStatusDetailsDialog::OnSlaveSelected)
  EVT_BUTTON(KRTRCStatusDetailsDialog::kCloseId, KRTRCStatusDetailsDialog::OnCloseButton)
wxEND_EVENT_TABLE()

const char* const KRTRCStatusDetailsDialog::kLeftArrowImage = "krtlib/graphics/buttons/24/button_left.xpm";
const char* const KRTRCStatusDetailsDialog::kRightArrowImage = "krtlib/graphics/buttons/24/button_right.xpm";

KRTRCStatusDetailsDialog::KRTRCStatusDetailsDialog(wxWindow* owner, KRTUnitGroup* group,
                                                   KRTRemoteConnection* connection) {
  if (group) group->AddRef();
  this->group = group;
  if (connection) connection->AddRef();
  this->connection = connection;
  const wxString title = wxString::Format(_("%s Status Details"), ToDisplayText(group->GetName()));
  Create(owner, kDialogId, title, wxDefaultPosition, wxSize(400, 300),
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxCLIP_CHILDREN);
  CreateControls();
  FitToScreenWithTitle(*this);
  // The units are listed before the window shows, so that it opens on the
  // first unit.
  const StatusTickSnapshot tick = ReadTick();
  // UnitChoice gives null for a kind that is neither NTP nor PTP; then, or when the snapshot has
  // no unit items, no choice is filled.
  VirtualChoice* choice = UnitChoice(tick.kind);
  if (choice && tick.unitItems) FillUnits(choice, *tick.unitItems, tick.selected);
}

KRTRCStatusDetailsDialog::~KRTRCStatusDetailsDialog() {
  if (group) group->Release();
  if (connection) connection->Release();
}

// Only the two arrow names are listed, so any other name gives the null bitmap.
wxBitmap KRTRCStatusDetailsDialog::GetBitmapResource(const wxString& name) {
  return ListedImage(name, {kLeftArrowImage, kRightArrowImage});
}

void KRTRCStatusDetailsDialog::OnClose(wxCloseEvent&) { CloseWindow(); }

void KRTRCStatusDetailsDialog::OnCloseButton(wxCommandEvent& event) {
  CloseWindow();
  event.Skip();
}

// The four arrow handlers are bound to left-button release in BindArrows, not through the event
// table; each steps its own choice by one unit.
void KRTRCStatusDetailsDialog::OnPrevNtpUnit(wxMouseEvent& event) {
  StepUnit(ntpChoice, ArrowStep::Previous);
  event.Skip();
}

void KRTRCStatusDetailsDialog::OnNextNtpUnit(wxMouseEvent& event) {
  StepUnit(ntpChoice, ArrowStep::Next);
  event.Skip();
}

void KRTRCStatusDetailsDialog::OnPrevPtpUnit(wxMouseEvent& event) {
  StepUnit(ptpChoice, ArrowStep::Previous);
  event.Skip();
}

void KRTRCStatusDetailsDialog::OnNextPtpUnit(wxMouseEvent& event) {
  StepUnit(ptpChoice, ArrowStep::Next);
  event.Skip();
}

// Reads the unit at the new selection from the model and shows it at once, instead of at the next
// tick.
void KRTRCStatusDetailsDialog::OnNtpDeviceChoice(wxCommandEvent& event) {
  ShowNtpUnit(ReadNtpUnit(*group, ntpChoice->GetSelection()));
  event.Skip();
}

void KRTRCStatusDetailsDialog::OnPtpDeviceChoice(wxCommandEvent& event) {
  ShowPtpUnit(ReadPtpUnit(*group, ptpChoice->GetSelection()));
  event.Skip();
}
