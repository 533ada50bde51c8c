#include "common/PortText.h"

#include "common/NumberText.h"

std::optional<uint16_t> ParsePortText(const std::string& text) {
  const std::optional<uint64_t> value = ParseDecimal(text, 65535);
  if (!value) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::string InvalidPortText(const std::string& text) { return text + " is not a valid port!"; }
