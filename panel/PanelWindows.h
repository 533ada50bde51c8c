#pragma once
// The modeless windows a unit-group page opens: status details and the
// statistics summary of a group (or of the whole service), and the service
// preferences. They are provided apart from the page, which holds them in
// its lists and shows them; until a provider is set none opens. The page's
// context menus pop up through the provider as well.
class wxMenu;
class wxWindow;
class KRTRCDaemonConfigPanel;
class KRTRemoteConnection;
class KRTUnitGroup;

class PanelWindowProvider {
 public:
  virtual ~PanelWindowProvider() = default;
  // Each returns a new hidden window owned by the page, or null.
  virtual wxWindow* NewStatusDetails(KRTRCDaemonConfigPanel* owner, KRTUnitGroup* group,
                                     KRTRemoteConnection* connection) = 0;
  // `group` is null for the summary of the whole service.
  virtual wxWindow* NewStatisticsSummary(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection,
                                         KRTUnitGroup* group) = 0;
  virtual wxWindow* NewPreferences(KRTRCDaemonConfigPanel* owner, KRTRemoteConnection* connection) = 0;
  // The group a status-details window shows; null for any other window.
  virtual KRTUnitGroup* StatusDetailsGroup(wxWindow* window) = 0;
  // A status-details window's own close: it hides, leaves its page's list
  // and is destroyed.
  virtual void CloseStatusDetails(wxWindow* window) = 0;
  // Shows a context menu at the mouse pointer until a choice is made, which
  // comes back to `page` as a menu command.
  virtual void ShowPopupMenu(wxWindow* page, wxMenu* menu);
  // The page's tick: a status-details window redraws (and in phases 0 and 2
  // asks for its units' data), a summary window sums and redraws.
  virtual void UpdateStatusDetails(wxWindow* window, int phase);
  virtual void UpdateStatisticsSummary(wxWindow* window);
  // The service's settings changed while its preferences were open and the
  // user chose to discard the edits: the window loads them again.
  virtual void ReloadPreferences(wxWindow* window);
};

// The provider in use; the default opens nothing.
PanelWindowProvider& GetPanelWindowProvider();
// Replaces it (null restores the default); the caller keeps ownership.
void SetPanelWindowProvider(PanelWindowProvider* provider);
