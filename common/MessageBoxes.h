#pragma once
// Every message box of the program: modal, without a parent window, with a
// short title. Failures reach the user only through these.
#include <wx/string.h>

// OK and the error icon.
void ShowErrorBox(const wxString& text, const wxString& title = "Error");
// OK and the information icon, centred.
void ShowMessageBox(const wxString& text, const wxString& title = "Message");
// OK and the exclamation icon: something was left out, nothing failed.
void ShowWarningBox(const wxString& text, const wxString& title = "Warning");
// Yes and No with the question icon; true for Yes.
bool AskQuestion(const wxString& text, const wxString& title);
// Yes and No with the exclamation icon, No as the default unless
// `yesDefault`; true for Yes.
bool AskWarning(const wxString& text, const wxString& title = "Warning", bool yesDefault = false);

// How a message names a field: its label without a trailing ':' ("ID:" gives
// "ID", "Max. Utilization" stays as it is).
wxString FieldName(const wxString& label);
// "\"%s\" is not a valid\n value for \"%s\"!" with the field's text and name.
wxString InvalidValueText(const wxString& value, const wxString& label);
// "\"%s\" and \"%s\"\nmay not be equal!" with the two fields' names.
wxString EqualValuesText(const wxString& labelA, const wxString& labelB);
// The invalid-value box (title "Error") and the equal-values box ("ERROR").
void ShowInvalidValueError(const wxString& value, const wxString& label);
void ShowEqualValuesError(const wxString& labelA, const wxString& labelB);
