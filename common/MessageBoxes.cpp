#include "common/MessageBoxes.h"

#include <wx/msgdlg.h>

void ShowErrorBox(const wxString& text, const wxString& title) { wxMessageBox(text, title, wxOK | wxICON_ERROR); }

void ShowMessageBox(const wxString& text, const wxString& title) {
  wxMessageBox(text, title, wxOK | wxICON_INFORMATION | wxCENTRE);
}

void ShowWarningBox(const wxString& text, const wxString& title) {
  wxMessageBox(text, title, wxOK | wxICON_EXCLAMATION);
}

bool AskQuestion(const wxString& text, const wxString& title) {
  return wxMessageBox(text, title, wxYES_NO | wxICON_QUESTION) == wxYES;
}

bool AskWarning(const wxString& text, const wxString& title, bool yesDefault) {
  const long buttons = wxYES_NO | (yesDefault ? wxYES_DEFAULT : wxNO_DEFAULT);
  return wxMessageBox(text, title, buttons | wxICON_EXCLAMATION) == wxYES;
}

wxString FieldName(const wxString& label) { return label.EndsWith(":") ? label.Left(label.length() - 1) : label; }

wxString InvalidValueText(const wxString& value, const wxString& label) {
  return wxString::Format("\"%s\" is not a valid\n value for \"%s\"!", value, FieldName(label));
}

wxString EqualValuesText(const wxString& labelA, const wxString& labelB) {
  return wxString::Format("\"%s\" and \"%s\"\nmay not be equal!", FieldName(labelA), FieldName(labelB));
}

void ShowInvalidValueError(const wxString& value, const wxString& label) {
  ShowErrorBox(InvalidValueText(value, label), "Error");
}

void ShowEqualValuesError(const wxString& labelA, const wxString& labelB) {
  ShowErrorBox(EqualValuesText(labelA, labelB), "ERROR");
}
