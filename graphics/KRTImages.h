#pragma once
// The program's own compiled-in images, found by the resource names the
// windows use ("krtlib/graphics/buttons/button_plus.xpm"). Names are compared
// whole, case included; an unknown name gives the null bitmap. Each image is
// decoded once, on first use, and shared from then on (a bitmap copy shares
// its data): windows ask for them on every tick.
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

wxBitmap KRTGetBitmapResource(const wxString& name);
// The icon "krtlib/graphics/64/tallwick.xpm"; the null icon for other names.
wxIcon KRTGetIconResource(const wxString& name);

// The four images of an image button, by the resource name of its normal
// image (32 x 32 tool buttons, 24 x 24 arrows); all null for other names.
struct KRTButtonImages {
  wxBitmap normal;
  wxBitmap pressed;
  wxBitmap disabled;
  wxBitmap hover;
};
KRTButtonImages KRTGetButtonImages(const wxString& name);

// The 64 x 64 state icons of an overview row.
enum class KRTServiceIcon { StarYellow, StarRed, StarGreen, StarGrey, Outdated };
wxBitmap KRTGetServiceIcon(KRTServiceIcon icon);

// The 16 x 16 ball of the group grid on its cell colour: green while running.
wxBitmap KRTGetGridBall(bool running);
