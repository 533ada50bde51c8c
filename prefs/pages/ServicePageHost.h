#pragma once
// What a page of the service preferences may ask of the dialog that holds
// it: the working copy it shows and edits, the connection of the service it
// serves, whether the window still serves that service after a modal step,
// how a file is chosen, the window its boxes stand over and the turn to a
// refused field. A page knows nothing else of the dialog.
#include "common/FileChooser.h"

class KRTRemoteConnection;
class wxWindow;
struct ServiceWorkingCopy;

class ServicePageHost {
 public:
  virtual ServiceWorkingCopy& WorkingCopy() = 0;
  // The service's connection (its model, the login's name); null once the
  // window has let go of it.
  virtual KRTRemoteConnection* Connection() const = 0;
  // After a modal step: the window is still there for its service. Its page
  // hides it when the service drops out (and destroys it later), so a
  // hidden window acts on nothing, and neither does one whose connection is
  // no longer logged in.
  virtual bool ServesItsService() const = 0;
  // The toolkit's file dialog, or the stand-in a test set.
  virtual const FileChooser& ChooseFile() const = 0;
  // The parent of the pages' message boxes and file dialogs.
  virtual wxWindow* Window() = 0;
  // Before a refusal of a page's own OK: the control of `field` (an id of
  // ServicePreferencesIds) focused, its text selected and no other's, as
  // the dialog's OK turns to the field it refuses.
  virtual void TurnToRefusedField(int field) = 0;

 protected:
  ~ServicePageHost() = default;
};
