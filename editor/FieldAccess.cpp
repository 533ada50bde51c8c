/*
 * Small wxWidgets helpers that the editor's pages share. Writes go through SetFieldText, which
 * skips equal texts and raises no change event. Reads fall back to the stored model value whenever
 * a choice has no selection.
 */
#include "editor/FieldAccess.h"

#include <utility>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "editor/KeyboardLimit.h"

void SelectItem(wxChoice& choice, int item) {
  // The sign is checked first, so the unsigned cast only compares non-negative items with the
  // count.
  choice.SetSelection(item >= 0 && unsigned(item) < choice.GetCount() ? item : wxNOT_FOUND);
}

void SetFieldText(wxTextCtrl& field, const wxString& text) {
  // ChangeValue, unlike SetValue, sends no text-changed event in wxWidgets.
  if (field.GetValue() != text) field.ChangeValue(text);
}

void SetStoredText(wxTextCtrl& field, const wxString& text) {
  const unsigned limit = KeyboardLimit(field.GetId());
  // A length of 0 lifts the limit. For example, a limit of 5 with a stored text of 8 characters
  // lifts it, while a text of 3 characters restores the 5.
  if (limit > 0) field.SetMaxLength(text.length() > limit ? 0 : limit);
  SetFieldText(field, text);
}

std::string FieldText(const wxTextCtrl& field) { return std::string(field.GetValue().utf8_str()); }

wxString DecimalText(uint32_t value) { return wxString::Format("%u", value); }

void EnableBlock(const std::vector<wxWindow*>& block, bool enable) {
  for (wxWindow* window : block) window->Enable(enable);
}

int32_t SelectionOr(const wxChoice& choice, int32_t stored) {
  const int item = choice.GetSelection();
  return item >= 0 ? item : stored;
}

bool SelectedFlagOr(const wxChoice& choice, bool stored) {
  const int item = choice.GetSelection();
  // Any item past the first counts as on.
  return item >= 0 ? item > 0 : stored;
}

FormChoice ReadChoice(const wxChoice& choice, std::string storedText) {
  return {choice.GetSelection(), std::move(storedText)};
}
