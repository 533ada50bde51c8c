#include "panel/PanelWindows.h"

#include <wx/window.h>

void PanelWindowProvider::ShowPopupMenu(wxWindow* page, wxMenu* menu) { page->PopupMenu(menu); }
void PanelWindowProvider::UpdateStatusDetails(wxWindow*, int) {}
void PanelWindowProvider::UpdateStatisticsSummary(wxWindow*) {}
void PanelWindowProvider::ReloadPreferences(wxWindow*) {}

namespace {

class NoWindows : public PanelWindowProvider {
 public:
  wxWindow* NewStatusDetails(KRTRCDaemonConfigPanel*, KRTUnitGroup*, KRTRemoteConnection*) override {
    return nullptr;
  }
  wxWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel*, KRTRemoteConnection*, KRTUnitGroup*) override {
    return nullptr;
  }
  wxWindow* NewPreferences(KRTRCDaemonConfigPanel*, KRTRemoteConnection*) override { return nullptr; }
  KRTUnitGroup* StatusDetailsGroup(wxWindow*) override { return nullptr; }
  void CloseStatusDetails(wxWindow*) override {}
};

NoWindows noWindows;
PanelWindowProvider* current = &noWindows;

}  // namespace

PanelWindowProvider& GetPanelWindowProvider() { return *current; }

void SetPanelWindowProvider(PanelWindowProvider* provider) { current = provider ? provider : &noWindows; }
