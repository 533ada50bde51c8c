#include "common/ScreenFit.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <chrono>
#include <memory>

#include "common/ScreenFitRules.h"
#include "wx/krtToolkitCalls.h"

namespace screen_fit {
namespace {

// Before the first window of a kind is framed the toolkit knows no frame. A
// guess on the large side of the usual themes' title bars and borders keeps
// the first frame inside the work area until the real one is known.
const wxSize kGuessedFrame(12, 40);

// The largest frame any theme draws: more is a size read mid-change.
const wxSize kLargestFrame(100, 200);

// How long after a window is mapped a window manager may take to frame it;
// with none, the window is never framed and the guess stands.
constexpr std::chrono::seconds kFramingTime(10);

FitSize ToFit(wxSize size) { return {size.x, size.y}; }
FitRect ToFit(const wxRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// wx 3.2 on GTK learns a window's frame from the window manager only on
// some maps (its frame cache is per kind of window and is emptied when a
// window of that kind goes), so the frame is read from GDK itself: the
// rectangle of the window manager's frame, and the client area it holds.
struct ScreenFrame {
  wxRect outer;  // in screen coordinates
  wxSize client;
  // A frame has a title bar, and is no larger than a title bar and borders
  // are: the client size GDK keeps may lag behind the frame the server
  // reports for a moment after a resize, which gives no frame.
  bool Framed() const {
    const wxSize frame = Frame();
    return frame.x >= 0 && frame.y > 0 && frame.x <= kLargestFrame.x && frame.y <= kLargestFrame.y;
  }
  wxSize Frame() const { return outer.GetSize() - client; }
};

// The window's frame as it is on the screen; false while it is not mapped.
bool ReadFrame(const wxTopLevelWindow* window, ScreenFrame& out) {
  const auto widgetWindow = krtGtkWidgetGetWindow.Get();
  const auto viewable = krtGdkWindowIsViewable.Get();
  const auto frameExtents = krtGdkWindowGetFrameExtents.Get();
  const auto width = krtGdkWindowGetWidth.Get();
  const auto height = krtGdkWindowGetHeight.Get();
  if (!widgetWindow || !viewable || !frameExtents || !width || !height || window->GetHandle() == nullptr) return false;
  void* gdkWindow = widgetWindow(window->GetHandle());
  if (gdkWindow == nullptr || !viewable(gdkWindow)) return false;
  krtGdkRectangle rect{};
  frameExtents(gdkWindow, &rect);
  out = {wxRect(rect.x, rect.y, rect.width, rect.height), wxSize(width(gdkWindow), height(gdkWindow))};
  return true;
}

// Whether wx knows the window's frame before the window is mapped (not for
// the first window of a kind).
bool ToolkitKnowsFrame(const wxTopLevelWindow* window) {
  return (window->GetSize() - window->GetClientSize()).y > 0;
}

wxSize ToolkitFrame(const wxTopLevelWindow* window) {
  return ToolkitKnowsFrame(window) ? window->GetSize() - window->GetClientSize() : kGuessedFrame;
}

// The area the window is centred on: its parent's frame while the parent
// is on screen, else the work area.
wxRect CentreOf(const wxTopLevelWindow* window, const wxRect& workArea) {
  wxWindow* parent = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
  if (parent == nullptr || !parent->IsShownOnScreen()) return workArea;
  ScreenFrame frame;
  auto* topLevel = dynamic_cast<wxTopLevelWindow*>(parent);
  return topLevel && ReadFrame(topLevel, frame) ? frame.outer : parent->GetRect();
}

void Apply(wxTopLevelWindow* window, wxSize natural, int scrollBarWidth, wxSize frame) {
  const wxRect workArea = WorkAreaOf(window);
  const FitSize fitted = FitToWorkArea(ToFit(natural), ToFit(frame), ToFit(workArea.GetSize()), scrollBarWidth);
  const wxSize client(fitted.width, fitted.height);
  window->SetMinClientSize(client);
  window->SetClientSize(client);
  const FitRect place = PlaceInWorkArea(ToFit(client + frame), ToFit(CentreOf(window, workArea)), ToFit(workArea));
  window->Move(place.x, place.y);
}

// Once the window manager has framed the window, the real frame decides
// whether the window is fitted and placed again.
class FramingWatch {
 public:
  FramingWatch(wxTopLevelWindow* window, wxSize natural, int scrollBarWidth)
      : window(window), natural(natural), scrollBarWidth(scrollBarWidth) {}

  // The program sends idle events only to windows that ask for them: the
  // window asks while it is watched.
  void Start() {
    askedForIdle = !window->HasExtraStyle(wxWS_EX_PROCESS_IDLE);
    if (askedForIdle) window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  }

  void OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (done) return;
    Watch();
    if (done && askedForIdle) window->SetExtraStyle(window->GetExtraStyle() & ~wxWS_EX_PROCESS_IDLE);
  }

 private:
  void Watch() {
    ScreenFrame frame;
    if (!ReadFrame(window, frame)) return;
    const auto now = std::chrono::steady_clock::now();
    if (!frame.Framed()) {
      if (!mapped) mappedAt = now;
      mapped = true;
      done = now - mappedAt > kFramingTime;
      return;
    }
    done = true;
    if (NeedsRefit(frame)) Apply(window, natural, scrollBarWidth, frame.Frame());
  }

  // Only a frame outside the work area, or a client area smaller than the
  // contents need, is fitted again: a window that already fits keeps its
  // size and place (it may have been sized by the user, or hold a question
  // that a move would disturb).
  bool NeedsRefit(const ScreenFrame& frame) const {
    const wxRect workArea = WorkAreaOf(window);
    const FitSize fitted =
        FitToWorkArea(ToFit(natural), ToFit(frame.Frame()), ToFit(workArea.GetSize()), scrollBarWidth);
    const wxSize client = window->GetClientSize();
    return !workArea.Contains(frame.outer) || client.x < fitted.width || client.y < fitted.height;
  }

  wxTopLevelWindow* const window;
  const wxSize natural;
  const int scrollBarWidth;
  bool done = false;
  bool mapped = false;
  bool askedForIdle = false;
  std::chrono::steady_clock::time_point mappedAt;
};

}  // namespace
}  // namespace screen_fit

