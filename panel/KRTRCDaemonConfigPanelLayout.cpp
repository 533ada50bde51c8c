// The page's controls: the group area (tool row and grid) over the
// statistics area, both framed in blue.
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "panel/GroupGridTable.h"
#include "panel/KRTRCDaemonConfigPanel.h"

namespace {

// A blue frame panel holding a white inner panel; returns the inner one.
krtPanel* NewFramedPanel(wxWindow* page, wxBoxSizer* outer, wxWindowID innerId, const wxSize& frameSize,
                         long innerStyle) {
  auto* frame = new krtPanel(page, wxID_STATIC, wxDefaultPosition, frameSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                             "panel");
  frame->SetExtraStyle(0);
  frame->SetBackgroundColour(LookFrameBlue());
  outer->Add(frame, 1, wxEXPAND | wxALL, 10);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frame->SetSizer(frameSizer);
  auto* inner = new krtPanel(frame, innerId, wxDefaultPosition, wxDefaultSize, innerStyle, "panel");
  inner->SetForegroundColour(LookFrameBlue());
  inner->SetBackgroundColour(LookPageWhite());
  frameSizer->Add(inner, 1, wxEXPAND | wxALL, 3);
  return inner;
}

// The sizes a window and its children keep from their last measurement.
void ForgetBestSizes(wxWindow* window) {
  window->InvalidateBestSize();
  for (wxWindow* child : window->GetChildren()) ForgetBestSizes(child);
}

}  // namespace

size_t KRTRCDaemonConfigPanel::InsertPosition() const {
  size_t position = 1;
  for (PanelRow* row : host->GetPanelRows()) {
    if (row == overviewRow) break;
    if (row->GetConfigPanel()) ++position;
  }
  return position;
}

void KRTRCDaemonConfigPanel::JoinNotebook() {
  krtNotebook* notebook = host->GetNotebook();
  if (connection)
    notebook->InsertPage(InsertPosition(), this, ToDisplayText(GetAddressText(connection)), false);
  else
    notebook->AddPage(this, wxGetTranslation("Overview"), false);
}

void KRTRCDaemonConfigPanel::BuildControls() {
  if (built) return;
  built = true;
  stale = true;  // nothing shown yet: the first CatchUp fills the page
  SetForegroundColour(LookPageGrey());
  SetBackgroundColour(LookPageWhite());
  SetFont(LookFont(10));
  pageSizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(pageSizer);
  CreateGroupArea(pageSizer);
  CreateStatisticsArea(pageSizer);

  if (connection) {
    std::string name;
    toolRow.ShowService(GetLoginName(connection, &name) ? "User: " + ToDisplayText(name) : wxString("User: Anonymous"));
  } else {
    toolRow.Hide();
  }

  SetUpGrid();
  ResetColumnVisibility();
  host->FitPages();
  FitToSize();
  Bind(wxEVT_PAINT, &KRTRCDaemonConfigPanel::OnFirstPaint, this);
}

// GTK applies the fonts given to the page's texts only when it next draws:
// measured before that, every text took the size of the toolkit's default
// font, and the page was laid out with texts of the wrong size until some
// later layout (such as the group list becoming empty) happened to measure
// them anew. Once the page has been drawn the sizes are true: the page is
// laid out with them, once, and every later layout gives the same result.
void KRTRCDaemonConfigPanel::OnFirstPaint(wxPaintEvent& event) {
  event.Skip();
  Unbind(wxEVT_PAINT, &KRTRCDaemonConfigPanel::OnFirstPaint, this);
  CallAfter([this] {
    ForgetBestSizes(this);
    host->FitPages();
    FitToSize();
  });
}

void KRTRCDaemonConfigPanel::CreateGroupArea(wxBoxSizer* sizer) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 1, wxEXPAND, 5);
  groupPanel = NewFramedPanel(this, row, kGroupPanelId, wxSize(-1, 200),
                              wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN);
  auto* groupSizer = new wxBoxSizer(wxVERTICAL);
  groupPanel->SetSizer(groupSizer);
  toolRow.Create(groupPanel, groupSizer, kToolButtonId, kUserTextId, ToolActions());
  CreateGrid(groupSizer);
  // A click beside the grid drops the selection.
  groupPanel->Bind(wxEVT_LEFT_UP, &KRTRCDaemonConfigPanel::OnClearSelection, this);
}

