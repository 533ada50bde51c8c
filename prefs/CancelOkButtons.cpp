/*
 * Builds the right-aligned row at the foot of a preferences dialog: a horizontal sizer added to
 * the dialog's column, holding Cancel and then OK, both in the frame blue. The buttons are
 * returned so the caller can keep them.
 */
#include "prefs/CancelOkButtons.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <wx/krtWx.h>

#include "common/Look.h"

CancelOkButtons AddCancelOkButtons(wxWindow* dialog, wxSizer* column, int okId) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, wxALIGN_RIGHT | wxALL, 5);
  auto add = [&](int id, const wxString& label) {
    auto* button = new krtButton(dialog, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    button->SetForegroundColour(LookFrameBlue());
    row->Add(button, 0, wxALL, 5);
    return button;
  };
  CancelOkButtons buttons;
  buttons.cancel = add(wxID_CANCEL, _("Cancel"));
  // Cancel is added first, so it sits to the left of OK in the row.
  buttons.ok = add(okId, _("OK"));
  return buttons;
}
