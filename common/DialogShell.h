#pragma once
// What every window of the program builds the same way: its own images by
// name, the Cancel/OK row at a dialog's foot and the OK/Cancel pair inside a
// page, and the one way a modeless window tells its owner that it has gone.
#include <cstddef>
#include <functional>
#include <initializer_list>

#include <wx/bitmap.h>
#include <wx/defs.h>

class krtButton;
class KRTUnitGroup;
class wxSizer;
class wxBookCtrlBase;
class wxTopLevelWindow;
class wxString;
class wxWindow;

// The compiled-in image `name` when the window lists it among its own
// `names`, the null bitmap for any other name (compared whole, case
// included).
wxBitmap ListedImage(const wxString& name, const char* const* names, size_t count);
inline wxBitmap ListedImage(const wxString& name, std::initializer_list<const char*> names) {
  return ListedImage(name, names.begin(), names.size());
}
template <size_t N>
wxBitmap ListedImage(const wxString& name, const char* const (&names)[N]) {
  return ListedImage(name, names, N);
}

struct CancelOkButtons {
  krtButton* cancel = nullptr;
  krtButton* ok = nullptr;
};
// How a dialog's row differs from the usual one.
struct CancelOkRow {
  // The sides of the row's 5-pixel border.
  int rowBorders = wxALL;
  // A dialog whose Cancel must pass its own handler gives it its own id.
  int cancelId = wxID_CANCEL;
  // The sides of Cancel's 5-pixel border (OK's is all round).
  int cancelBorders = wxALL;
  // The row spans the dialog's width, a stretching spacer pushing the
  // buttons right, instead of being right-aligned itself.
  bool spanWidth = false;
};
// Adds "Cancel" and "OK" (`okId`, so that the dialog checks before it
// ends) right-aligned in a row of `column`, the dialog's top sizer.
CancelOkButtons AddCancelOkButtons(wxWindow* dialog, wxSizer* column, int okId, const CancelOkRow& row = {});
inline CancelOkButtons AddCancelOkButtons(wxWindow* dialog, wxSizer* column, int okId, int rowBorders) {
  CancelOkRow row;
  row.rowBorders = rowBorders;
  return AddCancelOkButtons(dialog, column, okId, row);
}

// How an inline pair differs from the usual one.
struct InlineOkCancelRow {
  // Each button's border, all round.
  int border = 5;
  // The buttons centre on the row's height.
  bool centred = false;
  // Their text in the frame blue of the Cancel/OK row.
  bool frameBlueText = false;
};
// Adds "OK" (`okId`) and "Cancel" (`cancelId`), in that order, to `row` of a
// page: they take or drop what was typed into the fields above them (a
// user, an interface's alias, a controlled master) and leave the dialog
// open.
CancelOkButtons AddInlineOkCancel(wxWindow* page, wxSizer* row, int okId, int cancelId,
                                  const InlineOkCancelRow& shape = {});

// FitToScreen for contents that the window's sizer lays out, at least as
// wide as the window's title needs in a window manager's title bar, beside
// the bar's icon and buttons: a narrow window's title is cut in its middle
// ("NTP group 0...atus Details").
void FitToScreenWithTitle(wxTopLevelWindow& window);

// A modeless window's close. Its owner sets what is to happen when the
// window goes (leave the owner's list, forget the window); the window's own
// close hides it, runs that once and destroys it.
class ModelessClose {
 public:
  void SetOnClosed(std::function<void()> action) { onClosed = std::move(action); }

 protected:
  ~ModelessClose() = default;
  void CloseModeless(wxWindow* self);

 private:
  std::function<void()> onClosed;
};

// A modeless window that its owner keeps, as the owner sees it: the window
// itself for showing and hiding it, and what the owner asks of it. What a
// kind of window does not have does nothing.
class KeptWindow : public ModelessClose {
 public:
  virtual wxWindow* GetWindow() = 0;
  // The owner's tick, phase 0..3.
  virtual void UpdateOnTick(int) {}
  // What it shows changed in the model and its edits are dropped: it loads
  // them again.
  virtual void Reload() {}
  // The group it shows; null for a window of a whole service.
  virtual KRTUnitGroup* GetGroup() const { return nullptr; }
  void CloseWindow() { CloseModeless(GetWindow()); }

 protected:
  ~KeptWindow() = default;
};

// Turns a dialog to the field its refused OK names, the control of id
// `field` under `root` (the one that shows, where two share the id): shows
// the page of `book` that holds it, scrolled so that it is in view, focuses
// it and selects its text, so that what the user types replaces what was
// refused. Nothing for a field of 0 or one not there.
void TurnToField(wxBookCtrlBase& book, wxWindow& root, int field);
