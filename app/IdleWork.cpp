/*
 * Switches both event kinds, for every window, to the specified-only modes.
 */
#include "app/IdleWork.h"

#include <wx/event.h>

void SendIdleWorkOnlyWhereAsked() {
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}
