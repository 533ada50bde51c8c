#pragma once
// The port fields of both preferences dialogs, read one way.
#include <cstdint>
#include <optional>
#include <string>

// The field's whole text as a port: digits only, at least one, at most
// 65535. An empty field, a sign, a character pasted past the key filter or
// a larger number (however long) is no port.
std::optional<uint16_t> ParsePortText(const std::string& text);
// A port field's name: its label up to the default it names or its colon
// ("UDP Dest. Port (def.: 65353):" gives "UDP Dest. Port").
std::string PortFieldName(const std::string& label);
// "%s is not a valid port!" with the field's text as it stands ("" for an
// empty one), after the name of the field it is in.
std::string InvalidPortText(const std::string& label, const std::string& text);
