#pragma once
#include <wx/dialog.h>

#include <array>
#include <vector>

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
// windows and calls UpdateValues on every tick.
class KRTRCStatsSummaryDialog : public wxDialog {
 public:
  enum {
    kDialogId = 27000,
    kPanelId = 27001,
    kCloseId = 27100,
    kFirstFieldId = 27500,
  };

  // `group` null sums every group of the connection's service. `openList` is
  // the owner's list of open summary windows, which the window leaves when
  // it closes; none for a window without an owner.
  KRTRCStatsSummaryDialog(wxWindow* owner, KRTRemoteConnection* connection, KRTUnitGroup* group,
                          std::vector<wxWindow*>* openList = nullptr);
  ~KRTRCStatsSummaryDialog() override;

  // The tick: sums the model and redraws when the runtime second changed.
  void UpdateValues();
  // Takes the window out of its owner's list, hides it and destroys it.
  void CloseWindow();

  KRTUnitGroup* GetGroup() const { return group; }
  krtStaticText* GetHeading() const { return heading; }
  krtValueText* GetFigure(SummaryFigure figure) const { return figures[figure].Control(); }
  krtButton* GetCloseButton() const { return closeButton; }

  // Handlers (public for the tests, which drive them like the toolkit).
  void OnClose(wxCloseEvent& event);
  void OnCloseButton(wxCommandEvent& event);

 private:
  void CreateControls();
  void AddFigureRow(wxBoxSizer* sizer, const wxString& label, SummaryFigure figure, const wxString& firstText,
                    const wxString& tooltip);
  SummaryTotals SumTotals() const;

  KRTUnitGroup* group = nullptr;
  KRTRemoteConnection* connection = nullptr;
  std::vector<wxWindow*>* openList = nullptr;
  SummaryFigures summary;

  krtTextCtrl* firstField = nullptr;
  krtPanel* panel = nullptr;
  krtStaticText* heading = nullptr;
  std::array<ShownText, kSummaryFigureCount> figures;
  krtButton* closeButton = nullptr;

  wxDECLARE_CLASS(KRTRCStatsSummaryDialog);
  wxDECLARE_EVENT_TABLE();
};
