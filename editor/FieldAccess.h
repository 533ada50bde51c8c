#pragma once
// Small reads and writes of the editor's controls that every page shares.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "editor/FormChoice.h"

class wxChoice;
class wxTextCtrl;
class wxWindow;

// Selects `item`, or nothing when it is not one of the choice's items: a
// value from the model never becomes an invalid index.
void SelectItem(wxChoice& choice, int item);
// The selection, or the stored value while the choice has none (a stored
// value the choice cannot show, which OK refuses where it is shown).
int32_t SelectionOr(const wxChoice& choice, int32_t stored);
// The selection as OK reads it, with the text of the stored value that a
// choice without a selection could not show.
FormChoice ReadChoice(const wxChoice& choice, std::string storedText);
// A two-item choice as a flag (item 1 is on), or the stored flag.
bool SelectedFlagOr(const wxChoice& choice, bool stored);
// Writes a text without a change event, and only when it differs: the
// fields on screen are touched only when their text changes.
void SetFieldText(wxTextCtrl& field, const wxString& text);
// A stored value's text in full, also when it is longer than the field
// takes from the keyboard (the toolkit would cut it, or show nothing): the
// field's keyboard limit is lifted while such a text stands there.
void SetStoredText(wxTextCtrl& field, const wxString& text);
// A field's text as UTF-8 bytes.
std::string FieldText(const wxTextCtrl& field);
// A stored number as the fields show it.
wxString DecimalText(uint32_t value);
// Enables or disables every window of a block.
void EnableBlock(const std::vector<wxWindow*>& block, bool enable);
