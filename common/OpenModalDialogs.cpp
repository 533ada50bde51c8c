#include "common/OpenModalDialogs.h"

#include <algorithm>

#include <wx/msgdlg.h>

#include "wx/krtToolkitCalls.h"

namespace {

// The toolkit's own message box on GTK is no wxDialog loop: it runs GTK's
// dialog loop on the native widget, which exists only while it is shown.
bool IsNativeMessageBox(wxDialog* dialog) { return dynamic_cast<wxMessageDialog*>(dialog) != nullptr; }

bool IsShownModally(wxDialog* dialog) {
  if (IsNativeMessageBox(dialog)) return dialog->GetHandle() != nullptr;
  return dialog->IsModal();
}

// Answers a native message box with "cancel". wx has no call for it:
// GTK's own answers.
void CancelNativeMessageBox(wxDialog* dialog) {
  const auto respond = krtGtkDialogResponse.Get();
  const int kGtkResponseCancel = -6;
  if (respond && dialog->GetHandle()) respond(dialog->GetHandle(), kGtkResponseCancel);
}

// For each wait for a job on the stack, the innermost dialog open when it
// began (none: null). Trackers made at other times see the same dialogs.
std::vector<wxDialog*>& JobWaits() {
  static std::vector<wxDialog*> waits;
  return waits;
}

}  // namespace

int KRTOpenModalDialogs::Enter(wxDialog* dialog) {
  open.emplace_back(dialog);
  return wxID_NONE;
}

void KRTOpenModalDialogs::Exit(wxDialog* dialog) {
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->get() == dialog) {
      open.erase(std::next(it).base());
      break;
    }
  }
}

void KRTOpenModalDialogs::Prune() {
  open.erase(std::remove_if(open.begin(), open.end(),
                            [](const wxWeakRef<wxDialog>& d) { return !d || !IsShownModally(d.get()); }),
             open.end());
}

bool KRTOpenModalDialogs::IsAnyOpen() {
  Prune();
  return !open.empty() || !JobWaits().empty();
}

void KRTOpenModalDialogs::BeginJobWait() {
  KRTOpenModalDialogs& all = OpenModalDialogs();
  all.Prune();
  JobWaits().push_back(all.open.empty() ? nullptr : all.open.back().get());
}

void KRTOpenModalDialogs::EndJobWait() {
  if (!JobWaits().empty()) JobWaits().pop_back();
}

KRTOpenModalDialogs& OpenModalDialogs() {
  // Never destroyed: it stays registered until the process ends.
  static auto* const tracker = new KRTOpenModalDialogs();
  return *tracker;
}

void KRTOpenModalDialogs::CancelInnermost() {
  Prune();
  // A dialog that was open when the innermost job wait began is not the
  // running loop: the job's is.
  if (open.empty() || (!JobWaits().empty() && open.back().get() == JobWaits().back())) return;
  wxDialog* dialog = open.back().get();
  if (IsNativeMessageBox(dialog))
    CancelNativeMessageBox(dialog);
  else
    dialog->EndModal(wxID_CANCEL);
}
