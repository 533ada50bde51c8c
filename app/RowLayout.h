#pragma once
// Where an overview row draws its parts. The row is one window that draws
// its title, menu image, state icon and five "label: value" lines itself:
// as a dozen toolkit windows a row cost the toolkit milliseconds to make and
// to tear down, and a lab of a thousand services froze the window for
// seconds. The places are those the row's former sizers gave its controls.
#include <wx/gdicmn.h>

#include <array>

// The sizes the places depend on, measured in the row's fonts.
struct RowMetrics {
  wxSize title;        // the title as shown, in the heading font
  int lineHeight = 0;  // one line of labels and values
  wxSize menuImage;    // the menu button's image
  wxSize stateIcon;    // the 64 x 64 state icon
};

struct RowLayout {
  static const int kLines = 5;
  wxSize size;      // the whole row
  wxRect inner;     // the light panel inside the row's frame
  wxRect title;     // the room left of the menu image; the text starts at its left
  wxRect menu;      // the image, also where a click opens the menu
  wxRect stateIcon;
  std::array<wxPoint, kLines> labels;
  std::array<wxRect, kLines> values;  // each value's room; a longer text is cut
};

RowLayout LayOutRow(int width, const RowMetrics& metrics);
