#include "common/MessageBoxes.h"

#include <wx/msgdlg.h>
#include <wx/window.h>
// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>

namespace {

// The toolkit's own box on GTK shows no icon, and leaves the title bar
// empty for the title "Message" (its default one): the box is laid out by
// wx instead. Transient for the asking window, it cannot end up behind it.
// Left to itself, the box maps Escape and its close box to its affirmative
// button when it has no Cancel: Yes on a question.
int RunBox(wxWindow* asking, const wxString& text, const wxString& title, long style) {
  wxGenericMessageDialog box(asking ? wxGetTopLevelParent(asking) : nullptr, text, title, style);
  box.SetEscapeId(CloseAnswer(style));
  return box.ShowModal();
}

}  // namespace

void ShowErrorBox(wxWindow* asking, const wxString& text, const wxString& title) {
  RunBox(asking, text, title, wxOK | wxICON_ERROR);
}

void ShowMessageBox(wxWindow* asking, const wxString& text, const wxString& title) {
  RunBox(asking, text, title, wxOK | wxICON_INFORMATION | wxCENTRE);
}

void ShowWarningBox(wxWindow* asking, const wxString& text, const wxString& title) {
  RunBox(asking, text, title, wxOK | wxICON_EXCLAMATION);
}

bool AskQuestion(wxWindow* asking, const wxString& text, const wxString& title) {
  return RunBox(asking, text, title, wxYES_NO | wxICON_QUESTION) == wxID_YES;
}

bool AskWarning(wxWindow* asking, const wxString& text, const wxString& title, bool yesDefault) {
  const long buttons = wxYES_NO | (yesDefault ? wxYES_DEFAULT : wxNO_DEFAULT);
  return RunBox(asking, text, title, buttons | wxICON_EXCLAMATION) == wxID_YES;
}

void EndBoxesOver(wxWindow* asking) {
  if (!asking) return;
  for (wxWindow* child : asking->GetChildren()) {
    auto* box = dynamic_cast<wxGenericMessageDialog*>(child);
    if (box && box->IsModal()) box->EndModal(box->GetEscapeId());
  }
}

int CloseAnswer(long style) {
  if (style & wxCANCEL) return wxID_CANCEL;
  return (style & wxNO) ? wxID_NO : wxID_OK;
}

wxString FieldName(const wxString& label) { return label.EndsWith(":") ? label.Left(label.length() - 1) : label; }

wxString InvalidValueText(const wxString& value, const wxString& label) {
  return wxString::Format("\"%s\" is not a valid\n value for \"%s\"!", value, FieldName(label));
}

wxString EqualValuesText(const wxString& labelA, const wxString& labelB) {
  return wxString::Format("\"%s\" and \"%s\"\nmay not be equal!", FieldName(labelA), FieldName(labelB));
}

void ShowInvalidValueError(wxWindow* asking, const wxString& value, const wxString& label) {
  ShowErrorBox(asking, InvalidValueText(value, label), "Error");
}

void ShowEqualValuesError(wxWindow* asking, const wxString& labelA, const wxString& labelB) {
  ShowErrorBox(asking, EqualValuesText(labelA, labelB), "ERROR");
}
