// The status window's rules without a display: which parts it shows, the
// arrows, the refill of its unit choice and the requests of its tick.
#include <gtest/gtest.h>

#include <vector>

#include "link/FrameHeader.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "views/StatusParts.h"
#include "views/StatusRequests.h"
#include "views/UnitSelection.h"

namespace {

// Builds the expected parts flag by flag so that each table row below reads as one line.
StatusParts Parts(bool ntp, bool ptp, bool master, bool slave, bool controlledMaster) {
  StatusParts parts;
  parts.ntp = ntp;
  parts.ptp = ptp;
  parts.master = master;
  parts.slave = slave;
  parts.controlledMaster = controlledMaster;
  return parts;
}

TEST(StatusParts, ChosenByKindTransmissionTypeAndClockMode) {
  struct Case {
    int32_t kind, transmissionType, clockMode;
    StatusParts parts;
  };
  // Reused expectations for rows with the same outcome.
  const StatusParts ntp = Parts(true, false, false, false, false);
  const StatusParts ptpOnly = Parts(false, true, false, false, false);
  const StatusParts master = Parts(false, true, true, false, false);
  const Case cases[] = {
      {0, 1, 1, ntp},  // NTP ignores the PTP parameters
      {0, 0, 2, ntp},
      {1, 1, 0, master},  // multicast: the master part, whatever the clock mode
      {1, 1, 1, master},
      {1, 1, 2, master},
      {1, 1, 7, master},
      {1, 0, 0, Parts(false, true, false, true, false)},  // unicast master: its slaves
      {1, 0, 1, master},                                  // unicast slave: its master
      {1, 0, 2, Parts(false, true, false, false, true)},  // controller: the masters it may use
      {1, 0, 3, ptpOnly},
      {1, 2, 1, ptpOnly},  // no such transmission type
      {2, 1, 1, StatusParts{}},
      {-1, 0, 0, StatusParts{}},
  };
  // The outcome depends on kind, transmission type and clock mode together; the message names all
  // three so a failing row can be found.
  for (const Case& c : cases)
    EXPECT_TRUE(ChooseStatusParts(c.kind, c.transmissionType, c.clockMode) == c.parts)
        << "kind " << c.kind << " type " << c.transmissionType << " mode " << c.clockMode;
}

// The arguments are transmission type then clock mode. The view names the peers that are shown:
// clock mode 0 (unicast master) gets the Slave view, clock mode 1 (unicast slave) gets the
// MasterUnicast view.
TEST(StatusParts, PtpViewFollowsTheSameRule) {
  EXPECT_EQ(ChoosePtpUnitView(1, 0), PtpUnitView::MasterMulticast);
  EXPECT_EQ(ChoosePtpUnitView(0, 1), PtpUnitView::MasterUnicast);
  EXPECT_EQ(ChoosePtpUnitView(0, 0), PtpUnitView::Slave);
  EXPECT_EQ(ChoosePtpUnitView(0, 2), PtpUnitView::ControlledMaster);
  EXPECT_EQ(ChoosePtpUnitView(0, 9), PtpUnitView::None);
  EXPECT_EQ(ChoosePtpUnitView(3, 1), PtpUnitView::None);
}

// Stepping never wraps. At either end the step keeps the index: previous of 0 stays 0, and next of
// 4 of 5 stays 4. With none selected (-1), next moves to 0.
TEST(UnitArrows, StepAndEnables) {
  struct Case {
    int selected, count;
    int previous, next;
    bool left, right;
  };
  const Case cases[] = {
      {0, 5, 0, 1, false, true},     // first: left stays
      {2, 5, 1, 3, true, true},      // middle
      {4, 5, 3, 4, true, false},     // last: right stays
      {0, 1, 0, 0, false, false},    // one unit: both disabled
      {-1, 3, -1, 0, true, true},    // none: right selects the first
      {-1, 0, -1, -1, true, false},  // empty: nothing moves
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepSelection(c.selected, c.count, ArrowStep::Previous), c.previous) << c.selected << "/" << c.count;
    EXPECT_EQ(StepSelection(c.selected, c.count, ArrowStep::Next), c.next) << c.selected << "/" << c.count;
    const ArrowStates states = ArrowEnables(c.selected, c.count);
    EXPECT_EQ(states.left, c.left) << c.selected << "/" << c.count;
    EXPECT_EQ(states.right, c.right) << c.selected << "/" << c.count;
  }
}

TEST(UnitRefill, WhenCountsDifferOrRowsAreDirty) {
  // The arguments are items in the choice, units in the group, and rows dirty. Equal counts with
  // clean rows need no refill.
  EXPECT_FALSE(NeedsUnitRefill(10, 10, false));  // a changed address waits for the next refill
  // Dirty rows force a refill even when the counts agree.
  EXPECT_TRUE(NeedsUnitRefill(10, 10, true));
  EXPECT_TRUE(NeedsUnitRefill(0, 10, false));  // the first tick fills
  EXPECT_TRUE(NeedsUnitRefill(10, 3, false));
  // An empty choice for an empty group is already in step.
  EXPECT_FALSE(NeedsUnitRefill(0, 0, false));
}

