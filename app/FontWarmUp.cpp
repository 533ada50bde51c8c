#include "app/FontWarmUp.h"

#include <dlfcn.h>

void StartReadingFontConfiguration() {
  // The library (pango) reads the configuration in its own thread as soon
  // as its font map exists. The program has no header of it and needs none
  // for one call that takes nothing and whose result the toolkit uses later.
  using FontMapGetter = void* (*)();
  if (auto get = reinterpret_cast<FontMapGetter>(dlsym(RTLD_DEFAULT, "pango_cairo_font_map_get_default"))) get();
}
