/*
 * Maps resource names to XPM arrays compiled in from images.inc and turns them into bitmaps on
 * demand. Each public lookup either goes through Find, a linear search of kImages by exact UTF-8
 * bytes, or names an array directly. Both then go through Load, which decodes an array once with
 * Decode and keeps the bitmap in a process-wide map keyed by the array's address. Decode prefers
 * the program's own XPM reader and hands anything that reader refuses to the toolkit's XPM
 * decoder.
 */
#include "graphics/KRTImages.h"

#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "graphics/XpmPixels.h"
#include "graphics/images.inc"

namespace {

using Xpm = const char* const*;

struct NamedImage {
  const char* name;
  Xpm normal;
  Xpm pressed;
  Xpm disabled;
  Xpm hover;
};

// Plain images have no pressed, disabled or hover array; KRTGetButtonImages relies on this to
// refuse them.
#define KRT_IMAGE(path, xpm) {"krtlib/graphics/" path, xpm, nullptr, nullptr, nullptr}
// KRT_BUTTON(plus) gives the name "krtlib/graphics/buttons/button_plus.xpm" and the arrays
// button_plus_xpm, button_plus_pressed_xpm, button_plus_disabled_xpm and button_plus_hover_xpm.
#define KRT_BUTTON(stem)                                                                        \
  {"krtlib/graphics/buttons/button_" #stem ".xpm", button_##stem##_xpm, button_##stem##_pressed_xpm, \
   button_##stem##_disabled_xpm, button_##stem##_hover_xpm}
#define KRT_BUTTON_24(stem)                                                                          \
  {"krtlib/graphics/buttons/24/button_" #stem ".xpm", button_##stem##_24_xpm, button_##stem##_pressed_24_xpm, \
   button_##stem##_disabled_24_xpm, button_##stem##_hover_24_xpm}

const NamedImage kImages[] = {
    KRT_IMAGE("krt.xpm", krt_xpm),
    KRT_IMAGE("64/tallwick.xpm", tallwick_xpm),
    KRT_IMAGE("64/tallwick_star_yellow.xpm", tallwick_star_yellow_xpm),
    KRT_IMAGE("64/stop.xpm", stop_xpm),
    KRT_IMAGE("24/bg_white/bullet_ball_red_bg_white_24.xpm", bullet_ball_red_bg_white_24_xpm),
    KRT_IMAGE("16/bg_grey/navigate_open_bg_grey_16.xpm", navigate_open_bg_grey_16_xpm),
    KRT_BUTTON(plus),       KRT_BUTTON(edit),     KRT_BUTTON(delete),        KRT_BUTTON(delete_all),
    KRT_BUTTON(load),       KRT_BUTTON(save),     KRT_BUTTON(play_all),      KRT_BUTTON(stop_all),
    KRT_BUTTON(media_play), KRT_BUTTON(media_stop), KRT_BUTTON(status),      KRT_BUTTON(summary),
    KRT_BUTTON(clear_all),  KRT_BUTTON(clear),    KRT_BUTTON(gears),         KRT_BUTTON(close),
    KRT_BUTTON(server_client), KRT_BUTTON(reset), KRT_BUTTON(refresh),       KRT_BUTTON(copy),
    KRT_BUTTON(up),         KRT_BUTTON(down),     KRT_BUTTON_24(left),       KRT_BUTTON_24(right),
};
#undef KRT_BUTTON_24
#undef KRT_BUTTON
#undef KRT_IMAGE

// The name is converted once, not once a comparison.
const NamedImage* Find(const wxString& name) {
  // The lengths are compared before the bytes, so a name matches only in full, case included.
  const wxScopedCharBuffer text = name.utf8_str();
  for (const NamedImage& image : kImages)
    if (text.length() == std::strlen(image.name) && std::memcmp(text.data(), image.name, text.length()) == 0)
      return &image;
  return nullptr;
}

// Our images by our own reader; another form by the toolkit's.
wxImage Decode(Xpm xpm) {
  XpmPixels pixels;
  // A failed read falls back to the toolkit's own decoding of the same array.
  if (!ReadXpmPixels(xpm, pixels)) return wxImage(xpm);
  // The image takes the buffer over and frees it with free().
  auto* data = static_cast<unsigned char*>(std::malloc(pixels.rgb.size()));
  if (data == nullptr) return wxImage(xpm);
  std::memcpy(data, pixels.rgb.data(), pixels.rgb.size());
  wxImage image(pixels.width, pixels.height, data);
  if (pixels.masked) image.SetMaskColour(pixels.mask[0], pixels.mask[1], pixels.mask[2]);
  return image;
}

// Decodes each XPM once. The cache lives as long as the program and is never
// destroyed, so no bitmap outlives the toolkit's shut-down in a destructor.
// Only the GUI thread asks for images.
wxBitmap Load(Xpm xpm) {
  if (xpm == nullptr) return wxBitmap();
  // Keyed by the array's address, so every name that resolves to the same array shares one decoded
  // bitmap.
  static auto* const decoded = new std::map<Xpm, wxBitmap>();
  auto found = decoded->find(xpm);
  if (found == decoded->end()) found = decoded->emplace(xpm, wxBitmap(Decode(xpm))).first;
  return found->second;
}

}  // namespace

wxBitmap KRTGetBitmapResource(const wxString& name) {
  const NamedImage* image = Find(name);
  return image != nullptr ? Load(image->normal) : wxNullBitmap;
}

wxIcon KRTGetIconResource(const wxString& name) {
  if (name != "krtlib/graphics/64/tallwick.xpm") return wxNullIcon;
  wxIcon icon;
  icon.CopyFromBitmap(Load(tallwick_xpm));
  return icon;
}

KRTButtonImages KRTGetButtonImages(const wxString& name) {
  KRTButtonImages images;
  const NamedImage* image = Find(name);
  // Images without a pressed array, and unknown names, leave all four bitmaps null.
  if (image == nullptr || image->pressed == nullptr) return images;
  images.normal = Load(image->normal);
  images.pressed = Load(image->pressed);
  images.disabled = Load(image->disabled);
  images.hover = Load(image->hover);
  return images;
}

// Service icons are loaded straight from their arrays, whether or not kImages names them.
wxBitmap KRTGetServiceIcon(KRTServiceIcon icon) {
  switch (icon) {
    case KRTServiceIcon::StarYellow: return Load(tallwick_star_yellow_xpm);
    case KRTServiceIcon::StarRed: return Load(tallwick_star_red_xpm);
    case KRTServiceIcon::StarGreen: return Load(tallwick_star_green_xpm);
    case KRTServiceIcon::StarGrey: return Load(tallwick_star_grey_xpm);
    case KRTServiceIcon::Outdated: return Load(tallwick_outdated_xpm);
  }
  // Reached only for a value outside the enum's five.
  return wxNullBitmap;
}

wxBitmap KRTGetGridBall(bool running) {
  return Load(running ? bullet_ball_green_16_xpm : bullet_ball_red_16_xpm);
}
