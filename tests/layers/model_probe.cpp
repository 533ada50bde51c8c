// Compiled like a file of model/: with KRT_PROBE_WX it includes a wx header,
// which must not be found.
#include "model/KRTNetAddr.h"
#ifdef KRT_PROBE_WX
#include <wx/string.h>
#endif

int KrtModelProbe() { return static_cast<int>(sizeof(KRTNetAddr)); }
