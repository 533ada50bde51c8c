#include "common/DialogShell.h"

#include <wx/bookctrl.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <utility>

#include <wx/krtWx.h>

#include "common/Look.h"
#include "common/ScreenFit.h"
#include "graphics/KRTImages.h"

wxBitmap ListedImage(const wxString& name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == names[i]) return KRTGetBitmapResource(name);
  return wxNullBitmap;
}

CancelOkButtons AddCancelOkButtons(wxWindow* dialog, wxSizer* column, int okId, const CancelOkRow& shape) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Spanning the width, the buttons centre on the row that the spacer's
  // border also sets.
  const int align = shape.spanWidth ? int(wxALIGN_CENTER_VERTICAL) : 0;
  if (shape.spanWidth) {
    column->Add(row, 0, wxEXPAND | shape.rowBorders, 5);
    row->Add(5, 5, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  } else {
    column->Add(row, 0, wxALIGN_RIGHT | shape.rowBorders, 5);
  }
  auto add = [&](int id, const wxString& label, int borders) {
    auto* button = new krtButton(dialog, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    button->SetForegroundColour(LookFrameBlue());
    row->Add(button, 0, align | borders, 5);
    return button;
  };
  CancelOkButtons buttons;
  buttons.cancel = add(shape.cancelId, _("Cancel"), shape.cancelBorders);
  buttons.ok = add(okId, _("OK"), wxALL);
  return buttons;
}

CancelOkButtons AddInlineOkCancel(wxWindow* page, wxSizer* row, int okId, int cancelId,
                                  const InlineOkCancelRow& shape) {
  const int flags = wxALL | (shape.centred ? int(wxALIGN_CENTER_VERTICAL) : 0);
  auto add = [&](int id, const wxString& label) {
    auto* button = new krtButton(page, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    if (shape.frameBlueText) button->SetForegroundColour(LookFrameBlue());
    row->Add(button, 0, flags, shape.border);
    return button;
  };
  CancelOkButtons buttons;
  buttons.ok = add(okId, _("OK"));
  buttons.cancel = add(cancelId, _("Cancel"));
  return buttons;
}

void ModelessClose::CloseModeless(wxWindow* self) {
  self->Hide();
  if (onClosed) std::exchange(onClosed, nullptr)();
  self->Destroy();
}

void FitToScreenWithTitle(wxTopLevelWindow& window) {
  // Window managers draw a title in the desktop's font, mostly bold; the bar
  // holds the window's icon and three buttons beside it, with their gaps.
  const int kBarRoom = 130;
  const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  int width = 0;
  int height = 0;
  window.GetTextExtent(window.GetTitle(), &width, &height, nullptr, nullptr, &font);
  wxSizer* sizer = window.GetSizer();
  wxSize natural = sizer ? sizer->ComputeFittingClientSize(&window) : window.GetClientSize();
  natural.x = std::max(natural.x, width + kBarRoom - FrameAroundOf(&window).x);
  FitToScreen(&window, natural);
}

namespace {

// The control of `id` under `root` that shows, else any: two controls of a
// dialog may share an id where only one of them shows at a time.
wxWindow* ShownControl(wxWindow* root, int id) {
  wxWindow* any = nullptr;
  for (wxWindow* child : root->GetChildren()) {
    if (child->IsTopLevel()) continue;
    wxWindow* found = child->GetId() == id ? child : ShownControl(child, id);
    if (found && found->IsShown()) return found;
    if (!any) any = found;
  }
  return any;
}

// Shows the page of `book` that holds `control` and returns it; none where
// no page holds it.
wxWindow* ShowPageHolding(wxBookCtrlBase& book, wxWindow& control) {
  for (size_t i = 0; i < book.GetPageCount(); ++i) {
    wxWindow* page = book.GetPage(i);
    if (!page->IsDescendant(&control)) continue;
    book.SetSelection(i);
    return page;
  }
  return nullptr;
}

// Scrolls `page` so that `control` is in view, with a little room above it.
void ScrollIntoView(wxScrolledWindow& page, wxWindow& control) {
  const int top = control.GetScreenPosition().y - page.GetScreenPosition().y;
  const int height = page.GetClientSize().y;
  if (top >= 0 && top + control.GetSize().y <= height) return;
  int unitX = 0, unitY = 0;
  page.GetScrollPixelsPerUnit(&unitX, &unitY);
  if (unitY <= 0) return;
  const int startY = page.GetViewStart().y * unitY;
  page.Scroll(-1, std::max(0, startY + top - 10) / unitY);
}

// Takes the selection from every text field under `root` but `kept`. A
// field keeps its selection when the focus leaves it, and the toolkit
// focuses the first field of a page it turns to, on many desktops selecting
// its text: the refused field, empty, would show none and another field's
// text would look like the one to change.
void SelectNothingBut(wxWindow& root, const wxWindow* kept) {
  for (wxWindow* child : root.GetChildren()) {
    if (child->IsTopLevel()) continue;
    long from = 0, to = 0;
    auto* text = dynamic_cast<wxTextEntry*>(child);
    if (text && child != kept) text->GetSelection(&from, &to);
    if (from != to) text->SelectNone();
    SelectNothingBut(*child, kept);
  }
}

}  // namespace

void TurnToField(wxBookCtrlBase& book, wxWindow& root, int field) {
  wxWindow* control = field != 0 ? ShownControl(&root, field) : nullptr;
  if (!control) return;
  if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(ShowPageHolding(book, *control)))
    ScrollIntoView(*scrolled, *control);
  control->SetFocus();
  SelectNothingBut(root, control);
  if (auto* text = dynamic_cast<wxTextEntry*>(control)) text->SelectAll();
}
