/*
 * Lays out the tool row's buttons in ToolButton order, one entry each with image path, tooltip and
 * spacing. Also hands out their image names as a fixed array.
 */
#include "panel/ToolButtonTable.h"

// Pastes a string literal into the resource path by literal concatenation, so the argument must
// itself be a literal: plus gives krtlib/graphics/buttons/button_plus.xpm.
#define KRT_BUTTON_IMAGE(name) "krtlib/graphics/buttons/button_" name ".xpm"

const ToolButtonInfo kToolButtons[kToolButtonCount] = {
    {KRT_BUTTON_IMAGE("plus"), "Add Group", false, 0, false},
    {KRT_BUTTON_IMAGE("edit"), "Edit Group", true, 0, false},
    {KRT_BUTTON_IMAGE("delete"), "Delete Group(s)", true, 0, false},
    {KRT_BUTTON_IMAGE("delete_all"), "Delete All Groups", true, 1, false},
    {KRT_BUTTON_IMAGE("load"), "Open Configuration File", false, 0, false},
    {KRT_BUTTON_IMAGE("save"), "Save Configuration File", true, 1, false},
    {KRT_BUTTON_IMAGE("play_all"), "Start All Groups", false, 0, false},
    {KRT_BUTTON_IMAGE("stop_all"), "Stop All Groups", true, 0, false},
    {KRT_BUTTON_IMAGE("media_play"), "Start Group(s)", true, 0, false},
    {KRT_BUTTON_IMAGE("media_stop"), "Stop Group(s)", true, 1, false},
    {KRT_BUTTON_IMAGE("status"), "Group Status Details", false, 0, false},
    {KRT_BUTTON_IMAGE("summary"), "Show Statistics Summary", true, 0, false},
    {KRT_BUTTON_IMAGE("clear_all"), "Reset All Statistics", true, 0, false},
    {KRT_BUTTON_IMAGE("clear"), "Reset Group(s) Statistics", true, 2, true},
    {KRT_BUTTON_IMAGE("gears"), "Preferences", true, 0, false},
    {KRT_BUTTON_IMAGE("close"), "Disconnect", true, 0, false},
};
#undef KRT_BUTTON_IMAGE

const std::array<const char*, kToolButtonCount>& ToolButtonImageNames() {
  // Built once, on the first call, from kToolButtons. Later calls return the same array, whose
  // pointers are the table's own strings.
  static const std::array<const char*, kToolButtonCount> names = [] {
    std::array<const char*, kToolButtonCount> images{};
    for (size_t i = 0; i < images.size(); ++i) images[i] = kToolButtons[i].image;
    return images;
  }();
  return names;
}