TEST(UnitRefill, SelectionKeptWhileItExists) {
  // The arguments are the previous selection and the new item count. A selection inside 0..count-1
  // is kept, one outside falls back to 0, and an empty list gives -1.
  EXPECT_EQ(SelectionAfterRefill(5, 10), 5);
  EXPECT_EQ(SelectionAfterRefill(5, 3), 0);  // unit 5 of 10, then 3 units
  EXPECT_EQ(SelectionAfterRefill(-1, 10), 0);
  EXPECT_EQ(SelectionAfterRefill(2, 0), -1);  // empty: nothing selected
  EXPECT_EQ(SelectionAfterRefill(9, 10), 9);
  // 10 of 10 is one past the last index, so it falls back to 0.
  EXPECT_EQ(SelectionAfterRefill(10, 10), 0);
}

// The same unit is named by its MAC for an IEEE 802.3 group and by its IP for IPv4 and IPv6
// groups; a loopback IPv4 address becomes "localhost".
TEST(UnitRefill, ItemsNameUnitsByMacInLayer2GroupsElseByIp) {
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("02:4B:52:FF:00:0A", kKRTParseMAC));
  auto ipv4 = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("10.1.2.3", kKRTParseIPv4));
  auto loopback = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("127.0.0.1", kKRTParseIPv4));
  auto ipv6 = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr("2001:db8::5", kKRTParseIPv6));
  auto unit = KRTRef<KRTUnit>::Adopt(new KRTUnit(mac.get(), ipv4.get(), 0, 0));
  EXPECT_EQ(UnitItemText(*unit, kKRTProtoIPv4), "10.1.2.3");
  EXPECT_EQ(UnitItemText(*unit, kKRTProtoIEEE8023), "02:4B:52:FF:00:0A");
  auto local = KRTRef<KRTUnit>::Adopt(new KRTUnit(mac.get(), loopback.get(), 0, 0));
  EXPECT_EQ(UnitItemText(*local, kKRTProtoIPv4), "localhost");
  auto v6 = KRTRef<KRTUnit>::Adopt(new KRTUnit(mac.get(), ipv6.get(), 0, 0));
  EXPECT_EQ(UnitItemText(*v6, kKRTProtoIPv6), "2001:db8::5");
}

// The plan depends on phase, kind, selection, unit count and login. NTP asks for the selected unit
// in phases 0 and 2. PTP asks in the same phases for the group's counts, then also for the unit if
// the selection is valid. Nothing is asked when logged out or for another kind.
TEST(StatusRequests, ByPhaseKindSelectionAndLogin) {
  using R = StatusRequest;
  const R ntpUnit{kKRTMsgRequestNTPUnitDetails, RequestPayload::SelectedUnit};
  const R counts{kKRTMsgRequestPortStateCounts, RequestPayload::Group};
  const R ptpUnit{kKRTMsgRequestPTPUnitDetails, RequestPayload::SelectedUnit};
  struct Case {
    const char* name;
    int phase;
    int32_t kind;
    int selected;
    uint32_t units;
    bool loggedIn;
    std::vector<R> requests;
  };
  const Case cases[] = {
      {"NTP phase 0", 0, 0, 3, 10, true, {ntpUnit}},
      {"NTP phase 1", 1, 0, 3, 10, true, {}},
      {"NTP phase 2", 2, 0, 3, 10, true, {ntpUnit}},
      {"NTP phase 3", 3, 0, 3, 10, true, {}},
      {"NTP none selected", 0, 0, -1, 10, true, {}},
      {"NTP stale selection", 0, 0, 5, 3, true, {}},
      {"NTP no units", 2, 0, -1, 0, true, {}},
      {"NTP not logged in", 0, 0, 3, 10, false, {}},
      {"PTP phase 0", 0, 1, 0, 10, true, {counts, ptpUnit}},
      {"PTP phase 1", 1, 1, 0, 10, true, {}},
      {"PTP phase 2", 2, 1, 9, 10, true, {counts, ptpUnit}},
      {"PTP phase 3", 3, 1, 0, 10, true, {}},
      {"PTP none selected", 0, 1, -1, 10, true, {counts}},
      {"PTP stale selection", 2, 1, 10, 10, true, {counts}},
      {"PTP no units", 0, 1, -1, 0, true, {counts}},
      {"PTP not logged in", 2, 1, 0, 10, false, {}},
      {"other kind", 0, 2, 0, 10, true, {}},
  };
  for (const Case& c : cases) {
    StatusRequestInputs in;
    in.phase = c.phase;
    in.kind = c.kind;
    in.selected = c.selected;
    in.unitCount = c.units;
    in.loggedIn = c.loggedIn;
    // EXPECT_EQ compares the vectors in order, so the counts request must come before the unit
    // request.
    EXPECT_EQ(PlanStatusRequests(in), c.requests) << c.name;
  }
}

}  // namespace
