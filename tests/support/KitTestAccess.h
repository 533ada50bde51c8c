#pragma once
// What the kit's tests read that no window shows and the program never asks:
// the image a button shows, its hover timer and tooltip, whether its state
// machine holds a press, which ball a state cell draws, and a toolkit call's
// name. A friend of each of those classes, for the tests only.
#include "wx/krtButtonStateMachine.h"
#include "wx/krtModernButton.h"
#include "wx/krtToolkitCalls.h"
#include "wx/wxBmpCellRenderer.h"

class KitTestAccess {
 public:
  static const wxBitmap& CurrentBitmap(const krtModernButton& button) { return button.machine.Current(); }
  static bool IsHoverTimerRunning(const krtModernButton& button) { return button.hoverTimer.IsRunning(); }
  // Whether the toolkit may show the tooltip now (it has one and no click
  // has rested it).
  static bool IsToolTipAwake(const krtModernButton& button) {
    return button.GetToolTip() != nullptr && !button.toolTipResting;
  }
  template <class Image>
  static bool IsPressed(const krtButtonStateMachine<Image>& machine) {
    return machine.isPressed;
  }
  static bool IsRunning(const wxBmpCellRenderer& renderer) { return renderer.running; }
  static const char* Name(const krtToolkitSymbol& symbol) { return symbol.name; }
};
