/*
 * Builds the file texts. A failed write shows the path as given, while the replace question first
 * passes it through ModelTextToUtf8.
 */
#include "common/FileMessages.h"

#include <cstring>

#include "model/Utf8Text.h"

std::string WriteFailedText(const std::string& path, int error) {
  return "Could not write\n'" + path + "':\n" + std::strerror(error) + "\n\nThe file has not been changed.";
}

std::string ReplaceFileQuestion(const std::string& path) {
  return "'" + ModelTextToUtf8(path) + "'\nalready exists.\nDo you want to replace it?";
}
