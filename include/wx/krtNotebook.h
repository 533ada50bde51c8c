#pragma once
#include <wx/notebook.h>

// A notebook that lets the mouse wheel through only over its selected page,
// so that the wheel never flips through the tabs.
class krtNotebook : public wxNotebook {
 public:
  using wxNotebook::wxNotebook;

 private:
  void OnMouseWheel(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};
