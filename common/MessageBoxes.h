#pragma once
// Every message box of the program: modal, transient for the window that
// asks (its top-level window: a dialog, or the main window for its pages),
// with a title and the icon of its kind. Failures reach the user only
// through these.
#include <wx/string.h>

class wxWindow;

// OK and the error icon.
void ShowErrorBox(wxWindow* asking, const wxString& text, const wxString& title = "Error");
// OK and the information icon, centred.
void ShowMessageBox(wxWindow* asking, const wxString& text, const wxString& title = "Message");
// OK and the exclamation icon: something was left out, nothing failed.
void ShowWarningBox(wxWindow* asking, const wxString& text, const wxString& title = "Warning");
// Yes and No with the question icon; true for Yes. Escape and the close box
// answer No, as they do in every box (CloseAnswer).
bool AskQuestion(wxWindow* asking, const wxString& text, const wxString& title);
// Yes and No with the exclamation icon, No as the default unless
// `yesDefault`; true for Yes.
bool AskWarning(wxWindow* asking, const wxString& text, const wxString& title = "Warning", bool yesDefault = false);

// Ends every box open over `asking` as its Escape key would (No on a
// question): the window it asks for is going, and a box left over a hidden
// window sinks behind the others while it keeps them disabled. (A service
// that drops out ends its windows through common/ServiceWindows.h, which
// also tells the user.)
void EndBoxesOver(wxWindow* asking);

// What a box's Escape key and close box answer: Cancel where the box has
// it, No on a question without it, else OK. Nothing is deleted, stopped,
// sent or saved unless the user chose Yes; the toolkit would take Yes.
int CloseAnswer(long style);

// How a message names a field: its label without a trailing ':' ("ID:" gives
// "ID", "Max. Utilization" stays as it is).
wxString FieldName(const wxString& label);
// "\"%s\" is not a valid\n value for \"%s\"!" with the field's text and name.
wxString InvalidValueText(const wxString& value, const wxString& label);
// "\"%s\" and \"%s\"\nmay not be equal!" with the two fields' names.
wxString EqualValuesText(const wxString& labelA, const wxString& labelB);
// The invalid-value box (title "Error") and the equal-values box ("ERROR").
void ShowInvalidValueError(wxWindow* asking, const wxString& value, const wxString& label);
void ShowEqualValuesError(wxWindow* asking, const wxString& labelA, const wxString& labelB);
