/*
 * Lets GUI tests look at and drive the X11 window manager from outside the toolkit. Each query
 * opens an Xlib connection of its own, reads a standard root or window property (_NET_WORKAREA,
 * _NET_FRAME_EXTENTS or _NET_CLIENT_LIST_STACKING), and closes the connection when the unique_ptr
 * goes out of scope. A wx top-level window is turned into its X id through two GTK and GDK
 * functions fetched by name with ToolkitCall. A press on the close box is sent as a
 * _NET_CLOSE_WINDOW client message to the root window, so the window only learns of it once the
 * caller pumps the toolkit's events.
 */
#include "support/WindowManager.h"

// Xlib's headers define macros (Status, None, Bool) that other code of a
// group would see: this file is compiled alone.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "support/PumpEvents.h"
#include "support/ToolkitCall.h"

namespace {

using XDisplay = std::unique_ptr<Display, int (*)(Display*)>;

// A connection of its own, as the screen reader has: requests of the
// toolkit's connection that the caller flushed are handled before ours.
XDisplay OpenDisplay() { return XDisplay(XOpenDisplay(nullptr), XCloseDisplay); }

// The X window of a top-level GtkWidget, through GDK.
unsigned long XWindowOfWidget(void* widget) {
  using WidgetWindow = void* (*)(void*);
  using Xid = unsigned long (*)(void*);
  // Both are looked up once and kept for the whole process; if either lookup is null, every call
  // returns 0.
  static const auto widgetWindow = ToolkitCall<WidgetWindow>("gtk_widget_get_window");
  static const auto xid = ToolkitCall<Xid>("gdk_x11_window_get_xid");
  if (widgetWindow == nullptr || xid == nullptr || widget == nullptr) return 0;
  // The GdkWindow is null when the widget has none yet, and then 0 is returned, so callers treat
  // the window as absent.
  void* gdkWindow = widgetWindow(widget);
  return gdkWindow == nullptr ? 0 : xid(gdkWindow);
}

// wx hands out a top-level window's GtkWidget only.
unsigned long XWindowOf(wxTopLevelWindow* window) { return window ? XWindowOfWidget(window->GetHandle()) : 0; }

// What the close box does: asks the window manager to close the window
// (_NET_CLOSE_WINDOW), which sends it WM_DELETE_WINDOW.
void RequestClose(unsigned long xid) {
  // The connection is opened before the id is checked; a zero id or a failed open both return
  // without sending anything.
  XDisplay display = OpenDisplay();
  if (xid == 0 || !display) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = XInternAtom(display.get(), "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // sent on the user's behalf, as a pager or a taskbar does
  // The message goes to the root window with the substructure masks, which is how a window manager
  // receives client messages under EWMH; sent to the client window directly, it would reach no
  // manager.
  XSendEvent(display.get(), DefaultRootWindow(display.get()), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  // Pushes the request out now, before the connection closes as the function returns.
  XFlush(display.get());
}

// The width of the frame on each side, in pixels; all four stay zero when the window manager
// publishes none.
struct Extents {
  long left = 0, right = 0, top = 0, bottom = 0;
};

// Any mismatch in the property (wrong format, fewer than four values, or a failed request) leaves
// the extents at zero, so OuterFrame gives the bare client area.
Extents FrameExtents(Display* display, Window window) {
  Extents extents;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (XGetWindowProperty(display, window, atom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr && format == 32 && count == 4) {
    // Xlib hands format-32 data back as an array of long, even where long is 64 bits wide.
    const long* values = reinterpret_cast<const long*>(data);
    extents = {values[0], values[1], values[2], values[3]};
  }
  // The buffer is freed even when the checks failed, because the request may have allocated it
  // anyway.
  if (data != nullptr) XFree(data);
  return extents;
}

}  // namespace

// Polls every 20 ms: with a timeout of 5000 the loop runs 251 times, for a little over 5 s in all.
// The area counts as published once its height is below the screen's; for example, 740 against 768
// means room was left for a panel.
bool WaitForWorkArea(int timeoutMs) {
  XDisplay display = OpenDisplay();
  if (!display) return false;
  const Atom atom = XInternAtom(display.get(), "_NET_WORKAREA", False);
  const long screenHeight = DisplayHeight(display.get(), DefaultScreen(display.get()));
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool published = false;
    if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), atom, 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 4) {
      // Only the first four values are read, which are the x, y, width and height of the first
      // desktop's work area, so index 3 is its height.
      published = reinterpret_cast<const long*>(data)[3] < screenHeight;
    }
    if (data != nullptr) XFree(data);
    if (published) return true;
    usleep(20 * 1000);
  }
  return false;
}

// Any non-empty value counts; the value itself is never looked at.
bool UnderWindowManager() {
  const char* manager = std::getenv("KRT_WINDOW_MANAGER");
  return manager != nullptr && *manager != '\0';
}

wxRect OuterFrame(wxTopLevelWindow* window) {
  const unsigned long xid = XWindowOf(window);
  XDisplay display = OpenDisplay();
  if (xid == 0 || !display) return wxRect();
  XWindowAttributes attributes{};
  // A window whose attributes can't be read, or that is not viewable, gives an empty rectangle.
  if (!XGetWindowAttributes(display.get(), xid, &attributes) || attributes.map_state != IsViewable) return wxRect();
  int x = 0, y = 0;
  Window child = 0;
  // Moves the client's origin into root coordinates; the frame extents then grow it outward. For a
  // client at (100,130), 300x200, with extents of 1 left, 1 right, 28 top and 1 bottom, the result
  // is (99,102), 302x229.
  XTranslateCoordinates(display.get(), xid, DefaultRootWindow(display.get()), 0, 0, &x, &y, &child);
  const Extents frame = FrameExtents(display.get(), xid);
  return wxRect(int(x - frame.left), int(y - frame.top), int(attributes.width + frame.left + frame.right),
                int(attributes.height + frame.top + frame.bottom));
}

// The manager flag is read once, before pumping starts.
bool PumpUntilFramed(wxTopLevelWindow* window, int timeoutMs) {
  const bool managed = UnderWindowManager();
  return PumpUntil(
      [window, managed] {
        const wxRect outer = OuterFrame(window);
        // Under a manager, the window counts as framed only once the outer size differs from the
        // client size, that is once extents other than zero have arrived; without one, being
        // viewable is enough.
        return !outer.IsEmpty() && (!managed || outer.GetSize() != window->GetClientSize());
      },
      timeoutMs);
}

unsigned long XWindowId(wxTopLevelWindow* window) { return XWindowOf(window); }

// Reads up to 4096 window ids from the root window's list, which runs bottom to top.
int StackingPlace(unsigned long xid) {
  XDisplay display = OpenDisplay();
  if (xid == 0 || !display) return -1;
  const Atom atom = XInternAtom(display.get(), "_NET_CLIENT_LIST_STACKING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int place = -1;
  if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), atom, 0, 4096, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    const long* windows = reinterpret_cast<const long*>(data);
    // The loop carries on past a match, so if the id appears twice the later index wins.
    for (unsigned long i = 0; i < count; ++i)
      if (static_cast<unsigned long>(windows[i]) == xid) place = int(i);
  }
  if (data != nullptr) XFree(data);
  return place;
}

// Both kinds of press go through RequestClose, so a window with no X id sends nothing.
void PressCloseBox(wxTopLevelWindow* window) { RequestClose(XWindowOf(window)); }

void PressToolkitCloseBox(void* gtkWindow) { RequestClose(XWindowOfWidget(gtkWindow)); }
