/*
 * Maps a PTP transmission type and profile position to the field values that profile prescribes,
 * and maps a C37.238 edition to its domain and timeout. Intervals sets the three interval items.
 * Multicast and Unicast start from that result and add the profile's other fields. A field left
 * empty keeps the page's current value.
 */
#include "editor/ProfileDefaults.h"

namespace {

// Interval items are the log interval + 7.
constexpr int Item(int logInterval) { return logInterval + 7; }

// Only the three interval items are set here; every other field stays empty or false. Example:
// Intervals(-3, -4, -4) gives items 4, 3 and 3.
ProfileDefaults Intervals(int announce, int sync, int delayRequest) {
  ProfileDefaults d;
  d.announceItem = Item(announce);
  d.syncItem = Item(sync);
  d.delayRequestItem = Item(delayRequest);
  return d;
}

ProfileDefaults Multicast(int profile) {
  ProfileDefaults d;
  switch (profile) {
    case 1:  // Power C37.238
      // Assigning the Intervals result replaces the whole struct, so the profile's other fields
      // must be set after it, as every case does.
      d = Intervals(0, 0, 0);
      d.editionFirst = true;
      d.delayMechanismItem = 0;
      d.priority1 = d.priority2 = 128;
      break;
    case 2:  // Telecom G.8275.1
      d = Intervals(-3, -4, -4);
      d.domain = 24;
      d.announceReceiptTimeout = 3;
      d.delayMechanismItem = 1;
      d.priority1 = d.priority2 = 128;
      d.clockClass = 248;
      d.accuracyItem = 18;
      d.clockVariance = 65535;
      break;
    case 3:  // SMPTE
      d = Intervals(-2, -3, -3);
      d.domain = 127;
      d.announceReceiptTimeout = 3;
      d.delayMechanismItem = 1;
      d.priority1 = d.priority2 = 128;
      break;
    case 4:  // IEEE 802.1AS
      d = Intervals(0, -3, 0);
      d.timestampingItem = 1;
      d.domain = 0;
      d.announceReceiptTimeout = 3;
      d.delayMechanismItem = 0;
      d.uncheckHybrid = true;
      d.priority1 = d.priority2 = 248;
      break;
    default: break;
  }
  return d;
}

ProfileDefaults Unicast(int profile) {
  ProfileDefaults d;
  switch (profile) {
    case 1:  // Telecom G.8265.1
      d = Intervals(1, -4, -4);
      d.domain = 4;
      d.clockClass = 80;
      break;
    case 2:  // Telecom G.8275.2
      d = Intervals(-3, -4, -4);
      d.domain = 44;
      d.priority1 = 128;
      d.clockClass = 165;
      break;
    case 3:  // SMPTE
      d = Intervals(-2, -3, -3);
      d.domain = 127;
      d.priority1 = d.priority2 = 128;
      d.clockClass = 150;
      break;
    default: break;
  }
  return d;
}

}  // namespace

// Any transmission other than 0 or 1 returns an empty set, which writes nothing.
ProfileDefaults ProfileDefaultsFor(int transmission, int profile) {
  if (transmission == 1) return Multicast(profile);
  if (transmission == 0) return Unicast(profile);
  return {};
}

ProfileVersionDefaults ProfileVersionDefaultsFor(int edition, int clockType) {
  switch (edition) {
    // Edition 0 gives domain 0 with timeout 2 for clock type 0 and 3 for any other type; edition 1
    // gives domain 254 and timeout 3.
    case 0: return {0u, clockType == 0 ? 2u : 3u};
    case 1: return {254u, 3u};
    default: return {};
  }
}
