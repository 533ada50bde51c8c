#pragma once
// Answers message boxes as a user who does not choose: every box is shown,
// and once the window manager has framed it and given it the keyboard it
// gets a real Escape key (XTest) or a click on its close box, the ways taken
// in turn from the list given. Each box is recorded with its text, the way
// it was answered and what it returned. A box that is not framed and
// focused, or not answered, within the limit is cancelled, so that a test
// fails rather than hangs. Other dialogs go to the handler given to
// OnOtherDialog (its result as a modal hook's: wxID_NONE lets it run), else
// they are cancelled.
//
// Runs under a window manager on a display of its own (UnderWindowManager,
// OnADisplayOfItsOwn): keys go to whatever window has the focus.
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/WindowManager.h"

class QuestionPresser : public wxModalDialogHook {
 public:
  enum class Way { kEscape, kCloseBox };

  struct Box {
    std::string title;
    std::string message;
    Way way = Way::kEscape;
    bool pressed = false;    // false: it never came up framed and focused
    int answer = wxID_NONE;  // what the box returned
  };

  QuestionPresser() {
    Register();
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
  }
  ~QuestionPresser() override {
    timer.Stop();
    Unregister();
  }

  // The ways the coming boxes are answered, in turn.
  void Use(std::vector<Way> ways) {
    turns = std::move(ways);
    next = 0;
  }
  void OnOtherDialog(std::function<int(wxDialog*)> handler) { otherDialog = std::move(handler); }

  const std::vector<Box>& Boxes() const { return boxes; }
  void Clear() { boxes.clear(); }

  static const char* Name(Way way) { return way == Way::kEscape ? "Escape" : "the close box"; }

 protected:
  int Enter(wxDialog* dialog) override {
    // A file dialog enters twice on its way in: once let run, it runs.
    if (std::find(running.begin(), running.end(), dialog) != running.end()) return wxID_NONE;
    auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (message == nullptr) {
      const int answer = otherDialog ? otherDialog(dialog) : int(wxID_CANCEL);
      if (answer == wxID_NONE) running.push_back(dialog);
      return answer;
    }
    // A generic box enters twice, through its own ShowModal and the
    // dialog's: it is one box.
    for (const Open& shown : open)
      if (shown.dialog.get() == dialog) return wxID_NONE;
    Box box;
    box.title = dialog->GetTitle().utf8_string();
    box.message = message->GetMessage().utf8_string();
    box.way = turns.empty() ? Way::kEscape : turns[next++ % turns.size()];
    boxes.push_back(box);
    open.push_back({dialog, boxes.size() - 1, false, wxStopWatch()});
    if (!timer.IsRunning()) timer.Start(kPollMs);
    return wxID_NONE;
  }

  void Exit(wxDialog* dialog) override {
    running.erase(std::remove(running.begin(), running.end(), dialog), running.end());
    for (auto it = open.begin(); it != open.end(); ++it) {
      if (it->dialog.get() != dialog) continue;
      boxes[it->box].answer = dialog->GetReturnCode();
      open.erase(it);
      break;
    }
  }

 private:
  static constexpr int kPollMs = 25;
  static constexpr long kLimitMs = 15000;

  struct Open {
    wxWeakRef<wxDialog> dialog;
    size_t box;
    bool pressed;
    wxStopWatch watch;  // since it entered, then since it was pressed
  };

  // The box has the keyboard: the window manager framed it and gave it the
  // focus, which the toolkit has seen.
  static bool ReadyForInput(wxDialog* dialog) {
    const wxRect outer = OuterFrame(dialog);
    if (outer.IsEmpty() || outer.GetSize() == dialog->GetClientSize() || !dialog->IsActive()) return false;
    wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr && wxGetTopLevelParent(focus) == dialog;
  }

  // Only the innermost box can take input: the outer ones wait for it.
  void Step() {
    if (open.empty()) {
      timer.Stop();
      return;
    }
    Open& innermost = open.back();
    wxDialog* dialog = innermost.dialog.get();
    if (dialog == nullptr || !dialog->IsModal()) return;
    if (innermost.watch.Time() > kLimitMs) {
      dialog->EndModal(wxID_CANCEL);  // never ready, or the press did nothing
      return;
    }
    if (innermost.pressed || !ReadyForInput(dialog)) return;
    innermost.pressed = true;
    innermost.watch.Start();
    Box& box = boxes[innermost.box];
    box.pressed = true;
    if (box.way == Way::kEscape) {
      wxUIActionSimulator().Char(WXK_ESCAPE);
    } else {
      PressCloseBox(dialog);
    }
  }

  wxTimer timer;
  std::vector<Way> turns;
  size_t next = 0;
  std::vector<Box> boxes;
  std::vector<Open> open;
  std::vector<wxDialog*> running;  // other dialogs let run
  std::function<int(wxDialog*)> otherDialog;
};
