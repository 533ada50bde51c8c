#pragma once
// Which parts a status-details window shows, and which view of a PTP unit
// fills them. The parts are chosen once, when the window is built; the view
// follows the group's parameters at each redraw.
#include <cstdint>

struct StatusParts {
  bool ntp = false;
  bool ptp = false;
  bool master = false;
  bool slave = false;
  bool controlledMaster = false;

  bool operator==(const StatusParts& other) const {
    return ntp == other.ntp && ptp == other.ptp && master == other.master && slave == other.slave &&
           controlledMaster == other.controlledMaster;
  }
};

// What a PTP unit's redraw fills besides its port state.
enum class PtpUnitView {
  None,
  MasterMulticast,   // the master it follows; intervals when known
  MasterUnicast,     // the master it follows; intervals with their granted time spans
  Slave,             // the unicast slaves it serves as a master
  ControlledMaster,  // the masters a controller unit may use
};

// Transmission type 1 multicast, 0 unicast; the clock mode counts only for
// unicast: 0 master, 1 slave, 2 controller.
PtpUnitView ChoosePtpUnitView(int32_t transmissionType, int32_t clockMode);

// Kind 0 NTP, 1 PTP; any other kind shows no part at all.
StatusParts ChooseStatusParts(int32_t kind, int32_t transmissionType, int32_t clockMode);
