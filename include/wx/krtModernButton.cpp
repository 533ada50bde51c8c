#include "wx/krtModernButton.h"

#include <wx/dcclient.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "wx/krtKitLogic.h"

wxBEGIN_EVENT_TABLE(krtModernButton, wxWindow)
  EVT_ERASE_BACKGROUND(krtModernButton::OnEraseBackground)
  EVT_LEFT_DOWN(krtModernButton::OnLeftDown)
  EVT_LEFT_UP(krtModernButton::OnLeftUp)
  EVT_MOTION(krtModernButton::OnMotion)
  EVT_TIMER(krtModernButton::kHoverTimerId, krtModernButton::OnTimer)
  EVT_PAINT(krtModernButton::OnPaint)
wxEND_EVENT_TABLE()

krtModernButton::krtModernButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : machine(bitmap), hoverTimer(this, kHoverTimerId) {
  // The paint handler covers the whole window; nothing erases it first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, pos, size, style, name);
}

krtModernButton::~krtModernButton() { hoverTimer.Stop(); }

bool krtModernButton::IsReleaseOutside(const wxEvent& event) const {
  // GTK delivers the release to the window that saw the press, wherever the
  // pointer is; a release away from the button is no click.
  const auto& mouse = static_cast<const wxMouseEvent&>(event);
  const wxSize size = GetClientSize();
  return !krtPointInPage(mouse.GetX(), mouse.GetY(), 0, 0, size.x, size.y);
}

bool krtModernButton::ProcessEvent(wxEvent& event) {
  if (event.GetEventType() == wxEVT_LEFT_UP) {
    if (machine.DropsRelease()) return false;
    if (IsReleaseOutside(event)) {
      Apply(machine.LeftUp(), nullptr);
      return true;
    }
    // Before the owner's handler, which may open a window and run its loop.
    RestToolTip();
  }
  return wxWindow::ProcessEvent(event);
}

// The toolkit hides a tooltip on a press but shows it again after its delay
// while the pointer stays on the widget, above any window opened meanwhile;
// a widget without a tooltip shows none. wx keeps the text.
void krtModernButton::RestToolTip() {
  if (GetToolTip() == nullptr) return;
  toolTipResting = true;
#ifdef __WXGTK__
  GTKApplyToolTip(nullptr);
#endif
  // The hover timer watches for the pointer to leave.
  if (!hoverTimer.IsRunning()) hoverTimer.Start(kHoverTickMs);
}

void krtModernButton::WakeToolTip() {
  if (!toolTipResting) return;
  toolTipResting = false;
#ifdef __WXGTK__
  if (const wxToolTip* tip = GetToolTip()) GTKApplyToolTip(tip->GetTip().utf8_str());
#endif
}

void krtModernButton::QueueEvent(wxEvent* event) {
  if (event->GetEventType() == wxEVT_LEFT_UP && machine.DropsRelease()) {
    delete event;
    return;
  }
  wxWindow::QueueEvent(event);
}

void krtModernButton::AddPendingEvent(const wxEvent& event) {
  if (event.GetEventType() == wxEVT_LEFT_UP && machine.DropsRelease()) return;
  QueueEvent(event.Clone());
}

bool krtModernButton::Enable(bool enable) {
  Apply(machine.Enable(enable), nullptr);
  return enable;
}

void krtModernButton::SetBitmap(const wxBitmap& bitmap) {
  Apply(machine.SetNormalImage(bitmap), nullptr);
  InvalidateBestSize();
}

wxSize krtModernButton::DoGetBestSize() const {
  return machine.Normal().IsOk() ? machine.Normal().GetSize() : wxSize(32, 32);
}

// GTK draws only from paint events, so a new image is drawn by repainting
// the button at once.
void krtModernButton::Apply(const Machine::Step& step, wxEvent* event) {
  if (step.show != nullptr) {
    Refresh(false);
    if (IsShownOnScreen()) Update();
  }
  if (step.startTimer && !hoverTimer.IsRunning()) hoverTimer.Start(kHoverTickMs);
  if (step.stopTimer && hoverTimer.IsRunning()) hoverTimer.Stop();
  if (event == nullptr) return;
  if (step.passOn) {
    event->Skip();
  } else {
    event->Skip(false);
    event->StopPropagation();
  }
}

void krtModernButton::OnEraseBackground(wxEraseEvent&) {}

void krtModernButton::OnLeftDown(wxMouseEvent& event) { Apply(machine.LeftDown(), &event); }

void krtModernButton::OnLeftUp(wxMouseEvent& event) { Apply(machine.LeftUp(), &event); }

void krtModernButton::OnMotion(wxMouseEvent& event) { Apply(machine.Motion(), &event); }

void krtModernButton::OnTimer(wxTimerEvent& event) {
  const wxPoint cursor = wxGetMousePosition();
  const wxPoint origin = ClientToScreen(wxPoint(0, 0));
  const wxSize size = GetSize();
  const bool inside = krtPointInButtonArea(cursor.x, cursor.y, origin.x, origin.y, size.x, size.y);
  if (!inside) WakeToolTip();
  Apply(machine.Tick(inside), &event);
}

void krtModernButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (machine.Current().IsOk()) dc.DrawBitmap(machine.Current(), 0, 0, false);
}
