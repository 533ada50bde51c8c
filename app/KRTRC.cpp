#include "app/KRTRC.h"

#include <wx/frame.h>
#include <wx/image.h>

bool KRTRC::OnInit() {
  wxInitAllImageHandlers();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "KRT Remote Control");
  frame->Show();
  return true;
}
