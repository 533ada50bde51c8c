/*
 * Builds a page through a row builder whose text fields get the page's key-up handler, and wires
 * the Reset image to the page's loader.
 */
#include "editor/pages/EditorPage.h"

#include <wx/event.h>
#include <wx/textctrl.h>

#include <wx/krtWx.h>

#include "editor/PageRowBuilder.h"

PageRowBuilder EditorPage::RowsOn(wxWindow* panel, wxBoxSizer* sizer) {
  return PageRowBuilder(
      panel, sizer, [this](wxTextCtrl* field) { host.BindFilteredField(*field, KeyUpHandler(field->GetId())); },
      &host.Images());
}

void EditorPage::BuildOn(wxWindow* panel, wxBoxSizer* sizer) {
  PageRowBuilder rows = RowsOn(panel, sizer);
  Build(rows);
  // Set only after Build returns, so IsBuilt holds back the loader and rules until every control
  // exists.
  built = true;
}

std::function<void(wxKeyEvent&)> EditorPage::KeyUpHandler(int) { return {}; }

void EditorPage::BindReset(krtModernButton& reset) {
  // The image updates its look after the click.
  reset.Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    Load();
    event.Skip();
  });
}
