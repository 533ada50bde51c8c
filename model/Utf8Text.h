#pragma once
// The model keeps texts as the bytes that came (frames, files). Windows show
// bytes that are not valid UTF-8 as Latin-1 and store what the user types
// as UTF-8, cut to its record field at a character boundary.
#include <cstddef>
#include <string>

bool IsValidUtf8(const std::string& bytes);
// The bytes themselves when they are UTF-8, else each byte as Latin-1.
std::string ModelTextToUtf8(const std::string& bytes);
// At most `maxBytes` bytes of UTF-8 text, never splitting a character.
std::string CutUtf8ToBytes(const std::string& utf8, size_t maxBytes);
// At most `count` characters of UTF-8 text.
std::string CutUtf8ToCharacters(const std::string& utf8, size_t count);
