#pragma once
// Model texts as the windows show them, and what the user types as the
// model keeps it (see model/Utf8Text.h).
#include <cstddef>
#include <string>

#include <wx/string.h>

#include "model/Utf8Text.h"

// Model bytes as a window shows them.
wxString ToDisplayText(const std::string& bytes);
// What the user typed as the model keeps it, cut to its field.
std::string ToModelText(const wxString& text, size_t maxBytes);
