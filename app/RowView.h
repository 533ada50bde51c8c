#pragma once
// What an overview row shows: the service's values as the tick gathers them
// (under the owners' locks, without a window), and the texts, image and
// menu flag made of them, which the row compares with what it shows.
#include <cstdint>
#include <string>
#include <tuple>

#include "app/RowTexts.h"

class KRTRemoteConnection;

// The values of one service that its row shows.
struct RowSnapshot {
  int32_t state = 0;
  bool enteredByHand = false;
  bool isIPv6 = false;
  uint8_t major = 0, minor = 0;
  uint16_t patch = 0;
  std::string suffix;
  uint8_t cores = 0, load = 0;
  uint32_t units = 0, runtime = 0;
  std::string hostName, addressText;  // model bytes
};

// Each value is read under its owner's lock for that read only (connection,
// then model, then address); the caller may hold the remote control's lock.
RowSnapshot ReadRowSnapshot(const KRTRemoteConnection* connection);

// The row's texts (UTF-8), state image and menu button flag.
struct RowView {
  std::string title, state, version, cpu, units, runtime;
  KRTRowImage image = KRTRowImage::kYellowStar;
  bool menuEnabled = false;

  // Every member, once: the row redraws nothing while two views compare
  // equal, so a member left out here would be drawn once and then go stale.
  // RowView.cpp fails to build when a member is missing.
  auto Tie() const { return std::tie(title, state, version, cpu, units, runtime, image, menuEnabled); }
};

inline bool operator==(const RowView& a, const RowView& b) { return a.Tie() == b.Tie(); }
inline bool operator!=(const RowView& a, const RowView& b) { return !(a == b); }

RowView MakeRowView(const RowSnapshot& service);
