// Compiled like a file of link/: with KRT_PROBE_WX it includes a wx header,
// which must not be found.
#include "link/KRTRemoteConnection.h"
#ifdef KRT_PROBE_WX
#include <wx/string.h>
#endif

int KrtLinkProbe() { return static_cast<int>(sizeof(KRTRemoteConnection)); }
