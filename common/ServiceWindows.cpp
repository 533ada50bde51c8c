#include "common/ServiceWindows.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "common/MessageBoxes.h"
#include "common/OpenModalDialogs.h"

namespace {

// The services of the scopes alive, innermost last.
std::vector<const KRTRemoteConnection*>& Scopes() {
  static std::vector<const KRTRemoteConnection*> scopes;
  return scopes;
}

bool RunsInScopeOf(const KRTRemoteConnection* service) {
  const std::vector<const KRTRemoteConnection*>& scopes = Scopes();
  return std::find(scopes.begin(), scopes.end(), service) != scopes.end();
}

GoneWhile WhatIsOpen(wxDialog* dialog) {
  if (auto* served = dynamic_cast<ServiceWindow*>(dialog)) return served->WhileOpen();
  if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
    return (box->GetMessageDialogStyle() & wxYES_NO) ? GoneWhile::kQuestion : GoneWhile::kWindow;
  if (dynamic_cast<wxFileDialog*>(dialog)) return GoneWhile::kFileDialog;
  return GoneWhile::kWindow;
}

// The services whose windows are ending. It ends one dialog per step of a
// timer of its own: a dialog's loop returns only once the loop pass that
// ended it is over, so a second dialog ended in the same pass would be an
// outer one, whose loop would then never return.
class WindowsEnding : public wxEvtHandler {
 public:
  WindowsEnding() {
    timer.SetOwner(this);
    Bind(wxEVT_TIMER, &WindowsEnding::OnStep, this);
  }

  void Begin(const KRTRemoteConnection* service) {
    if (!Find(service)) endings.push_back(Ending{service});
    // What is open now goes, whoever ends it (a window hidden with its
    // service ends its own boxes): the user hears of it.
    if (wxDialog* open = OpenModalDialogs().OutermostOf(service)) {
      Find(service)->endedAny = true;
      Find(service)->what = WhatIsOpen(open);
    }
    if (!timer.IsRunning()) timer.Start(kStepMilliseconds);
  }

  // A window of `service` that is not modal closed with it.
  void NoteClosed(const KRTRemoteConnection* service, GoneWhile what) {
    Begin(service);
    Ending* ending = Find(service);
    // A modal dialog ended says more of what the user was doing.
    if (!ending->endedAny) ending->what = what;
    ending->endedAny = true;
  }

  // False when the user has been told already that `service` went.
  bool TakeTelling(const KRTRemoteConnection* service) {
    Ending* ending = Find(service);
    if (ending == nullptr) return true;
    if (ending->told) return false;
    ending->told = true;
    return true;
  }

 private:
  struct Ending {
    const KRTRemoteConnection* service;
    bool endedAny = false;
    bool told = false;
    GoneWhile what = GoneWhile::kWindow;  // the outermost ended so far
  };

  Ending* Find(const KRTRemoteConnection* service) {
    for (Ending& ending : endings)
      if (ending.service == service) return &ending;
    return nullptr;
  }

  void OnStep(wxTimerEvent&) {
    // The handler an ended dialog returns into may tell the user itself:
    // it runs once this pass is over, before the next step.
    if (!EndOne()) Finish();
    if (endings.empty()) timer.Stop();
  }

  bool EndOne() {
    KRTOpenModalDialogs& dialogs = OpenModalDialogs();
    for (Ending& ending : endings) {
      wxDialog* dialog = dialogs.InnermostOf(ending.service);
      if (dialog == nullptr) continue;
      ending.endedAny = true;
      ending.what = WhatIsOpen(dialog);
      dialogs.EndAsEscape(dialog);
      return true;
    }
    return false;
  }

  // A service is done once none of its dialogs is open and no handler of it
  // is left on the stack, which may still tell the user itself.
  void Finish() {
    for (size_t i = 0; i < endings.size();) {
      const Ending ending = endings[i];
      if (OpenModalDialogs().IsAnyOpenFor(ending.service) || RunsInScopeOf(ending.service)) {
        ++i;
        continue;
      }
      endings.erase(endings.begin() + long(i));
      // Told from the event queue: a box opened inside the timer's call
      // would hold the timer, and with it the other services' endings.
      if (ending.endedAny && !ending.told) CallAfter([what = ending.what] { ShowServiceGoneBox(what, nullptr); });
    }
  }

  static const int kStepMilliseconds = 25;
  std::vector<Ending> endings;
  wxTimer timer;
};

WindowsEnding& Endings() {
  // Never destroyed, like the tracker of the dialogs it ends.
  static auto* const endings = new WindowsEnding();
  return *endings;
}

}  // namespace

wxString ServiceGoneText(GoneWhile what) {
  const char* during = "while its window was open";
  switch (what) {
    case GoneWhile::kQuestion: during = "while the question was open"; break;
    case GoneWhile::kFileDialog: during = "while the file dialog was open"; break;
    case GoneWhile::kEditing: during = "while the group was being edited"; break;
    case GoneWhile::kPreferences: during = "while its preferences were open"; break;
    case GoneWhile::kWindow: break;
  }
  return wxString::Format("The connection to the service was lost\n%s:\nnothing was changed.", during);
}

ServiceScope::ServiceScope(const KRTRemoteConnection* service) { Scopes().push_back(service); }

ServiceScope::~ServiceScope() { Scopes().pop_back(); }

const KRTRemoteConnection* ServiceActedOnBy(wxWindow* dialog) {
  for (wxWindow* window = dialog; window != nullptr; window = window->GetParent())
    if (auto* served = dynamic_cast<ServiceWindow*>(window)) return served->ServedService();
  return Scopes().empty() ? nullptr : Scopes().back();
}

void EndServiceWindows(const KRTRemoteConnection* service) {
  if (service != nullptr) Endings().Begin(service);
}

void EndServiceWindows(const KRTRemoteConnection* service, GoneWhile alsoClosed) {
  if (service != nullptr) Endings().NoteClosed(service, alsoClosed);
}

void ShowServiceGoneBox(GoneWhile what, const KRTRemoteConnection* service) {
  if (!Endings().TakeTelling(service)) return;
  // The box is about no service: an ending under way does not end it.
  ServiceScope none(nullptr);
  ShowErrorBox(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ServiceGoneText(what), "Error");
}
