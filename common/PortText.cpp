/*
 * Reads a port field's text as a port, and builds the field's name and the message for text that
 * is no port.
 */
#include "common/PortText.h"

#include "common/NumberText.h"

std::optional<uint16_t> ParsePortText(const std::string& text) {
  const std::optional<uint64_t> value = ParseDecimal(text, 65535);
  if (!value) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::string PortFieldName(const std::string& label) {
  // With no default in the label, find gives npos, so the whole label is kept.
  std::string name = label.substr(0, label.find(" (def."));
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

std::string InvalidPortText(const std::string& label, const std::string& text) {
  return PortFieldName(label) + ": " + (text.empty() ? "\"\"" : text) + " is not a valid port!";
}
