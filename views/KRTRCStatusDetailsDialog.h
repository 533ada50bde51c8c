#pragma once
#include <wx/dialog.h>

#include <array>
#include <string>
#include <vector>

#include "common/DialogShell.h"
#include "model/KRTUnitGroup.h"
#include "views/NtpViewTexts.h"
#include "views/PtpViewTexts.h"
#include "views/ShownText.h"
#include "views/StatusParts.h"
#include "views/StatusSnapshot.h"
#include "views/UnitSelection.h"
#include "views/VirtualChoice.h"

class krtButton;
class krtListBox;
class krtListCtrl;
class krtModernButton;
class krtPanel;
class krtValueText;
class KRTRemoteConnection;
class wxBoxSizer;

// The modeless window with the live status of one unit group's units: for an
// NTP group the polling settings and what the chosen unit learnt from its
// server; for a PTP group the port-state counts, the chosen unit's port state
// and, by transmission type and clock mode, its master, its unicast slaves or
// the masters available to it.
//
// The page that opens it keeps it in its list of open status windows (the
// window tells it through SetOnClosed when it goes) and calls UpdateStatus
// on every tick; the window has no timer of its own. It
// holds a reference to its group and to its connection until it is deleted,
// so both outlive a group deleted from the service while the window is open.
class KRTRCStatusDetailsDialog : public wxDialog, public KeptWindow {
 public:
  enum {
    kDialogId = 23000,
    kCloseId = 23001,
    kNtpPanelId = 23100,
    kNtpChoiceId = 23102,
    kPtpPanelId = 23200,
    kPtpChoiceId = 23202,
    kMasterPanelId = 23300,
    kSlavePanelId = 23400,
    kSlaveListId = 23401,
    kControlledMasterPanelId = 23500,
    kMasterListId = 23501,
  };
  static const char* const kLeftArrowImage;
  static const char* const kRightArrowImage;

  KRTRCStatusDetailsDialog(wxWindow* owner, KRTUnitGroup* group, KRTRemoteConnection* connection);
  ~KRTRCStatusDetailsDialog() override;

  // The two arrow images by name; the null bitmap for any other name.
  static wxBitmap GetBitmapResource(const wxString& name);

  // The tick: refills the unit choice when asked to, queues the unit-data
  // requests in phases 0 and 2 and redraws the chosen unit.
  void UpdateStatus(int phase);
  wxWindow* GetWindow() override { return this; }
  void UpdateOnTick(int phase) override { UpdateStatus(phase); }
  KRTUnitGroup* GetGroup() const override { return group; }
  // Handlers (public for the tests, which drive them like the toolkit).
  void OnClose(wxCloseEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnPrevNtpUnit(wxMouseEvent& event);
  void OnNextNtpUnit(wxMouseEvent& event);
  void OnPrevPtpUnit(wxMouseEvent& event);
  void OnNextPtpUnit(wxMouseEvent& event);
  void OnNtpDeviceChoice(wxCommandEvent& event);
  void OnPtpDeviceChoice(wxCommandEvent& event);
  void OnSlaveSelected(wxCommandEvent& event);

 private:
  // Its tests read the parts, choices, arrows, lists and value texts.
  friend class StatusDetailsTestAccess;

  // Layout (KRTRCStatusDetailsDialogLayout.cpp).
  void CreateControls();
  krtPanel* NewPart(wxBoxSizer* row, int id, int proportion, int flags);
  void CreateNtpPart(wxBoxSizer* row);
  void CreatePtpPart(wxBoxSizer* row);
  void CreateMasterPart(wxBoxSizer* row);
  void CreateSlavePart(wxBoxSizer* row);
  void CreateControlledMasterPart(wxBoxSizer* row);
  krtModernButton* NewArrow(krtPanel* part, const char* image);
  VirtualChoice* AddUnitRow(krtPanel* part, wxBoxSizer* sizer, int choiceId, krtModernButton** left,
                            krtModernButton** right);
  void ShowParts();
  void BindArrows();

  // The tick and the views (KRTRCStatusDetailsDialogViews.cpp).
  VirtualChoice* UnitChoice(int32_t kind) const;
  StatusTickSnapshot ReadTick() const;
  void FillUnits(VirtualChoice* choice, std::vector<std::string> texts, int selection);
  void QueueRequests(int phase, const StatusTickSnapshot& tick);
  void StepUnit(VirtualChoice* choice, ArrowStep step);
  void ShowArrows(krtModernButton* left, krtModernButton* right, int selected, int count);
  void ShowNtpUnit(const NtpUnitSnapshot& unit);
  void ShowPtpUnit(const PtpUnitSnapshot& unit);
  void ShowPortStateCounts(const std::array<uint32_t, kKRTPortStateCount>& counts);
  void ShowMaster(const PtpMasterTexts& texts);
  void ShowSlaves(const std::vector<PtpSlaveValues>& slaves);
  void ShowSlaveDetails(const std::vector<PtpSlaveValues>& slaves);
  void ShowControlledMasters(const std::vector<PtpControlledMasterValues>& masters);

  KRTUnitGroup* group = nullptr;
  KRTRemoteConnection* connection = nullptr;
  StatusParts parts;

  krtPanel* ntpPart = nullptr;
  krtPanel* ptpPart = nullptr;
  krtPanel* masterPart = nullptr;
  krtPanel* slavePart = nullptr;
  krtPanel* controlledMasterPart = nullptr;
  VirtualChoice* ntpChoice = nullptr;
  VirtualChoice* ptpChoice = nullptr;
  krtModernButton* ntpLeft = nullptr;
  krtModernButton* ntpRight = nullptr;
  krtModernButton* ptpLeft = nullptr;
  krtModernButton* ptpRight = nullptr;
  krtListBox* slaveList = nullptr;
  krtListCtrl* masterList = nullptr;
  krtButton* closeButton = nullptr;

  std::array<ShownText, kNtpValueCount> ntpValues;
  std::array<ShownText, kKRTPortStateCount> portStateCounts;
  ShownText portState;
  std::array<ShownText, kMasterValueCount> masterValues;
  ShownText slaveCount;
  std::array<ShownText, kSlaveDetailCount> slaveDetails;
  ShownText masterCount;

  // What the unit choices and the master list hold, so that a tick compares
  // texts instead of reading the controls back.
  std::vector<std::string> ntpItems;
  std::vector<std::string> ptpItems;
  std::vector<PtpControlledMasterRow> masterRows;

  wxDECLARE_CLASS(KRTRCStatusDetailsDialog);
  wxDECLARE_EVENT_TABLE();
};
