#pragma once
#include <cstdint>
#include <optional>

#include <wx/krtWx.h>

#include "app/RowView.h"

class wxBoxSizer;
class KRTRCDaemonConfigPanel;
class KRTRCMainDialog;
class KRTRemoteConnection;

// One known service on the main window's "Main" page: its title, a state
// icon and five lines (state, version, CPU, running units, runtime), a menu
// with "Connect" or "Disconnect", and the service's notebook page, which the
// row creates while the service is logged in and deletes when it falls back.
class KRTRCDaemonOverviewPanel : public krtPanel {
 public:
  enum {
    kRowId = 20000,
    kMenuButtonId = 20001,
    kConnectMenuId = 20100,
    kDisconnectMenuId = 20101,
  };
  static const int kRowWidth = 275;

  // The creator sets the main window, the connection and the index, then
  // calls Create and CreateControls.
  KRTRCDaemonOverviewPanel() = default;
  ~KRTRCDaemonOverviewPanel() override;

  void SetMainWindow(KRTRCMainDialog* value) { mainWindow = value; }
  // Adds a reference of the row's own.
  void SetConnection(KRTRemoteConnection* value);
  void SetIndex(uint32_t value) { index = value; }
  bool Create(wxWindow* parent);
  void CreateControls();

  // Refreshes texts, icon and menu button and creates or deletes the page;
  // `phase` is the tick phase 0..3. ShowService does it with what the tick
  // gathered; UpdateStatus reads the service first.
  void UpdateStatus(int phase);
  void ShowService(const RowSnapshot& service, int phase);

  uint32_t GetIndex() const { return index; }
  KRTRemoteConnection* GetConnection() const { return connection; }
  KRTRCDaemonConfigPanel* GetConfigPanel() const { return page; }
  krtStaticText* GetTitle() const { return title; }
  krtValueText* GetStateValue() const { return stateValue; }
  krtValueText* GetVersionValue() const { return versionValue; }
  krtValueText* GetCpuValue() const { return cpuValue; }
  krtValueText* GetUnitsValue() const { return unitsValue; }
  krtValueText* GetRuntimeValue() const { return runtimeValue; }
  krtBitmapButton* GetMenuButton() const { return menuButton; }
  wxBitmap GetStatusBitmap() const;
  static wxBitmap GetBitmapResource(const wxString& name);

  // The actions behind the menu, the double click and the main window: the
  // version check and the connect dialog; the disconnect, which asks about
  // running groups first (false when the user keeps the service); the menu.
  void ConnectService();
  bool Disconnect();
  void ShowContextMenu();

  void OnConnect(wxCommandEvent& event);
  void OnDisconnect(wxCommandEvent& event);
  void OnContextMenu(wxCommandEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);

 private:
  krtValueText* AddLine(wxWindow* parent, wxBoxSizer* sizer, const wxString& label);
  void ShowView(const RowView& view);
  void UpdatePage(int32_t state, int phase);
  void ShowVersionHint();
  bool IsServiceOutdated() const;

  wxBoxSizer* rowSizer = nullptr;
  krtStaticText* title = nullptr;
  krtBitmapButton* menuButton = nullptr;
  krtStaticBitmap* stateIcon = nullptr;
  krtValueText* stateValue = nullptr;
  krtValueText* versionValue = nullptr;
  krtValueText* cpuValue = nullptr;
  krtValueText* unitsValue = nullptr;
  krtValueText* runtimeValue = nullptr;
  uint32_t index = 0;
  KRTRCMainDialog* mainWindow = nullptr;
  KRTRemoteConnection* connection = nullptr;
  KRTRCDaemonConfigPanel* page = nullptr;
  // What the controls show, none before the first refresh.
  std::optional<RowView> shown;

  wxDECLARE_CLASS(KRTRCDaemonOverviewPanel);
  wxDECLARE_EVENT_TABLE();
};
