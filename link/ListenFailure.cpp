/*
 * Turns a listen failure into one line: port, address, and the system's error text.
 */
#include "link/ListenFailure.h"

#include <cstring>

std::string FormatListenFailure(const ListenFailure& failure) {
  return "Cannot listen for services on UDP port " + std::to_string(failure.port) + " (" + failure.address +
         "): " + std::strerror(failure.error);
}
