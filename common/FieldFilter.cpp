/*
 * Connects a text control to ApplyInputFilter. FilterField copies the control's selection, caret
 * and text into a TextWithCaret, filters it and writes the result back. FilterKeyUp finds the
 * control behind a key event and hands it to FilterField.
 */
#include "common/FieldFilter.h"

#include <wx/event.h>
#include <wx/textctrl.h>

void FilterField(wxTextCtrl& field, InputFilter filter, FilterWrite write) {
  TextWithCaret before;
  field.GetSelection(&before.from, &before.to);
  before.insertion = field.GetInsertionPoint();
  before.text = field.GetValue().ToStdWstring();
  const TextWithCaret after = ApplyInputFilter(filter, before);
  if (write == FilterWrite::Always)
    field.SetValue(after.text);
  else if (after.text != before.text)
    field.ChangeValue(after.text);
  // Equal ends mean nothing was selected, so only the caret is put back.
  if (after.from == after.to)
    field.SetInsertionPoint(after.insertion);
  else
    field.SetSelection(after.from, after.to);
}

void FilterKeyUp(wxKeyEvent& event, InputFilter filter, FilterWrite write) {
  if (auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl)) FilterField(*field, filter, write);
  event.Skip();
}
