#pragma once
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

// Answers every modal dialog while it lives, without showing one. Message
// boxes take the scripted answers in order (wxID_YES, wxID_NO, wxID_OK,
// wxID_CANCEL); once the script runs out they get their cautious answer: OK
// for a box with only OK, otherwise No or Cancel. Other dialogs go to the
// handler given to OnOtherDialog, else they are cancelled; one the handler
// lets run (wxID_NONE) is asked about once, although a file dialog enters
// the hook twice on its way in. Every dialog is recorded with its title,
// text, style and parent.
class MessageBoxHook : public wxModalDialogHook {
 public:
  struct Box {
    wxString title;
    wxString message;  // the text, extended text after a blank line
    long style = 0;
    bool isMessageBox = false;
    wxWindow* parent = nullptr;
    bool parentShown = false;  // the parent was on the screen behind it
  };

  MessageBoxHook() { Register(); }
  ~MessageBoxHook() override { Unregister(); }

  void Answer(int id) { answers.push_back(id); }
  void OnOtherDialog(std::function<int(wxDialog*)> handler) { otherDialog = std::move(handler); }
  const std::vector<Box>& Boxes() const { return boxes; }
  size_t Count() const { return boxes.size(); }
  const Box& Last() const { return boxes.back(); }

 protected:
  int Enter(wxDialog* dialog) override {
    if (std::find(running.begin(), running.end(), dialog) != running.end()) {
      running.push_back(dialog);
      return wxID_NONE;
    }
    Box box;
    box.title = dialog->GetTitle();
    box.parent = dialog->GetParent();
    box.parentShown = box.parent && box.parent->IsShown();
    auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (message == nullptr) {
      boxes.push_back(box);
      const int answer = otherDialog ? otherDialog(dialog) : wxID_CANCEL;
      if (answer == wxID_NONE) running.push_back(dialog);
      return answer;
    }
    box.isMessageBox = true;
    box.message = message->GetMessage();
    if (!message->GetExtendedMessage().empty()) box.message += "\n\n" + message->GetExtendedMessage();
    box.style = message->GetMessageDialogStyle();
    boxes.push_back(box);
    if (answers.empty()) return CautiousAnswer(box.style);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  void Exit(wxDialog* dialog) override {
    const auto last = std::find(running.rbegin(), running.rend(), dialog);
    if (last != running.rend()) running.erase(std::next(last).base());
  }

 private:
  static int CautiousAnswer(long style) {
    if (style & wxYES_NO) return (style & wxCANCEL) ? wxID_CANCEL : wxID_NO;
    return (style & wxCANCEL) ? wxID_CANCEL : wxID_OK;
  }

  std::deque<int> answers;
  std::vector<wxDialog*> running;  // let run by the handler, once per entry
  std::vector<Box> boxes;
  std::function<int(wxDialog*)> otherDialog;
};
