#include "common/OpenModalDialogs.h"

#include <algorithm>

#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>

#include "common/MessageBoxes.h"
#include "common/ServiceWindows.h"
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

// The dialog a tracker ended last, until its loop has returned; shared, as
// the trackers see the same loops.
wxWeakRef<wxDialog>& EndedDialog() {
  static auto* const ended = new wxWeakRef<wxDialog>();
  return *ended;
}

// For each wait for a job on the stack, the innermost dialog open when it
// began (none: null). Trackers made at other times see the same dialogs.
std::vector<wxDialog*>& JobWaits() {
  static std::vector<wxDialog*> waits;
  return waits;
}

}  // namespace

int KRTOpenModalDialogs::Enter(wxDialog* dialog) {
  open.push_back(Entry{dialog, ServiceActedOnBy(dialog)});
  return wxID_NONE;
}

void KRTOpenModalDialogs::Exit(wxDialog* dialog) {
  if (dialog == EndedDialog().get()) EndedDialog() = nullptr;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->dialog.get() == dialog) {
      open.erase(std::next(it).base());
      break;
    }
  }
}

void KRTOpenModalDialogs::Prune() {
  open.erase(std::remove_if(open.begin(), open.end(),
                            [](const Entry& e) { return !e.dialog || !IsShownModally(e.dialog.get()); }),
             open.end());
}

bool KRTOpenModalDialogs::IsAnyOpen() {
  Prune();
  return !open.empty() || !JobWaits().empty();
}

void KRTOpenModalDialogs::BeginJobWait() {
  KRTOpenModalDialogs& all = OpenModalDialogs();
  all.Prune();
  JobWaits().push_back(all.open.empty() ? nullptr : all.open.back().dialog.get());
}

void KRTOpenModalDialogs::EndJobWait() {
  if (!JobWaits().empty()) JobWaits().pop_back();
}

KRTOpenModalDialogs& OpenModalDialogs() {
  // Never destroyed: it stays registered until the process ends.
  static auto* const tracker = new KRTOpenModalDialogs();
  return *tracker;
}

const KRTOpenModalDialogs::Entry* KRTOpenModalDialogs::Running() {
  Prune();
  // A dialog that was open when the innermost job wait began is not the
  // running loop: the job's is.
  if (open.empty() || (!JobWaits().empty() && open.back().dialog.get() == JobWaits().back())) return nullptr;
  if (EndedDialog()) return nullptr;
  return &open.back();
}

void KRTOpenModalDialogs::CancelInnermost() {
  const Entry* running = Running();
  if (!running) return;
  End(running->dialog.get(), wxID_CANCEL);
}

bool KRTOpenModalDialogs::IsAnyOpenFor(const KRTRemoteConnection* service) { return OutermostOf(service) != nullptr; }

wxDialog* KRTOpenModalDialogs::OutermostOf(const KRTRemoteConnection* service) {
  Prune();
  const auto found = std::find_if(open.begin(), open.end(), [service](const Entry& e) { return e.service == service; });
  return found == open.end() ? nullptr : found->dialog.get();
}

wxDialog* KRTOpenModalDialogs::InnermostOf(const KRTRemoteConnection* service) {
  const Entry* running = Running();
  return running && running->service == service ? running->dialog.get() : nullptr;
}

void KRTOpenModalDialogs::EndAsEscape(wxDialog* dialog) {
  auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
  End(dialog, box ? CloseAnswer(box->GetMessageDialogStyle()) : int(wxID_CANCEL));
}

void KRTOpenModalDialogs::End(wxDialog* dialog, int answer) {
  EndedDialog() = dialog;
  if (IsNativeMessageBox(dialog))
    CancelNativeMessageBox(dialog);
  else
    dialog->EndModal(answer);
}
