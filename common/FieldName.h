#pragma once
// How a message names a field: by its label, so that a renamed label
// renames the message too.
#include <string>

// The label without its colon ("Interval:" gives "Interval").
inline std::string FieldNameOf(const char* label) {
  std::string name(label);
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}
