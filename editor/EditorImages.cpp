/*
 * Looks up the editor's button images by name in a fixed table of ten image paths through
 * ListedImage. Buttons queued by Remember are dressed by Dress, which applies KRTSetButtonImages
 * to each of them and then empties the queue, so a second Dress does nothing until Remember is
 * called again.
 */
#include "editor/EditorImages.h"

#include <wx/krtWx.h>

#include "common/DialogShell.h"
#include "graphics/KRTImages.h"

namespace {

constexpr const char* kButtonImages[] = {
    "krtlib/graphics/buttons/button_reset.xpm",      "krtlib/graphics/buttons/button_plus.xpm",
    "krtlib/graphics/buttons/button_up.xpm",         "krtlib/graphics/buttons/button_down.xpm",
    "krtlib/graphics/buttons/button_edit.xpm",       "krtlib/graphics/buttons/button_delete.xpm",
    "krtlib/graphics/buttons/button_delete_all.xpm", "krtlib/graphics/buttons/button_save.xpm",
    "krtlib/graphics/buttons/button_refresh.xpm",    "krtlib/graphics/buttons/button_copy.xpm",
};

}  // namespace

wxBitmap EditorImages::Lookup(const wxString& name) { return ListedImage(name, kButtonImages); }

// Only the button's address is kept, so the button has to stay alive until Dress runs.
void EditorImages::Remember(krtModernButton& button, const char* image) { waiting.emplace_back(&button, image); }

void EditorImages::Dress() {
  for (const auto& [button, image] : waiting) KRTSetButtonImages(*button, image);
  waiting.clear();
}
