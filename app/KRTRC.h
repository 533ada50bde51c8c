#pragma once
#include <wx/app.h>

// The application object: arguments are ignored.
class KRTRC : public wxApp {
 public:
  bool OnInit() override;
};

wxDECLARE_APP(KRTRC);
