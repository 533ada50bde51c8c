#include "support/ScreenImage.h"

// Xlib's headers define macros (Status, None, Bool) that other code of a
// group would see: this file is compiled alone.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace {

// The shift that moves a channel of `mask` down to its lowest eight bits.
int ChannelShift(unsigned long mask) {
  int shift = 0;
  while (mask > 0xFF) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

wxImage ScreenImage(const wxRect& area) {
  // A connection of its own, so that what the toolkit's connection has sent
  // is drawn before the server answers (the server handles requests in order
  // only per connection: the caller lets the toolkit flush first).
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) return wxImage();
  const int screen = DefaultScreen(display.get());
  const wxRect visible =
      area.Intersect(wxRect(0, 0, DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen)));
  if (visible.IsEmpty()) return wxImage();
  XImage* shot = XGetImage(display.get(), RootWindow(display.get(), screen), visible.x, visible.y,
                           unsigned(visible.width), unsigned(visible.height), AllPlanes, ZPixmap);
  if (shot == nullptr) return wxImage();
  wxImage image(visible.width, visible.height);
  const int red = ChannelShift(shot->red_mask), green = ChannelShift(shot->green_mask),
            blue = ChannelShift(shot->blue_mask);
  for (int y = 0; y < visible.height; ++y) {
    for (int x = 0; x < visible.width; ++x) {
      const unsigned long pixel = XGetPixel(shot, x, y);
      image.SetRGB(x, y, (pixel & shot->red_mask) >> red, (pixel & shot->green_mask) >> green,
                   (pixel & shot->blue_mask) >> blue);
    }
  }
  XDestroyImage(shot);
  return image;
}
