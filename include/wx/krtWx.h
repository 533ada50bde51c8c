#pragma once
// The program's widget kit: every window and dialog is built from these.
#include <wx/dynarray.h>

#include "wx/krtButtonImages.h"
#include "wx/krtControls.h"
#include "wx/krtKitLogic.h"
#include "wx/krtListCtrl.h"
#include "wx/krtModernButton.h"
#include "wx/krtNotebook.h"
#include "wx/krtStatusBar.h"
#include "wx/krtValueText.h"
#include "wx/wxBmpCellRenderer.h"
