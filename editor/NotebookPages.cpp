#include "editor/NotebookPages.h"

#include <algorithm>

void NotebookPages::Show(UnitGroupDialogPage page) {
  if (Has(page)) return;
  const size_t position = UnitGroupDialogInsertPosition(page, pages.size());
  pages.insert(pages.begin() + std::ptrdiff_t(position), page);
}

void NotebookPages::Hide(UnitGroupDialogPage page) {
  pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
}

bool NotebookPages::Has(UnitGroupDialogPage page) const {
  return std::find(pages.begin(), pages.end(), page) != pages.end();
}

std::vector<NotebookStep> NotebookSteps(const NotebookPages& from, const NotebookPages& to) {
  std::vector<NotebookStep> steps;
  std::vector<UnitGroupDialogPage> now = from.Pages();
  const std::vector<UnitGroupDialogPage>& target = to.Pages();
  // Pages that go, last first so that the positions of the others hold.
  for (size_t i = now.size(); i-- > 0;) {
    if (to.Has(now[i])) continue;
    steps.push_back({NotebookStep::Kind::Remove, now[i], i});
    now.erase(now.begin() + std::ptrdiff_t(i));
  }
  // Then position by position: a page out of place is taken out and put in
  // where it belongs.
  for (size_t i = 0; i < target.size(); ++i) {
    if (i < now.size() && now[i] == target[i]) continue;
    const auto at = std::find(now.begin(), now.end(), target[i]);
    if (at != now.end()) {
      steps.push_back({NotebookStep::Kind::Remove, target[i], size_t(at - now.begin())});
      now.erase(at);
    }
    steps.push_back({NotebookStep::Kind::Insert, target[i], i});
    now.insert(now.begin() + std::ptrdiff_t(i), target[i]);
  }
  return steps;
}
