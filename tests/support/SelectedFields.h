#pragma once
// Which text fields of a window show a selection: a field keeps its
// selection when the focus leaves it, so that more than one may show one.
#include <wx/textentry.h>
#include <wx/window.h>

#include <vector>

// The ids of the text controls under `window` whose text shows a selection,
// in the order of the window's children.
inline std::vector<int> SelectedFieldIds(const wxWindow* window) {
  std::vector<int> selected;
  for (wxWindow* child : window->GetChildren()) {
    long from = 0, to = 0;
    if (auto* entry = dynamic_cast<wxTextEntry*>(child)) entry->GetSelection(&from, &to);
    if (from != to) selected.push_back(child->GetId());
    const std::vector<int> below = SelectedFieldIds(child);
    selected.insert(selected.end(), below.begin(), below.end());
  }
  return selected;
}
