#pragma once
// What a user clicks and reads on a unit-group page, found by the page's
// window ids (KRTRCDaemonConfigPanel's table): clicks and menu choices
// arrive as the toolkit delivers them, and the page's handlers stay its own.
#include <wx/grid.h>
#include <wx/notebook.h>

#include <wx/krtWx.h>

#include "panel/KRTRCDaemonConfigPanel.h"
#include "support/PumpEvents.h"

// A control of the page, its controls built first.
template <typename Control>
Control* PageControl(KRTRCDaemonConfigPanel* page, wxWindowID id) {
  page->BuildControls();
  return dynamic_cast<Control*>(page->FindWindow(id));
}

inline krtGrid* GridOf(KRTRCDaemonConfigPanel* page) {
  return PageControl<krtGrid>(page, KRTRCDaemonConfigPanel::kGridId);
}

inline krtModernButton* ToolButtonOf(KRTRCDaemonConfigPanel* page, ToolButton button) {
  return PageControl<krtModernButton>(page, KRTRCDaemonConfigPanel::kToolButtonId + button);
}

// What the page waits for, beside the user: empty while hidden.
inline wxString NoticeOf(KRTRCDaemonConfigPanel* page) {
  auto* notice = PageControl<krtValueText>(page, KRTRCDaemonConfigPanel::kNoticeId);
  return notice && notice->IsShown() ? notice->GetLabel() : wxString();
}

inline krtModernButton* SaveStatisticsButtonOf(KRTRCDaemonConfigPanel* page) {
  return PageControl<krtModernButton>(page, KRTRCDaemonConfigPanel::kSaveStatisticsId);
}

// A control has its place once the toolkit has laid out its page, which
// gets its size from the toolkit after it was first shown: a user sees it
// then.
inline bool WaitUntilLaidOut(wxWindow* control) {
  return PumpUntil([control] { return control->GetClientSize().x > 0; });
}

// A click on an image button: press and release over its middle. A disabled
// button drops the release, as it does for the user.
inline void ClickButton(krtModernButton* button) {
  WaitUntilLaidOut(button);
  const wxSize size = button->GetClientSize();
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetEventObject(button);
    event.SetPosition(wxPoint(size.x / 2, size.y / 2));
    button->GetEventHandler()->ProcessEvent(event);
  }
}

inline void ClickTool(KRTRCDaemonConfigPanel* page, ToolButton button) { ClickButton(ToolButtonOf(page, button)); }

// A grid event at `row`, sent to the grid as the toolkit sends it (it
// reaches the page, which handles the grid's clicks).
inline void SendGridEvent(KRTRCDaemonConfigPanel* page, wxEventType type, int row) {
  krtGrid* grid = GridOf(page);
  wxGridEvent event(grid->GetId(), type, grid, row, 0);
  grid->GetEventHandler()->ProcessEvent(event);
}

// The command of a popup menu's entry, which comes back to the page that
// showed the menu.
inline void ChooseMenuEntry(KRTRCDaemonConfigPanel* page, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(page);
  page->GetEventHandler()->ProcessEvent(event);
}

// The texts the page shows: the summed statistics' title and values (in the
// order of kSummaryRows), the login's user.
inline wxString StatisticsTitleOf(KRTRCDaemonConfigPanel* page) {
  return PageControl<krtStaticText>(page, KRTRCDaemonConfigPanel::kStatisticsTitleId)->GetLabel();
}
inline wxString StatisticsValueOf(KRTRCDaemonConfigPanel* page, int row) {
  return PageControl<krtValueText>(page, KRTRCDaemonConfigPanel::kStatisticsValueId + row)->GetLabel();
}
inline krtStaticText* UserTextOf(KRTRCDaemonConfigPanel* page) {
  return PageControl<krtStaticText>(page, KRTRCDaemonConfigPanel::kUserTextId);
}

// Whether the page is gone from the user's sight, out of the notebook and
// hidden, while it still exists: a page whose service dropped out while
// something waited stays so until nothing waits any more.
inline bool IsOutOfSight(KRTRCDaemonConfigPanel* page) {
  auto* notebook = dynamic_cast<wxNotebook*>(page->GetParent());
  return notebook != nullptr && notebook->FindPage(page) == wxNOT_FOUND && !page->IsShown();
}
