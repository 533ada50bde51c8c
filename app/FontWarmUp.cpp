#include "app/FontWarmUp.h"

#include "wx/krtToolkitCalls.h"

void StartReadingFontConfiguration() {
  // The library (pango) reads the configuration in its own thread as soon
  // as its font map exists; the toolkit uses the map later.
  if (const auto get = krtPangoCairoFontMapGetDefault.Get()) get();
}
