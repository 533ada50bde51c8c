#pragma once
#include <wx/app.h>

class KRTRCMainDialog;

// The application object: prepares what the whole program needs, then
// creates and shows the one main window. Command-line arguments are ignored
// (with a word on stderr; app/CommandLine.h).
class KRTRC : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;

 private:
  // Not owned: the window destroys itself (close box, termination signal).
  KRTRCMainDialog* mainWindow = nullptr;

  wxDECLARE_CLASS(KRTRC);
};

wxDECLARE_APP(KRTRC);
