#pragma once
// One page of the unit-group editor: it builds its rows on the panel the
// dialog gives it, fills them from the working group (its loader, which its
// Reset image runs again), binds its own handlers and reads itself into the
// form on OK. It reaches the dialog only through PageHost.
#include <functional>

#include "editor/pages/PageHost.h"

class PageRowBuilder;
class krtModernButton;
class wxBoxSizer;
class wxKeyEvent;
class wxWindow;

class EditorPage {
 public:
  virtual ~EditorPage() = default;
  EditorPage(const EditorPage&) = delete;
  EditorPage& operator=(const EditorPage&) = delete;

  // The page's rows, built once, when the page is first needed.
  virtual void Build(PageRowBuilder& rows) = 0;
  // Builds the page's rows in `sizer` on `panel`.
  void BuildOn(wxWindow* panel, wxBoxSizer* sizer);
  // A page not built has no controls: its loader, reader and rules wait.
  bool IsBuilt() const { return built; }
  // The page filled from the working group, its rules applied.
  virtual void Load() = 0;

  // A builder of this page's rows in `sizer` on `panel`: its text fields get
  // the page's key-up handlers, its image buttons the editor's images.
  PageRowBuilder RowsOn(wxWindow* panel, wxBoxSizer* sizer);

 protected:
  explicit EditorPage(PageHost& host) : host(host) {}

  // The key-up handler of a filtered field of the page; none for the field
  // table's filter alone.
  virtual std::function<void(wxKeyEvent&)> KeyUpHandler(int id);
  // The page's Reset image runs its loader.
  void BindReset(krtModernButton& reset);

  PageHost& host;

 private:
  bool built = false;
};
