#pragma once
// The editor's notebook as a list of page numbers in tab order. The rules
// move pages on this list, with the positions the dialog's ShowPage uses,
// and the dialog then makes its notebook look like it in as few steps as it
// takes: the same tabs in the same order as when every rule moved the real
// pages, without inserting and removing them again and again.
#include <cstddef>
#include <vector>

#include "editor/UnitGroupDialogPages.h"

class NotebookPages {
 public:
  NotebookPages() = default;
  explicit NotebookPages(std::vector<UnitGroupDialogPage> pages) : pages(std::move(pages)) {}

  // Inserts a page at its position, or at the end while the list is shorter
  // than that; a page that is there already stays where it is.
  void Show(UnitGroupDialogPage page);
  void Hide(UnitGroupDialogPage page);
  bool Has(UnitGroupDialogPage page) const;
  const std::vector<UnitGroupDialogPage>& Pages() const { return pages; }
  bool operator==(const NotebookPages& other) const { return pages == other.pages; }

 private:
  std::vector<UnitGroupDialogPage> pages;
};

// One step that turns a notebook into another: take `page` out, or put it
// in at `position`.
struct NotebookStep {
  enum class Kind { Remove, Insert } kind;
  UnitGroupDialogPage page;
  size_t position;
};

// The steps from `from` to `to`: pages that go are removed, pages that come
// or stand elsewhere are inserted where `to` has them; pages already in
// place stay untouched.
std::vector<NotebookStep> NotebookSteps(const NotebookPages& from, const NotebookPages& to);
