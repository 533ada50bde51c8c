// The page's controls: the group area (tool row and grid) over the
// statistics area, both framed in blue.
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "common/Look.h"
#include "common/ModelText.h"
#include "graphics/KRTImages.h"
#include "link/ConnectionAccess.h"
#include "panel/KRTRCDaemonConfigPanel.h"
#include "panel/ToolButtonTable.h"

namespace {

krtStaticText* NewPanelText(wxWindow* parent, const wxString& text, const wxFont& font) {
  auto* label = new krtStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
  label->SetFont(font);
  return label;
}

// Until it is first drawn GTK measures a text in its default font, which is
// larger than the statistics' fonts: a page built behind others would ask
// the window for far more room than it needs. Sized from the text's own
// font it asks for what it needs from the start.
void SizeToText(krtStaticText* text) {
  const wxSize extent = text->GetTextExtent(text->GetLabelText());
  text->SetMinSize(wxSize(extent.x + 1, extent.y));
}

// The room a statistics value keeps at least: a count of seven digits at a
// rate of five.
const char* const kWidestValue = "0000000 (00000.00/sec)";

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

const KRTRCDaemonConfigPanel::ButtonMember KRTRCDaemonConfigPanel::kToolButtonMembers[kToolButtonCount] = {
    &KRTRCDaemonConfigPanel::addGroupButton,           &KRTRCDaemonConfigPanel::editGroupButton,
    &KRTRCDaemonConfigPanel::deleteGroupsButton,       &KRTRCDaemonConfigPanel::deleteAllGroupsButton,
    &KRTRCDaemonConfigPanel::openConfigurationButton,  &KRTRCDaemonConfigPanel::saveConfigurationButton,
    &KRTRCDaemonConfigPanel::startAllGroupsButton,     &KRTRCDaemonConfigPanel::stopAllGroupsButton,
    &KRTRCDaemonConfigPanel::startGroupsButton,        &KRTRCDaemonConfigPanel::stopGroupsButton,
    &KRTRCDaemonConfigPanel::statusDetailsButton,      &KRTRCDaemonConfigPanel::statisticsSummaryButton,
    &KRTRCDaemonConfigPanel::resetAllStatisticsButton, &KRTRCDaemonConfigPanel::resetStatisticsButton,
    &KRTRCDaemonConfigPanel::preferencesButton,        &KRTRCDaemonConfigPanel::disconnectButton,
};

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
  BindClicks();

  if (connection) {
    for (int i = 0; i < kToolButtonCount; ++i) KRTSetButtonImages(*GetToolButton(ToolButton(i)), kToolButtons[i].image);
    std::string name;
    userLabel->SetLabel(GetLoginName(connection, &name) ? "User: " + ToDisplayText(name) : wxString("User: Anonymous"));
  } else {
    toolSizer->Show(false);
  }
  KRTSetButtonImages(*saveStatisticsButton, kToolButtons[kBtnSaveConfiguration].image);

  SetUpGrid();
  ResetColumnVisibility();
  RebuildColumns();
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
  CreateToolRow(groupSizer);
  CreateGrid(groupSizer);
}

