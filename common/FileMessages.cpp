#include "common/FileMessages.h"

#include <cstring>

std::string WriteFailedText(const std::string& path, int error) {
  return "Could not write\n'" + path + "':\n" + std::strerror(error) + "\n\nThe file has not been changed.";
}
