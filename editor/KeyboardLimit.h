#pragma once
// The most characters an editor field takes from the keyboard: its row of
// the field table's, or the limit of a PTP text without a filter; 0 for
// none. Kept apart from the table's header, whose filter types clash with
// the editor's FieldText() read.
unsigned KeyboardLimit(int id);
