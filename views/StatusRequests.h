#pragma once
// The requests a status window queues on its tick: its unit data every other
// tick (phases 0 and 2, so every 500 ms), and only while its service is
// logged in, so that nothing piles up on a connection without a thread.
#include <cstdint>
#include <vector>

enum class RequestPayload { Group, SelectedUnit };

struct StatusRequest {
  int32_t type;
  RequestPayload payload;

  bool operator==(const StatusRequest& other) const { return type == other.type && payload == other.payload; }
};

struct StatusRequestInputs {
  int phase = 0;
  int32_t kind = 0;        // 0 NTP, 1 PTP
  int selected = -1;       // the unit choice's selection
  uint32_t unitCount = 0;  // the group's units now
  bool loggedIn = false;
};

// In sending order: an NTP group asks for the selected unit's details
// (0x7FAC); a PTP group for its port-state counts (0x7FAE), then the
// selected unit's details (0x7FB0). A unit is asked for only while the
// selection names one of the group's units.
std::vector<StatusRequest> PlanStatusRequests(const StatusRequestInputs& in);
