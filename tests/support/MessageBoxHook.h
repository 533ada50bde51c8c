#pragma once
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>
#include <functional>
#include <vector>

// Answers every modal dialog while it lives, without showing one. Message
// boxes take the scripted answers in order (wxID_YES, wxID_NO, wxID_OK,
// wxID_CANCEL); once the script runs out they get their cautious answer: OK
// for a box with only OK, otherwise No or Cancel. Other dialogs go to the
// handler given to OnOtherDialog, else they are cancelled. Every dialog is
// recorded with its title, text and style.
class MessageBoxHook : public wxModalDialogHook {
 public:
  struct Box {
    wxString title;
    wxString message;  // the text, extended text after a blank line
    long style = 0;
    bool isMessageBox = false;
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
    Box box;
    box.title = dialog->GetTitle();
    auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (message == nullptr) {
      boxes.push_back(box);
      return otherDialog ? otherDialog(dialog) : wxID_CANCEL;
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

  void Exit(wxDialog*) override {}

 private:
  static int CautiousAnswer(long style) {
    if (style & wxYES_NO) return (style & wxCANCEL) ? wxID_CANCEL : wxID_NO;
    return (style & wxCANCEL) ? wxID_CANCEL : wxID_OK;
  }

  std::deque<int> answers;
  std::vector<Box> boxes;
  std::function<int(wxDialog*)> otherDialog;
};
