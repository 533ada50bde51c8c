#pragma once
// The values a PTP profile prescribes, which the profile choice writes into
// the PTP and PTP Quality pages' fields at once (the user may change them;
// OK asks about deviations). Fields left empty stay as they are.
#include <optional>

struct ProfileDefaults {
  // The C37.238 profile's domain and timeout come from its edition, whose
  // values are written first.
  bool editionFirst = false;
  std::optional<int> timestampingItem;  // 1 "Two-Step"
  std::optional<unsigned> domain;
  std::optional<unsigned> announceReceiptTimeout;
  std::optional<int> announceItem, syncItem, delayRequestItem;  // log interval + 7
  std::optional<int> delayMechanismItem;                        // 0 P2P, 1 E2E
  bool uncheckHybrid = false;
  std::optional<unsigned> priority1, clockClass;
  std::optional<int> accuracyItem;  // 18 "0xFE (Unknown)"
  std::optional<unsigned> clockVariance, priority2;
};

// By transmission type (0 unicast, 1 multicast) and profile position;
// Custom and positions outside the list write nothing.
ProfileDefaults ProfileDefaultsFor(int transmission, int profile);

// What the C37.238 edition (0 2011, 1 2017) writes: the domain and the
// announce receipt timeout (2011: "2" for a Master, clock type 0, else
// "3"). No edition writes nothing.
struct ProfileVersionDefaults {
  std::optional<unsigned> domain;
  std::optional<unsigned> announceReceiptTimeout;
};
ProfileVersionDefaults ProfileVersionDefaultsFor(int edition, int clockType);
