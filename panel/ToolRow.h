#pragma once
// The row of tool buttons above a unit-group page's grid, with the login's
// user between the group buttons and the service's own: the buttons of
// ToolButtonTable.h, their enable states (ToolButtonStates.h) and their
// clicks, each of which runs the page's action for its button; and under
// it, while the page waits for something, the line that says what.
#include <array>
#include <functional>
#include <string>

#include <wx/defs.h>

#include "panel/ToolButtonStates.h"

class krtModernButton;
class krtStaticText;
class krtValueText;
class wxBoxSizer;
class wxString;
class wxWindow;

class ToolRow {
 public:
  // What a click on each button does, in ToolButton order.
  using Actions = std::array<std::function<void()>, kToolButtonCount>;

  // Builds the row on `parent` into `column`, and the notice's line under
  // it: the buttons get the window ids firstButtonId + ToolButton, the user
  // text `userTextId`, the notice `noticeId`.
  void Create(wxWindow* parent, wxBoxSizer* column, wxWindowID firstButtonId, wxWindowID userTextId,
              wxWindowID noticeId, const Actions& actions);
  // A service's page: every image of each button, and whose login it is.
  void ShowService(const wxString& login);
  // The Overview page works on no service: the row stays hidden.
  void Hide();
  // Enables the buttons `enabled` names and disables the others, touching
  // only those whose state changes.
  void ShowEnabled(const ToolButtonFlags& enabled);
  // What the page waits for, on a line of its own under the buttons; none
  // hides the line. It is as wide as the page and ends with an ellipsis
  // where that is too little: the window keeps its size.
  void ShowNotice(const std::string& text);

 private:
  std::array<krtModernButton*, kToolButtonCount> buttons{};
  krtStaticText* userText = nullptr;
  krtValueText* notice = nullptr;
  std::string shownNotice;
  wxBoxSizer* sizer = nullptr;
};
