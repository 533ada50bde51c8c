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
  // The focused row's mark: a band this wide along the inside of the frame.
  static const int kFocusMarkWidth = 3;
  wxSize size;      // the whole row
  wxRect inner;     // the light panel inside the row's frame
  wxRect title;     // the room left of the menu image; the text starts at its left
  wxRect menu;      // the image, also where a click opens the menu
  wxPoint keyMenu;  // where the menu opened from the keyboard pops up: under the image
  wxRect stateIcon;
  std::array<wxPoint, kLines> labels;
  std::array<wxRect, kLines> values;  // each value's room
};

RowLayout LayOutRow(int width, const RowMetrics& metrics);

// The parts of a row whose text is cut to its room (with an ellipsis, whole in
// the tooltip): the title and the values of RowLayout's lines in their order.
enum class RowPart { kNone = -1, kTitle, kState, kVersion, kCpu, kUnits, kRuntime };

// The room of a part's text, empty for kNone.
wxRect RoomOf(const RowLayout& layout, RowPart part);
// The part whose room holds `point`, kNone outside every room.
RowPart RowPartAt(const RowLayout& layout, wxPoint point);
