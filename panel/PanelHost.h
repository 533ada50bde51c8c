#pragma once
// What a unit-group page needs of the window that holds it and of its
// service's overview row. The program's main window and rows implement
// these, so that the page knows nothing of them beyond this file.
#include <functional>
#include <vector>

class krtNotebook;
class wxWindow;
class KRTRCDaemonConfigPanel;
class KRTRemoteConnection;
class KRTRemoteControl;

// A known service's row, whose page the page may be.
class PanelRow {
 public:
  virtual KRTRemoteConnection* GetConnection() const = 0;
  // The row's page, null while the service has none.
  virtual KRTRCDaemonConfigPanel* GetConfigPanel() const = 0;
  // Lets the service go; asks about running groups first and returns false
  // when the user keeps it.
  virtual bool Disconnect() = 0;

 protected:
  ~PanelRow() = default;
};

class PanelHost {
 public:
  virtual KRTRemoteControl* GetRemoteControl() const = 0;
  // The notebook the pages stand in.
  virtual krtNotebook* GetNotebook() const = 0;
  // Lays the notebook out again after a page came, went, was first built or
  // first drawn; a window smaller than its pages now need grows to them.
  // Nothing a page shows later calls it: the window keeps the size and place
  // the user gave it.
  virtual void FitPages() = 0;
  // The known services' rows in their order on the "Main" page.
  virtual std::vector<PanelRow*> GetPanelRows() const = 0;
  // Runs modal work now, or, while a tick holds the link's lock, right after
  // the tick has let go of it; work of an `owner` gone by then is dropped.
  virtual void RunModal(wxWindow* owner, std::function<void()> work) = 0;

 protected:
  ~PanelHost() = default;
};