ToolRow::Actions KRTRCDaemonConfigPanel::ToolActions() {
  ToolRow::Actions actions;
  actions[kBtnAddGroup] = [this] { AddGroup(); };
  actions[kBtnEditGroup] = [this] { EditSelectedGroup(); };
  actions[kBtnDeleteGroups] = [this] { DeleteSelectedGroups(); };
  actions[kBtnDeleteAllGroups] = [this] { DeleteAllGroups(); };
  actions[kBtnOpenConfiguration] = [this] { OpenConfiguration(); };
  actions[kBtnSaveConfiguration] = [this] { SaveConfiguration(); };
  actions[kBtnStartAllGroups] = [this] { StartAllGroups(); };
  actions[kBtnStopAllGroups] = [this] { StopAllGroups(); };
  actions[kBtnStartGroups] = [this] { StartSelectedGroups(); };
  actions[kBtnStopGroups] = [this] { StopSelectedGroups(); };
  actions[kBtnStatusDetails] = [this] { ShowStatusDetails(); };
  actions[kBtnStatisticsSummary] = [this] { ShowStatisticsSummary(); };
  actions[kBtnResetAllStatistics] = [this] { ResetAllStatistics(); };
  actions[kBtnResetStatistics] = [this] { ResetSelectedStatistics(); };
  actions[kBtnPreferences] = [this] { OpenPreferences(); };
  actions[kBtnDisconnect] = [this] { DisconnectService(); };
  return actions;
}

void KRTRCDaemonConfigPanel::CreateGrid(wxBoxSizer* groupSizer) {
  auto* gridSizer = new wxBoxSizer(wxHORIZONTAL);
  groupSizer->Add(gridSizer, 1, wxEXPAND | wxALL, 10);
  grid = new krtGrid(groupPanel, kGridId, wxDefaultPosition, wxSize(-1, 100),
                     wxVSCROLL | wxHSCROLL | wxBORDER_SIMPLE | wxCLIP_CHILDREN, "grid");
  // The grid scrolls, and its columns are spread over whatever width it
  // gets: their widths are no width the page needs (a window that took
  // them for one would keep whatever width it once had).
  grid->SetMinSize(wxSize(0, 100));
  grid->SetFont(LookFont(9));
  grid->SetDefaultColSize(0, false);
  grid->SetDefaultRowSize(25, false);
  grid->SetColLabelSize(30);
  grid->SetRowLabelSize(0);
  gridSizer->Add(grid, 1, wxEXPAND, 5);
}

void KRTRCDaemonConfigPanel::SetUpGrid() {
  grid->SetLabelFont(LookFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, wxFONTFAMILY_DEFAULT));
  grid->SetDefaultCellFont(LookFont(8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, wxFONTFAMILY_DEFAULT));
  grid->HideRowLabels();
  grid->DisableCellEditControl();
  grid->EnableEditing(false);
  grid->EnableGridLines(false);
  grid->EnableDragCell(false);
  grid->EnableDragColMove(false);
  grid->EnableDragColSize(false);
  grid->EnableDragGridSize(false);
  grid->EnableDragRowSize(false);
  grid->SetLabelBackgroundColour(LookFrameBlue());
  grid->SetLabelTextColour(LookHeaderWhite());
  grid->SetDefaultCellBackgroundColour(LookListBlue());
  grid->SetDefaultCellTextColour(LookFrameBlue());
  grid->SetCellHighlightPenWidth(0);
  // Selected rows must read well in both states: without the focus the grid
  // draws them on the theme's light button shadow, with the same text
  // colour as with the focus, so that colour is dark and the background
  // with the focus light.
  grid->SetSelectionBackground(LookPageWhite());
  grid->SetSelectionForeground(LookFrameBlue());
  grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  // A text wider than its column is cut with an ellipsis and shown whole
  // in the cell's tooltip, never drawn over its neighbours.
  grid->SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
  // The grid asks the table for the rows it draws: a service may hold tens
  // of thousands of groups.
  table = new GroupGridTable();
  grid->SetTable(table, true, wxGrid::wxGridSelectRows);
  grid->GetGridWindow()->Bind(wxEVT_MOTION, &KRTRCDaemonConfigPanel::OnGridMotion, this);
  grid->GetGridWindow()->Bind(wxEVT_LEAVE_WINDOW, &KRTRCDaemonConfigPanel::OnGridLeave, this);
  const wxBitmap ball = KRTGetGridBall(true);
  if (ball.IsOk()) ballWidth = ball.GetWidth();
}

void KRTRCDaemonConfigPanel::CreateStatisticsArea(wxBoxSizer* sizer) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxEXPAND, 5);
  krtPanel* panel = NewFramedPanel(this, row, kStatisticsPanelId, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
  statistics.Create(panel, kStatisticsTitleId, kSaveStatisticsId, kStatisticsValueId, [this] { SaveStatistics(); });
  // A click beside the values drops the grid's selection.
  panel->Bind(wxEVT_LEFT_UP, &KRTRCDaemonConfigPanel::OnClearSelection, this);
}
