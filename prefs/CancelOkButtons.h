#pragma once
// The Cancel and OK buttons at the foot of a preferences dialog, right-aligned.
class krtButton;
class wxSizer;
class wxWindow;

struct CancelOkButtons {
  krtButton* cancel = nullptr;
  krtButton* ok = nullptr;
};

// Adds them to `column` (the dialog's top sizer); OK gets `okId`, so that
// the dialog checks its pages before it ends.
CancelOkButtons AddCancelOkButtons(wxWindow* dialog, wxSizer* column, int okId);
