#include "common/DialogShell.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include <utility>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "graphics/KRTImages.h"

wxBitmap ListedImage(const wxString& name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == names[i]) return KRTGetBitmapResource(name);
  return wxNullBitmap;
}

CancelOkButtons AddCancelOkButtons(wxWindow* dialog, wxSizer* column, int okId, int rowBorders) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, wxALIGN_RIGHT | rowBorders, 5);
  auto add = [&](int id, const wxString& label) {
    auto* button = new krtButton(dialog, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    button->SetForegroundColour(LookFrameBlue());
    row->Add(button, 0, wxALL, 5);
    return button;
  };
  CancelOkButtons buttons;
  buttons.cancel = add(wxID_CANCEL, _("Cancel"));
  buttons.ok = add(okId, _("OK"));
  return buttons;
}

void ModelessClose::CloseModeless(wxWindow* self) {
  self->Hide();
  if (onClosed) std::exchange(onClosed, nullptr)();
  self->Destroy();
}
