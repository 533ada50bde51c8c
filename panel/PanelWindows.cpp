/*
 * Keeps the window provider in use behind a pointer that falls back to a provider opening no
 * window. By default, popup menus are shown through the window's own PopupMenu.
 */
#include "panel/PanelWindows.h"

#include <wx/window.h>

void PanelWindowProvider::ShowPopupMenu(wxWindow* window, wxMenu* menu, const wxPoint& at) {
  window->PopupMenu(menu, at);
}

namespace {

class NoWindows : public PanelWindowProvider {
 public:
  KeptWindow* NewStatusDetails(KRTRCDaemonConfigPanel*, KRTUnitGroup*, KRTRemoteConnection*) override {
    return nullptr;
  }
  KeptWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel*, KRTRemoteConnection*, KRTUnitGroup*) override {
    return nullptr;
  }
  KeptWindow* NewPreferences(KRTRCDaemonConfigPanel*, KRTRemoteConnection*) override { return nullptr; }
};

NoWindows noWindows;
PanelWindowProvider* current = &noWindows;

}  // namespace

PanelWindowProvider& GetPanelWindowProvider() { return *current; }

// Null restores the fallback, so `current` is never null and the returned reference always binds
// to a provider.
void SetPanelWindowProvider(PanelWindowProvider* provider) { current = provider ? provider : &noWindows; }
