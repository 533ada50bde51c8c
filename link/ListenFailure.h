#pragma once
#include <cstdint>
#include <string>

// Why a discovery listener hears nothing: its socket could not be set up or
// bound (another program holds the port without sharing it, the port is
// privileged, the address is gone). `error` is the system's error number;
// 0 means the listener is listening.
struct ListenFailure {
  uint16_t port = 0;
  int error = 0;
  std::string address;  // the local address it was to listen on, numeric

  bool operator==(const ListenFailure& other) const {
    return port == other.port && error == other.error && address == other.address;
  }
  bool operator!=(const ListenFailure& other) const { return !(*this == other); }
};

// "Cannot listen for services on UDP port 65353 (0.0.0.0): Address already in use"
std::string FormatListenFailure(const ListenFailure& failure);
