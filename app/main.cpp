#include "app/KRTRC.h"

wxIMPLEMENT_APP(KRTRC);
