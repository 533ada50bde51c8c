#include "app/KRTRC.h"

#include <csignal>
#include <cstdio>
#include <string>

#include <wx/image.h>

#include "app/FontWarmUp.h"
#include "app/IdleWork.h"
#include "app/KRTRCMainDialog.h"
#include "app/ProgramWindows.h"
#include "app/RecordKeyNotes.h"
#include "app/TerminationSignal.h"
#include "common/OpenModalDialogs.h"
#include "model/RecordCipher.h"

wxIMPLEMENT_CLASS(KRTRC, wxApp);

bool KRTRC::OnInit() {
  StartReadingFontConfiguration();
  std::fputs(RecordKeyStartNote(RecordKeyFilePath(), RecordKeyIgnoredReason(CurrentRecordKeyCheck())).c_str(), stderr);
  // Marked now, acted on once the window watches the pipe: the link's start
  // (restoring saved connections) can take a while.
  InstallTerminationSignalHandler();
  wxImage::AddHandler(new wxXPMHandler);
  wxImage::AddHandler(new wxPNGHandler);
  wxImage::AddHandler(new wxJPEGHandler);
  wxImage::AddHandler(new wxGIFHandler);
  // A service that closes its end must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  SendIdleWorkOnlyWhereAsked();
  InstallProgramWindows();
  OpenModalDialogs();  // tracks every dialog from the first
  mainWindow = new KRTRCMainDialog(nullptr, wxGetTranslation("KRT Remote Control"));
  mainWindow->WatchTerminationSignals();
  mainWindow->Show();
  return true;
}

int KRTRC::OnExit() {
  wxApp::OnExit();
  return 0;
}
