#pragma once
// Runs an input filter on a text control: reads its selection, caret and
// text, cleans them and puts them back.
#include "common/InputFilter.h"

class wxKeyEvent;
class wxTextCtrl;

enum class FilterWrite {
  Always,        // the text is set again, raising the field's change event
  WhenChanged,   // only a changed text is written, without a change event
};

void FilterField(wxTextCtrl& field, InputFilter filter, FilterWrite write = FilterWrite::Always);
// For a key-up handler: filters the event's own field when it has one (an
// event made in code has none) and passes the event on.
void FilterKeyUp(wxKeyEvent& event, InputFilter filter, FilterWrite write = FilterWrite::Always);
