#pragma once
// A toolkit (GTK, GLib, Pango) function by name, for tests that look below
// wx: the tests have none of the toolkit's headers and need none for a few
// calls on opaque pointers. Null when the toolkit is not loaded.
#include <dlfcn.h>

template <typename F>
F ToolkitCall(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}
