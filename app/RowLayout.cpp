#include "app/RowLayout.h"

#include <algorithm>

namespace {

const int kFrame = 3;          // the dark frame around the light panel
const int kTopAndBottom = 15;  // above the header and below the last line
const int kTitleMargin = 10;
const int kMenuMargin = 10;    // from the panel's right edge to the image
const int kMenuPadding = 4;    // around the image, as a button has it
const int kIconMargin = 15;
const int kLineMargin = 8;     // above and below each line
const int kTextMargin = 15;    // left of the labels, right of the values

}  // namespace

RowLayout LayOutRow(int width, const RowMetrics& metrics) {
  RowLayout layout;
  layout.inner = wxRect(kFrame, kFrame, width - 2 * kFrame, 0);
  const wxRect& inner = layout.inner;
  int y = inner.y + kTopAndBottom;

  // The header: the title centred on the panel, the menu image at its right
  // with the room a button gives its image.
  const int header = std::max(metrics.title.y, metrics.menuImage.y + 2 * kMenuPadding);
  layout.menu = wxRect(wxPoint(inner.GetRight() + 1 - kMenuMargin - metrics.menuImage.x,
                               y + (header - metrics.menuImage.y) / 2),
                       metrics.menuImage);
  // The title's room reaches to the menu image: a slanted face draws its
  // last letter past the width it measures.
  const int titleX = inner.x + (inner.width - metrics.title.x) / 2;
  layout.title = wxRect(std::max(titleX, inner.x + kTitleMargin), y + (header - metrics.title.y) / 2, 0,
                        metrics.title.y);
  layout.title.width = std::max(0, layout.menu.x - kMenuPadding - layout.title.x);
  // Under the room a button gives the image, as a menu button's menu opens.
  layout.keyMenu = wxPoint(layout.menu.x - kMenuPadding, layout.menu.GetBottom() + 1 + kMenuPadding);
  y += header;

  y += kIconMargin;
  layout.stateIcon = wxRect(wxPoint(inner.x + (inner.width - metrics.stateIcon.x) / 2, y), metrics.stateIcon);
  y += metrics.stateIcon.y + kIconMargin;

  // Label and value share the line's width half and half.
  const int half = (inner.width - 2 * kTextMargin) / 2;
  for (int line = 0; line < RowLayout::kLines; ++line) {
    y += kLineMargin;
    layout.labels[size_t(line)] = wxPoint(inner.x + kTextMargin, y);
    layout.values[size_t(line)] = wxRect(inner.x + kTextMargin + half, y, half, metrics.lineHeight);
    y += metrics.lineHeight + kLineMargin;
  }
  y += kTopAndBottom;
  layout.inner.height = y - inner.y;
  layout.size = wxSize(width, y + kFrame);
  return layout;
}

wxRect RoomOf(const RowLayout& layout, RowPart part) {
  if (part == RowPart::kNone) return wxRect();
  if (part == RowPart::kTitle) return layout.title;
  return layout.values[size_t(part) - size_t(RowPart::kState)];
}

RowPart RowPartAt(const RowLayout& layout, wxPoint point) {
  for (int part = int(RowPart::kTitle); part <= int(RowPart::kRuntime); ++part)
    if (RoomOf(layout, RowPart(part)).Contains(point)) return RowPart(part);
  return RowPart::kNone;
}
