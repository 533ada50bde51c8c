// The page's controls: the group area (tool row and grid) over the
// statistics area, both framed in blue.
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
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

// A service's page goes after the Overview and the pages of the rows above
// its own, so that the tabs keep the rows' order.
size_t PagePositionOf(PanelHost* host, PanelRow* overviewRow) {
  size_t position = 1;
  for (PanelRow* row : host->GetPanelRows()) {
    if (row == overviewRow) break;
    if (row->GetConfigPanel()) ++position;
  }
  return position;
}

}  // namespace

void KRTRCDaemonConfigPanel::JoinNotebook() {
  krtNotebook* notebook = host->GetNotebook();
  if (connection)
    notebook->InsertPage(PagePositionOf(host, overviewRow), this, ToDisplayText(GetAddressText(connection)), false);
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

  groupGrid.SetUp();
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
  toolRow.Create(groupPanel, groupSizer, kToolButtonId, kUserTextId, kNoticeId, ToolActions());
  GroupGrid::Actions actions;
  actions.open = [this](int row) { OpenRow(row); };
  actions.remove = [this] { DeleteSelectedGroups(); };
  actions.selected = [this] { ShowGroups(); };
  actions.menu = [this](int row, const wxPoint& at) { ShowRowMenu(row, at); };
  groupGrid.Create(groupPanel, groupSizer, this, {kGridId, kToggleColumnMenuId, kResetColumnsMenuId}, connection,
                   host->GetRemoteControl(), std::move(actions));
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

void KRTRCDaemonConfigPanel::CreateStatisticsArea(wxBoxSizer* sizer) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxEXPAND, 5);
  krtPanel* panel = NewFramedPanel(this, row, kStatisticsPanelId, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
  statistics.Create(panel, kStatisticsTitleId, kSaveStatisticsId, kStatisticsValueId, [this] { SaveStatistics(); });
  // A click beside the values drops the grid's selection.
  panel->Bind(wxEVT_LEFT_UP, &KRTRCDaemonConfigPanel::OnClearSelection, this);
}

void KRTRCDaemonConfigPanel::OnSize(wxSizeEvent&) {
  if (!built) return;  // laid out when its controls come
  // A page behind others is laid out when it comes to the front: the
  // notebook sizes every page whenever a page comes or goes.
  if (!IsCurrentPage()) {
    layoutOwed = true;
    return;
  }
  FitToSize();
}

void KRTRCDaemonConfigPanel::FitToSize() {
  Layout();
  groupGrid.FitColumns();
}
