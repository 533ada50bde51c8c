#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "editor/UnitGroupDialogPages.h"

class krtButton;
class krtNotebook;
class krtPanel;
class wxBoxSizer;
class KRTPTPUnicastControlledMaster;
class KRTRemoteConnection;
class KRTUnitGroup;

// The modal editor of one unit group of a service: Add defines a new group
// (from a template, or a default one when the service has none), Edit
// changes the model's own group. The caller runs ShowModal and, on wxID_OK,
// takes the working group; it deletes the dialog in every case. Only OK
// writes the working group: Cancel and the close box leave it as it was.
class KRTRCUnitGroupDialog : public wxDialog {
 public:
  enum {
    kDialogId = 22000,
    kCancelId = 22001,
    kOkId = 22002,
  };

  // `connection` is never null; `group` is the template (Add) or the group
  // to edit (Edit), or null for Add on a service without groups.
  KRTRCUnitGroupDialog(wxWindow* parent, KRTRemoteConnection* connection, KRTUnitGroup* group, bool edit);
  ~KRTRCUnitGroupDialog() override;

  // Borrowed: the caller adds a reference of its own to keep it.
  KRTUnitGroup* GetUnitGroup() const { return workingGroup; }
  KRTRemoteConnection* GetConnection() const { return connection; }
  bool IsEdit() const { return edit; }

  void Init();
  void SetConnection(KRTRemoteConnection* value);
  void SetUnitGroup(KRTUnitGroup* value);
  // Inserts a page at its notebook position (not selected); a page that is
  // already there stays as it is.
  void ShowPage(int page);
  krtNotebook* GetNotebook() const { return notebook; }
  krtPanel* GetPagePanel(UnitGroupDialogPage page) const { return pagePanels[page]; }

  void OnCancel(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

 private:
  void CreateControls();
  void CreatePage(UnitGroupDialogPage page);
  void CreateButtonRow();

  wxBoxSizer* topSizer = nullptr;
  krtNotebook* notebook = nullptr;
  std::array<krtPanel*, kUnitGroupDialogPageCount> pagePanels{};
  std::array<wxBoxSizer*, kUnitGroupDialogPageCount> pageSizers{};
  krtButton* cancelButton = nullptr;
  krtButton* okButton = nullptr;
  bool edit = false;
  KRTRemoteConnection* connection = nullptr;
  KRTUnitGroup* workingGroup = nullptr;
  // The controlled masters being edited, per network protocol (IEEE 802.3,
  // IPv4, IPv6), one reference per entry.
  std::array<std::vector<KRTPTPUnicastControlledMaster*>, 3> controlledMasters;
  // Kept across switches of the PTP transmission type; -1 is none.
  int32_t rememberedClockType = -1;
  int32_t rememberedProfile = -1;
  // The controlled-master editor: open, adding (rather than editing one),
  // and whether the lists changed.
  uint8_t controllerEditorOpen = 0;
  uint8_t controllerAddMode = 0;
  uint8_t controllersChanged = 0;

  wxDECLARE_CLASS(KRTRCUnitGroupDialog);
  wxDECLARE_EVENT_TABLE();
};
