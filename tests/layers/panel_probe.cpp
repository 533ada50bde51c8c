// Compiled like a file of panel/, against a source root without app/: with
// KRT_PROBE_APP it includes the main window's header, which must not be found.
#include "panel/PanelHost.h"
#ifdef KRT_PROBE_APP
#include "app/KRTRCMainDialog.h"
#endif

int KrtPanelProbe() { return static_cast<int>(sizeof(PanelHost*)); }
