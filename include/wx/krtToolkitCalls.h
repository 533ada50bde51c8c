#pragma once
// The calls of GTK, GDK and pango that the program makes below wx. The build
// has no GTK headers, on purpose (the windows speak to the toolkit through
// wx), so each call's C signature is written here, once, and its function is
// found by name in the process, where wx has loaded the toolkit's libraries.
// The toolkit's objects are opaque pointers here.
#include <mutex>

// A function of the toolkit's libraries, looked up on first use. One the
// process lacks is null: its first use says on stderr which it is and what
// the program does without it, and the caller does that.
class krtToolkitSymbol {
 public:
  constexpr krtToolkitSymbol(const char* name, const char* without) : name(name), without(without) {}
  krtToolkitSymbol(const krtToolkitSymbol&) = delete;
  krtToolkitSymbol& operator=(const krtToolkitSymbol&) = delete;

  void* GetAddress() const;

 private:
  // Its tests name a call the toolkit lacks.
  friend class KitTestAccess;

  const char* name;
  const char* without;
  mutable std::once_flag lookedUp;
  mutable void* address = nullptr;
};

template <typename Signature>
class krtToolkitCall;

template <typename Result, typename... Args>
class krtToolkitCall<Result(Args...)> : public krtToolkitSymbol {
 public:
  using Function = Result (*)(Args...);
  using krtToolkitSymbol::krtToolkitSymbol;
  Function Get() const { return reinterpret_cast<Function>(GetAddress()); }
};

// What the program does without a call, as the line on stderr says it.
constexpr char krtWithoutWindowFrames[] = "windows are fitted to the screen with a guessed frame";
constexpr char krtWithoutTabRowWidth[] = "a notebook may hide some of its tabs behind its scroll arrows";

// GDK's rectangle, as GDK lays it out.
struct krtGdkRectangle {
  int x, y, width, height;
};

// A window's frame on the screen (common/ScreenFit.cpp).
inline const krtToolkitCall<void*(void* widget)> krtGtkWidgetGetWindow{"gtk_widget_get_window", krtWithoutWindowFrames};
inline const krtToolkitCall<int(void* gdkWindow)> krtGdkWindowIsViewable{"gdk_window_is_viewable",
                                                                         krtWithoutWindowFrames};
inline const krtToolkitCall<void(void* gdkWindow, krtGdkRectangle* frame)> krtGdkWindowGetFrameExtents{
    "gdk_window_get_frame_extents", krtWithoutWindowFrames};
inline const krtToolkitCall<int(void* gdkWindow)> krtGdkWindowGetWidth{"gdk_window_get_width", krtWithoutWindowFrames};
inline const krtToolkitCall<int(void* gdkWindow)> krtGdkWindowGetHeight{"gdk_window_get_height",
                                                                        krtWithoutWindowFrames};

// A notebook's tab row (krtNotebook::GetTabRowWidth).
inline const krtToolkitCall<int(void* notebook)> krtGtkNotebookGetScrollable{"gtk_notebook_get_scrollable",
                                                                             krtWithoutTabRowWidth};
inline const krtToolkitCall<void(void* notebook, int scrollable)> krtGtkNotebookSetScrollable{
    "gtk_notebook_set_scrollable", krtWithoutTabRowWidth};
inline const krtToolkitCall<void(void* widget, int* minimum, int* natural)> krtGtkWidgetGetPreferredWidth{
    "gtk_widget_get_preferred_width", krtWithoutTabRowWidth};

// The answer to a native message box (common/OpenModalDialogs.cpp).
inline const krtToolkitCall<void(void* dialog, int responseId)> krtGtkDialogResponse{
    "gtk_dialog_response", "a message box open when the program is asked to end stays until it is answered"};

// The text library's font map, which reads the font configuration
// (app/FontWarmUp.cpp).
inline const krtToolkitCall<void*()> krtPangoCairoFontMapGetDefault{
    "pango_cairo_font_map_get_default", "the font configuration is read when the first window shows text"};

// Every call above, for the check that the build's toolkit has each.
inline const krtToolkitSymbol* const krtToolkitSymbols[] = {
    &krtGtkWidgetGetWindow,          &krtGdkWindowIsViewable,        &krtGdkWindowGetFrameExtents,
    &krtGdkWindowGetWidth,           &krtGdkWindowGetHeight,         &krtGtkNotebookGetScrollable,
    &krtGtkNotebookSetScrollable,    &krtGtkWidgetGetPreferredWidth, &krtGtkDialogResponse,
    &krtPangoCairoFontMapGetDefault,
};
