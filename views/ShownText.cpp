/*
 * Writes a control's label only when its model text has changed.
 */
#include "views/ShownText.h"

#include <wx/krtWx.h>

#include "common/ModelText.h"

void ShownText::Show(const std::string& text) {
  if (control == nullptr || text == shown) return;
  control->SetLabelText(ToDisplayText(text));
  shown = text;
}
