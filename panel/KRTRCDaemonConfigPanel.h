#pragma once
#include <vector>

#include <wx/krtWx.h>

class krtNotebook;
class KRTRCDaemonOverviewPanel;
class KRTRCMainDialog;
class KRTRemoteConnection;

// One page of the main window's notebook: a logged-in service's page (with
// its connection and overview row) or, without them, the "Overview" page.
// Whoever creates a page deletes it; the notebook only holds it. A service
// page stands at 1 + the number of services listed before it that have a
// page; the Overview page stays last.
class KRTRCDaemonConfigPanel : public krtPanel {
 public:
  static const int kPageId = 21000;

  KRTRCDaemonConfigPanel(KRTRCMainDialog* mainDialog, krtNotebook* notebook, KRTRCDaemonOverviewPanel* overviewRow,
                         KRTRemoteConnection* connection);
  ~KRTRCDaemonConfigPanel() override;

  void Init();
  // Replaces the page's connection reference.
  void SetConnection(KRTRemoteConnection* value);
  // The periodic refresh, with the tick phase 0..3.
  void UpdateView(int phase);

  KRTRemoteConnection* GetConnection() const { return connection; }
  KRTRCDaemonOverviewPanel* GetOverviewRow() const { return overviewRow; }

 private:
  void CreateControls();
  // The page's notebook position when it is inserted.
  size_t InsertPosition() const;

  std::vector<wxWindow*> statusWindows;
  std::vector<wxWindow*> summaryWindows;
  wxWindow* preferencesWindow = nullptr;
  KRTRCMainDialog* mainDialog = nullptr;
  KRTRCDaemonOverviewPanel* overviewRow = nullptr;
  KRTRemoteConnection* connection = nullptr;

  wxDECLARE_CLASS(KRTRCDaemonConfigPanel);
  wxDECLARE_EVENT_TABLE();
};