wxRect WorkAreaOf(const wxWindow* window) {
  int display = wxNOT_FOUND;
  for (const wxWindow* w = window; w != nullptr && display == wxNOT_FOUND; w = w->GetParent())
    if (w->IsShownOnScreen()) display = wxDisplay::GetFromWindow(w);
  return wxDisplay(unsigned(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
}

wxSize FrameAroundOf(const wxTopLevelWindow* window) {
  screen_fit::ScreenFrame frame;
  if (screen_fit::ReadFrame(window, frame) && frame.Framed()) return frame.Frame();
  return screen_fit::ToolkitFrame(window);
}

wxSize ClientRoomOf(const wxTopLevelWindow* window) {
  wxSize room = WorkAreaOf(window).GetSize() - FrameAroundOf(window);
  room.IncTo(wxSize(0, 0));
  return room;
}

wxSize FitToScreen(wxTopLevelWindow* window, wxSize natural, int scrollBarWidth) {
  const wxSize frame = screen_fit::ToolkitFrame(window);
  screen_fit::Apply(window, natural, scrollBarWidth, frame);
  auto watch = std::make_shared<screen_fit::FramingWatch>(window, natural, scrollBarWidth);
  watch->Start();
  window->Bind(wxEVT_IDLE, [watch](wxIdleEvent& event) { watch->OnIdle(event); });
  return window->GetClientSize();
}

wxSize FitToScreen(wxTopLevelWindow* window) {
  wxSizer* sizer = window->GetSizer();
  return FitToScreen(window, sizer ? sizer->ComputeFittingClientSize(window) : window->GetClientSize());
}

// The size the window was just given, which the screen may not show yet,
// in the frame it has on the screen.
void KeepInWorkArea(wxTopLevelWindow* window) {
  screen_fit::ScreenFrame frame;
  const wxPoint at = screen_fit::ReadFrame(window, frame) ? frame.outer.GetPosition() : window->GetPosition();
  const wxRect outer(at, window->GetClientSize() + FrameAroundOf(window));
  const FitRect place = PlaceInWorkArea(screen_fit::ToFit(outer.GetSize()), screen_fit::ToFit(outer),
                                        screen_fit::ToFit(WorkAreaOf(window)));
  if (wxPoint(place.x, place.y) != at) window->Move(place.x, place.y);
}
