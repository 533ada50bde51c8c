/*
 * Shows the totals of one unit group, or of every group of the connection's service when the group
 * is null, in six figure rows under a heading. The constructor takes a reference on the group and
 * on the connection, which the destructor gives back, then builds the controls and fills them
 * once. Each later call of UpdateValues gets totals from SumTotals and hands them to
 * summary.Update. The figures are repainted only when that returns texts. A service with more
 * groups than kGroupsPassedOnTheTick is summed on servicePass's thread instead of inside the tick.
 */
#include "views/KRTRCStatsSummaryDialog.h"

#include <wx/krtWx.h>
#include <wx/sizer.h>

#include <algorithm>

#include "common/DialogShell.h"
#include "common/Look.h"
#include "common/ModelText.h"
#include "link/ConnectionAccess.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTUnitGroup.h"
#include "model/ServiceGroups.h"

wxIMPLEMENT_CLASS(KRTRCStatsSummaryDialog, wxDialog);

wxBEGIN_EVENT_TABLE(KRTRCStatsSummaryDialog, wxDialog)
  EVT_CLOSE(KRTRCStatsSummaryDialog::OnClose)
  EVT_BUTTON(KRTRCStatsSummaryDialog::kCloseId, KRTRCStatsSummaryDialog::OnCloseButton)
wxEND_EVENT_TABLE()

namespace {

// The service as the title names it: its host name once the reverse lookup
// (which the first ask starts) has found one, else its address text.
wxString ServiceName(const KRTRemoteConnection* connection) {
  // Without an address the name is empty, so the title then reads "Summary ()".
  KRTRef<KRTNetAddr> address = ShareAddress(connection);
  if (!address) return wxString();
  const std::string name = address->GetHostName();
  return ToDisplayText(name.empty() ? address->ToString() : name);
}

}  // namespace

KRTRCStatsSummaryDialog::KRTRCStatsSummaryDialog(wxWindow* owner, KRTRemoteConnection* connection,
                                                 KRTUnitGroup* group) {
  // References are taken before the pointers are stored and given back in the destructor, so both
  // stay alive while the window holds them; either may be null.
  if (group) group->AddRef();
  this->group = group;
  if (connection) connection->AddRef();
  this->connection = connection;
  const wxString title = _("Summary") + wxString::Format(" (%s)", ServiceName(connection));
  Create(owner, kDialogId, title, wxDefaultPosition, wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
         "dialog");
  // CreateControls ends with a first UpdateValues, so the figures hold their first texts before
  // the window is fitted to the screen.
  CreateControls();
  FitToScreenWithTitle(*this);
}

KRTRCStatsSummaryDialog::~KRTRCStatsSummaryDialog() {
  if (group) group->Release();
  if (connection) connection->Release();
}

