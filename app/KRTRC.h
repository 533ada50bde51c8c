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
  // Left to right, as the program's English texts read. The toolkit's answer
  // is the same for the locale the program runs in, but it builds a table of
  // every language it knows to find it: a few milliseconds of every start.
  wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }

 private:
  // Not owned: the window destroys itself (close box, termination signal).
  KRTRCMainDialog* mainWindow = nullptr;

  wxDECLARE_CLASS(KRTRC);
};

wxDECLARE_APP(KRTRC);
