/*
 * Converts between model bytes and wxString through UTF-8, and cuts typed text to its field's byte
 * limit.
 */
#include "common/ModelText.h"

wxString ToDisplayText(const std::string& bytes) { return wxString::FromUTF8(ModelTextToUtf8(bytes)); }

std::string ToModelText(const wxString& text, size_t maxBytes) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return CutUtf8ToBytes(std::string(utf8.data(), utf8.length()), maxBytes);
}