void KRTRCStatsSummaryDialog::CreateControls() {
  SetBackgroundColour(LookWindowBlue());
  SetFont(LookFont(9));
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxGROW, 0);
  firstField = new krtTextCtrl(this, kFirstFieldId, wxEmptyString, wxDefaultPosition, wxSize(0, 0), wxTE_READONLY,
                               wxDefaultValidator, "textCtrl");
  firstField->SetBackgroundColour(LookFieldBlue());
  row->Add(firstField, 0, wxALIGN_CENTER_VERTICAL, 0);
  panel = new krtPanel(this, kPanelId, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxBORDER_NONE | wxCLIP_CHILDREN, "panel");
  panel->SetBackgroundColour(LookPageWhite());
  panel->SetForegroundColour(LookFrameBlue());
  panel->SetFont(LookBoldFont(9));
  row->Add(panel, 1, wxGROW | wxALL, 10);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  // Each gap is a 5-pixel-wide spacer of the given height with a 5-pixel border on every side.
  const auto addGap = [sizer](int height) { sizer->Add(5, height, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5); };
  addGap(10);
  auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(headingRow, 0, wxGROW, 0);
  headingRow->Add(10, 15, 0, wxALL, 5);
  heading =
      new krtStaticText(panel, wxID_STATIC, _("Overall Summary"), wxDefaultPosition, wxDefaultSize, 0, "staticText");
  heading->SetFont(LookHeadingFont(12));
  headingRow->Add(heading, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
  headingRow->Add(10, 15, 0, wxALL, 5);
  addGap(5);
  // Rows are stored in figures by their SummaryFigure, while UpdateValues writes texts by
  // position, so the order of SummaryTexts has to follow those indices.
  AddFigureRow(sizer, _("Units:"), kSummaryUnits, _("0"), wxEmptyString);
  AddFigureRow(sizer, _(L"Sent (\u2206):"), kSummarySentLastSecond, _("0"), _("Sent packets (last second)"));
  AddFigureRow(sizer, _(L"Sent (\u00D8):"), kSummarySentAverage, _("0"), _("Sent packets (average)"));
  AddFigureRow(sizer, _(L"Recv (\u2206):"), kSummaryReceivedLastSecond, _("0"), _("Received packets (last second)"));
  AddFigureRow(sizer, _(L"Recv (\u00D8):"), kSummaryReceivedAverage, _("0"), _("Received packets (average)"));
  addGap(5);
  AddFigureRow(sizer, _("Runtime:"), kSummaryRuntime, _("00:00:00"), wxEmptyString);
  addGap(10);

  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttonRow, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
  closeButton =
      new krtButton(this, kCloseId, _("Close"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  buttonRow->Add(closeButton, 0, wxALIGN_CENTER_VERTICAL, 0);

  // Set as plain text: a group named "R&D" reads "R&D Summary".
  if (group) heading->SetLabelText(wxString::Format("%s Summary", ToDisplayText(group->GetName())));
  // Runs only after every figure row exists, because UpdateValues writes all of figures.
  UpdateValues();
}

void KRTRCStatsSummaryDialog::AddFigureRow(wxBoxSizer* sizer, const wxString& label, SummaryFigure figure,
                                           const wxString& firstText, const wxString& tooltip) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(row, 0, wxGROW | wxTOP | wxBOTTOM, 3);
  row->Add(10, 15, 0, wxALL, 5);
  row->Add(new krtStaticText(panel, wxID_STATIC, label, wxDefaultPosition, wxDefaultSize, wxALIGN_LEFT, "staticText"),
           1, wxALIGN_CENTER_VERTICAL, 0);
  auto* value = new krtValueText(panel, wxID_STATIC, firstText, wxDefaultPosition, wxDefaultSize, wxALIGN_LEFT);
  if (!tooltip.empty()) value->SetToolTip(tooltip);
  row->Add(value, 1, wxALIGN_CENTER_VERTICAL, 0);
  row->Add(10, 15, 0, wxALL, 5);
  // The ShownText keeps the value control together with the text it was created with.
  figures[figure] = ShownText(value, firstText.utf8_string());
}

std::optional<SummaryTotals> KRTRCStatsSummaryDialog::SumTotals() {
  // A single group is summed directly on the tick, through a shared reference to it.
  if (group) return SumGroupStatistics({KRTRef<KRTUnitGroup>::Share(group)});
  KRTRef<KRTDaemon> daemon = ShareDaemon(connection);
  // No daemon gives default totals rather than no value, so the figures still go through
  // summary.Update.
  if (!daemon) return SummaryTotals();
  if (daemon->GetUnitGroupCount() <= kGroupsPassedOnTheTick) return SumServiceStatistics(*daemon);
  // Too many for the tick: the sums come from a thread of their own, a
  // second old at most. Until the first has ended the window keeps what it
  // shows.
  servicePass.Request([daemon] { return SumGroupStatistics(ShareUnitGroups(*daemon)); });
  // Latest has no value until the first pass has ended, and UpdateValues then returns without
  // touching the figures. The lambda holds its own reference to the daemon for the thread.
  return servicePass.Latest();
}

void KRTRCStatsSummaryDialog::UpdateValues() {
  const std::optional<SummaryTotals> totals = SumTotals();
  // No totals yet: the window keeps what it shows.
  if (!totals) return;
  const std::optional<SummaryTexts> texts = summary.Update(*totals);
  if (!texts) return;
  // The six figures repaint once.
  Freeze();
  for (size_t i = 0; i < texts->size(); ++i) figures[i].Show((*texts)[i]);
  Thaw();
}

// CloseWindow, then Skip, so the toolkit's own close handling still runs.
void KRTRCStatsSummaryDialog::OnClose(wxCloseEvent& event) {
  CloseWindow();
  event.Skip();
}

// The Close button takes the same path as the window's close box.
void KRTRCStatsSummaryDialog::OnCloseButton(wxCommandEvent& event) {
  CloseWindow();
  event.Skip();
}
