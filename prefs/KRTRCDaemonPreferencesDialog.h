#pragma once
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "common/DialogShell.h"
#include "common/FileChooser.h"
#include "common/ServiceWindows.h"
#include "prefs/ServicePreferencesIds.h"
#include "prefs/ServiceWorkingCopy.h"
#include "prefs/pages/ServiceAddressingPage.h"
#include "prefs/pages/ServiceGeneralPage.h"
#include "prefs/pages/ServiceInterfacesPage.h"
#include "prefs/pages/ServicePageHost.h"
#include "prefs/pages/ServiceStatisticsPage.h"
#include "prefs/pages/ServiceUsersPage.h"

class krtNotebook;
class KRTRemoteConnection;

// The modeless window in which a user edits one service's settings, users,
// interface aliases, address limits and statistics output, each on a page
// of its own (prefs/pages/). It works on a private working copy of them;
// only OK writes the copy into the service's model and sends it to the
// service. The page that opened it keeps it: the dialog tells the page when
// it closes (title bar or a successful OK), so that the page lets go of it.
// Cancel only hides it. It serves its service: a question or file chooser
// over it ends when the service drops out.
class KRTRCDaemonPreferencesDialog : public wxDialog,
                                     public KeptWindow,
                                     public ServiceWindow,
                                     public ServicePreferencesIds,
                                     private ServicePageHost {
 public:
  // Builds the window over `owner` (the page that keeps it), loaded from the
  // connection's service model. The caller shows it.
  KRTRCDaemonPreferencesDialog(wxWindow* owner, KRTRemoteConnection* connection);
  ~KRTRCDaemonPreferencesDialog() override;

  // Holds the connection (null lets go) and loads the working copy from its
  // model; the former copies are dropped.
  void SetConnection(KRTRemoteConnection* value);
  // The service's settings changed and the edits are discarded: the copy is
  // loaded again and every page shows it, the lists refilled; the pages'
  // modes stay.
  void Reload() override;
  wxWindow* GetWindow() override { return this; }
  const KRTRemoteConnection* ServedService() const override { return connection; }

  // The images of the pages' image buttons; the null bitmap for any other
  // name.
  static wxBitmap GetBitmapResource(const wxString& name);

  // Hidden (its page went with its service, or Cancel): a question of its
  // own still open ends as No.
  bool Show(bool show = true) override;

 private:
  // tests/support: the working copy, which no control shows whole, and a
  // stand-in for the file dialog.
  friend struct ServicePreferencesTestAccess;

  void CreateControls();
  // A notebook page of `id` built by `page`.
  void AddPage(ServicePage& page, int id, const wxString& title);
  void LoadPages();

  // Nothing is written: the edits are dropped with the window.
  void OnClose(wxCloseEvent& event);
  void OnOK(wxCommandEvent& event);

  // ServicePageHost.
  ServiceWorkingCopy& WorkingCopy() override { return copy; }
  KRTRemoteConnection* Connection() const override { return connection; }
  bool ServesItsService() const override;
  const FileChooser& ChooseFile() const override { return chooseFile; }
  wxWindow* Window() override { return this; }
  void TurnToRefusedField(int field) override;

  krtNotebook* notebook = nullptr;
  // In the notebook's order.
  ServiceGeneralPage generalPage{*this};
  ServiceUsersPage usersPage{*this};
  ServiceInterfacesPage interfacesPage{*this};
  ServiceAddressingPage addressingPage{*this};
  ServiceStatisticsPage statisticsPage{*this};

  KRTRemoteConnection* connection = nullptr;  // one reference
  // How the file buttons ask for a file.
  FileChooser chooseFile = ChooseWithFileDialog;
  ServiceWorkingCopy copy;

  wxDECLARE_CLASS(KRTRCDaemonPreferencesDialog);
  wxDECLARE_EVENT_TABLE();
};
