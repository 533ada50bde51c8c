#pragma once
// The modeless windows a unit-group page opens: status details and the
// statistics summary of a group (or of the whole service), and the service
// preferences. They are provided apart from the page, which holds them in
// its lists as the windows it keeps and shows them; until a provider is set
// none opens. The page's context menus, and those of the service rows on the
// main page, pop up through the provider as well.
#include <wx/gdicmn.h>

class KeptWindow;
class wxMenu;
class wxWindow;
class KRTRCDaemonConfigPanel;
class KRTRemoteConnection;
class KRTUnitGroup;

class PanelWindowProvider {
 public:
  virtual ~PanelWindowProvider() = default;
  // Each returns a new hidden window owned by the page, or null. The window
  // leaves the page's list (or the page forgets it) when it closes.
  virtual KeptWindow* NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                                       KRTRemoteConnection* connection) = 0;
  // `group` is null for the summary of the whole service.
  virtual KeptWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                           KRTUnitGroup* group) = 0;
  virtual KeptWindow* NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) = 0;
  // Shows a context menu at `at` in `window` (by default at the mouse
  // pointer) until a choice is made, which comes back to `window` as a menu
  // command. An override declares the same default.
  virtual void ShowPopupMenu(wxWindow* window, wxMenu* menu, const wxPoint& at = wxDefaultPosition);
};

// The provider in use; the default opens nothing.
PanelWindowProvider& GetPanelWindowProvider();
// Replaces it (null restores the default); the caller keeps ownership.
void SetPanelWindowProvider(PanelWindowProvider* provider);
