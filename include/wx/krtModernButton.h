#pragma once
#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "wx/krtButtonStateMachine.h"

// The kit's image button: a plain window showing one of four images (normal,
// hover, pressed, disabled). Owners bind wxEVT_LEFT_UP on it as the click and
// Skip the event so that the button updates its image afterwards.
//
// The button keeps its own enabled state: its window stays enabled and keeps
// receiving mouse events, and a left-button release while disabled is dropped
// before any handler sees it.
//
// A click rests the button's tooltip until the pointer leaves the button: a
// click often opens a window, and the toolkit would otherwise show the
// tooltip again on top of it while the pointer stays where it clicked.
class krtModernButton : public wxWindow {
 public:
  static const int kHoverTimerId = 32699;
  static const int kHoverTickMs = 50;

  krtModernButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxPanelNameStr);
  ~krtModernButton() override;

  bool ProcessEvent(wxEvent& event) override;
  void QueueEvent(wxEvent* event) override;
  void AddPendingEvent(const wxEvent& event) override;
  // Shows the normal or the disabled image; never disables the window itself.
  bool Enable(bool enable = true) override;

  // Sets and shows the normal image and enables the button.
  void SetBitmap(const wxBitmap& bitmap);
  void SetHoverBitmap(const wxBitmap& bitmap) { machine.SetHoverImage(bitmap); }
  void SetPressedBitmap(const wxBitmap& bitmap) { machine.SetPressedImage(bitmap); }
  void SetDisabledBitmap(const wxBitmap& bitmap) { machine.SetDisabledImage(bitmap); }

  bool IsButtonEnabled() const { return machine.IsEnabled(); }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  // Its tests read the image shown, the hover timer and the tooltip's rest.
  friend class KitTestAccess;

  using Machine = krtButtonStateMachine<wxBitmap>;

  void Apply(const Machine::Step& step, wxEvent* event);
  bool IsReleaseOutside(const wxEvent& event) const;
  void RestToolTip();
  void WakeToolTip();

  void OnEraseBackground(wxEraseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnPaint(wxPaintEvent& event);

  Machine machine;
  wxTimer hoverTimer;
  bool toolTipResting = false;

  wxDECLARE_EVENT_TABLE();
};