void KRTRCDaemonConfigPanel::CreateToolRow(wxBoxSizer* groupSizer) {
  toolSizer = new wxBoxSizer(wxHORIZONTAL);
  groupSizer->Add(toolSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  for (int i = 0; i < kToolButtonCount; ++i) {
    const ToolButtonInfo& info = kToolButtons[i];
    auto* button = new krtModernButton(groupPanel, wxID_STATIC, GetBitmapResource(info.image), wxDefaultPosition,
                                       wxSize(32, 32), 0, "staticBitmap");
    button->SetToolTip(wxGetTranslation(info.tooltip));
    toolSizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | (info.leftBorder ? wxLEFT : 0), 5);
    this->*kToolButtonMembers[i] = button;
    if (info.spacerAfter) toolSizer->Add(5, 5, info.spacerAfter, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (info.userLabelAfter) {
      userLabel = NewPanelText(groupPanel, wxGetTranslation("User: Anonymous"), LookHeadingFont(9));
      toolSizer->Add(userLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
    }
  }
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
  grid->CreateGrid(0, kGroupColumnCount, wxGrid::wxGridSelectRows);
  const wxBitmap ball = KRTGetGridBall(true);
  if (ball.IsOk()) ballWidth = ball.GetWidth();
}

void KRTRCDaemonConfigPanel::CreateStatisticsArea(wxBoxSizer* sizer) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxEXPAND, 5);
  statisticsPanel = NewFramedPanel(this, row, kStatisticsPanelId, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
  auto* statisticsSizer = new wxBoxSizer(wxVERTICAL);
  statisticsPanel->SetSizer(statisticsSizer);
  statisticsSizer->Add(0, 15, 0, wxALIGN_CENTER_HORIZONTAL, 5);

  auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
  statisticsSizer->Add(titleRow, 0, wxEXPAND, 5);
  titleRow->Add(15, 0, 0, 0, 5);
  statisticsTitle = NewPanelText(statisticsPanel, wxGetTranslation(kSummarizedStatisticsTitle), LookHeadingFont(11));
  titleRow->Add(statisticsTitle, 1, wxALIGN_CENTER_VERTICAL, 5);
  saveStatisticsButton =
      new krtModernButton(statisticsPanel, wxID_STATIC, GetBitmapResource(kToolButtons[kBtnSaveConfiguration].image),
                          wxDefaultPosition, wxSize(32, 32), 0, "staticBitmap");
  saveStatisticsButton->SetToolTip(wxGetTranslation("Save Statistics"));
  titleRow->Add(saveStatisticsButton, 0, wxALIGN_CENTER_VERTICAL, 5);
  titleRow->Add(10, 0, 0, 0, 5);
  statisticsSizer->Add(0, 15, 0, 0, 5);

  auto* columnsRow = new wxBoxSizer(wxHORIZONTAL);
  statisticsSizer->Add(columnsRow, 1, wxEXPAND, 5);
  columnsRow->Add(15, 0, 0, 0, 5);
  statisticsLabels.assign(kSummaryValueCount, nullptr);
  statisticsValues.assign(kSummaryValueCount, nullptr);
  for (int column = 0; column < 3; ++column) {
    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    columnsRow->Add(columnSizer, 1, wxEXPAND, 5);
    CreateStatisticsColumn(column, columnSizer);
  }
  columnsRow->Add(15, 0, 0, 0, 5);
  statisticsSizer->Add(0, 15, 0, 0, 5);
  shownStatistics.assign(kSummaryValueCount, std::string());
}

void KRTRCDaemonConfigPanel::CreateStatisticsColumn(int column, wxBoxSizer* columnSizer) {
  const wxFont titleFont = LookHeadingFont(10);
  const wxFont rowFont = LookFont(8);
  bool first = true;
  for (const SummarySection& section : kSummarySections) {
    if (section.column != column) continue;
    if (!first) columnSizer->Add(0, 15, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    first = false;
    // The "PTP:" rows stand in the column itself, the others in a section.
    wxBoxSizer* sectionSizer = columnSizer;
    if (column != 1) {
      sectionSizer = new wxBoxSizer(wxVERTICAL);
      columnSizer->Add(sectionSizer, 0, wxEXPAND, 5);
    }
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    sectionSizer->Add(titleRow, 0, wxEXPAND, 5);
    krtStaticText* title = NewPanelText(statisticsPanel, wxGetTranslation(section.title), titleFont);
    SizeToText(title);
    titleRow->Add(title, 1, wxALIGN_CENTER_VERTICAL, 5);
    titleRow->Add(7, 7, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (section.firstRow == 0) macResolutionTitle = title;
    if (section.column == 0 && section.firstRow != 0) ntpTitle = title;

    for (int i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
      if (kSummaryRows[i].gapBefore) sectionSizer->Add(0, 15, 0, wxALIGN_CENTER_HORIZONTAL, 5);
      auto* counterRow = new wxBoxSizer(wxHORIZONTAL);
      sectionSizer->Add(counterRow, 0, wxEXPAND, 5);
      statisticsLabels[i] = NewPanelText(statisticsPanel, wxGetTranslation(kSummaryRows[i].label), rowFont);
      SizeToText(statisticsLabels[i]);
      counterRow->Add(statisticsLabels[i], 3, wxALIGN_CENTER_VERTICAL, 5);
      counterRow->Add(7, 7, 0, 0, 5);
      statisticsValues[i] = new krtValueText(statisticsPanel, wxID_STATIC, wxEmptyString);
      statisticsValues[i]->SetFont(rowFont);
      // Room for a long value whatever it shows now: taken from its text,
      // what the page needs would depend on the values of the moment.
      statisticsValues[i]->SetMinSize(wxSize(statisticsValues[i]->GetTextExtent(kWidestValue).x, -1));
      counterRow->Add(statisticsValues[i], 2, wxALIGN_CENTER_VERTICAL, 5);
      counterRow->Add(7, 7, 0, 0, 5);
    }
  }
}

void KRTRCDaemonConfigPanel::BindClicks() {
  const auto bind = [this](wxWindow* control, wxObjectEventFunction handler) {
    control->Connect(control->GetId(), wxEVT_LEFT_UP, handler, nullptr, this);
  };
  bind(groupPanel, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnClearSelection));
  bind(addGroupButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnAddGroup));
  bind(editGroupButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnEditGroup));
  bind(deleteGroupsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnDeleteGroups));
  bind(deleteAllGroupsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnDeleteAllGroups));
  bind(openConfigurationButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnOpenConfiguration));
  bind(saveConfigurationButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnSaveConfiguration));
  bind(startAllGroupsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnStartAllGroups));
  bind(stopAllGroupsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnStopAllGroups));
  bind(startGroupsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnStartGroups));
  bind(stopGroupsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnStopGroups));
  bind(statusDetailsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnShowStatusDetails));
  bind(statisticsSummaryButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnShowStatisticsSummary));
  bind(resetAllStatisticsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnResetAllStatistics));
  bind(resetStatisticsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnResetStatistics));
  bind(preferencesButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnPreferences));
  bind(disconnectButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnDisconnect));
  bind(statisticsPanel, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnClearSelection));
  bind(saveStatisticsButton, wxMouseEventHandler(KRTRCDaemonConfigPanel::OnSaveStatistics));
}
