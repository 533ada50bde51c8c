#pragma once
#include <wx/dialog.h>

#include <array>
#include <optional>
#include <vector>

#include "common/BackgroundPass.h"
#include "common/DialogShell.h"
#include "views/ShownText.h"
#include "views/SummaryFigures.h"

class krtButton;
class krtPanel;
class krtStaticText;
class krtValueText;
class krtTextCtrl;
class KRTRemoteConnection;
class KRTUnitGroup;
class wxBoxSizer;

// The small modeless window that sums up the traffic of one unit group, or
// of all groups of one service: units running, packets sent and received in
// the last second and on average, and the runtime. It only reads the model
// (the page requests the statistics) and redraws when the runtime second
// moves on. The page that opens it keeps it in its list of open summary
// windows (the window tells it through SetOnClosed when it goes) and calls
// UpdateValues on every tick.
class KRTRCStatsSummaryDialog : public wxDialog, public KeptWindow {
 public:
  enum {
    kDialogId = 27000,
    kPanelId = 27001,
    kCloseId = 27100,
    kFirstFieldId = 27500,
  };

  // `group` null sums every group of the connection's service.
  KRTRCStatsSummaryDialog(wxWindow* owner, KRTRemoteConnection* connection, KRTUnitGroup* group);
  ~KRTRCStatsSummaryDialog() override;

  // The tick: sums the model and redraws when the runtime second changed.
  void UpdateValues();
  wxWindow* GetWindow() override { return this; }
  void UpdateOnTick(int) override { UpdateValues(); }
  KRTUnitGroup* GetGroup() const override { return group; }

  // Handlers (public for the tests, which drive them like the toolkit).
  void OnClose(wxCloseEvent& event);
  void OnCloseButton(wxCommandEvent& event);

 private:
  // Its tests read the heading and the figures.
  friend class StatsSummaryTestAccess;

  void CreateControls();
  void AddFigureRow(wxBoxSizer* sizer, const wxString& label, SummaryFigure figure, const wxString& firstText,
                    const wxString& tooltip);
  std::optional<SummaryTotals> SumTotals();

  KRTUnitGroup* group = nullptr;
  KRTRemoteConnection* connection = nullptr;
  SummaryFigures summary;
  // The sums over a service of many groups.
  BackgroundPass<SummaryTotals> servicePass;

  krtTextCtrl* firstField = nullptr;
  krtPanel* panel = nullptr;
  krtStaticText* heading = nullptr;
  std::array<ShownText, kSummaryFigureCount> figures;
  krtButton* closeButton = nullptr;

  wxDECLARE_CLASS(KRTRCStatsSummaryDialog);
  wxDECLARE_EVENT_TABLE();
};
