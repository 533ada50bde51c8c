#pragma once
// The windows that act on one service end with it. When a service drops out
// while a question, a file chooser or an editor of it is open, each ends as
// its Escape key would (No, Cancel), innermost first, and the user is told
// once that the connection was lost and nothing was changed. A window left
// open would act on a connection that is gone, and one whose owner hid it
// would sink below the main window while its modal loop held the program.
//
// A modal dialog acts on the service of the first window, itself or one it
// stands over, that serves one (ServiceWindow); else on the service of the
// innermost ServiceScope alive as it opens; else on none.
#include <wx/string.h>

class KRTRemoteConnection;
class wxWindow;

// What was open when a service went, as the user is told.
enum class GoneWhile { kQuestion, kFileDialog, kEditing, kPreferences, kWindow };

// "The connection to the service was lost\nwhile …:\nnothing was changed."
wxString ServiceGoneText(GoneWhile what);

// A window that serves one service: the dialogs over it act on that
// service, and so does the window itself when it runs modally.
class ServiceWindow {
 public:
  virtual const KRTRemoteConnection* ServedService() const = 0;
  // How the user is told when the window ends with its service.
  virtual GoneWhile WhileOpen() const { return GoneWhile::kWindow; }

 protected:
  ~ServiceWindow() = default;
};

// While it lives, a dialog that opens acts on `service` unless it stands
// over a ServiceWindow. Null stands for none, so that work run inside a
// handler of a service (the tick's, a notice) is no part of that service.
class ServiceScope {
 public:
  explicit ServiceScope(const KRTRemoteConnection* service);
  ~ServiceScope();
  ServiceScope(const ServiceScope&) = delete;
  ServiceScope& operator=(const ServiceScope&) = delete;
};

// The service a dialog that opens now acts on; null for none.
const KRTRemoteConnection* ServiceActedOnBy(wxWindow* dialog);

// The service dropped out: its dialogs end, one at a time from the
// innermost, as only the running modal loop can be left; one that is not
// innermost waits for the dialogs over it. Once none is left and no scope
// of the service runs, the user is told (ShowServiceGoneBox) if any ended.
// Nothing runs modally here: the caller may hold the link's lock.
void EndServiceWindows(const KRTRemoteConnection* service);
// As EndServiceWindows, where a window of the service that is not modal
// (its preferences) closed with it too: the user hears of that as well.
void EndServiceWindows(const KRTRemoteConnection* service, GoneWhile alsoClosed);

// Tells the user that `service` went while `what` was open and nothing was
// written, over the program's main window (the window that asked may be
// hidden by then); once for a service whose windows are ending.
void ShowServiceGoneBox(GoneWhile what, const KRTRemoteConnection* service);
