// The editor's Special page under Xvfb: the three blocks and their boxes,
// the priority items, the simulated start in UTC, and Reset.
#include <gtest/gtest.h>

#include <wx/datectrl.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "editor/UnitGroupDialogIds.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTVLANSimParams.h"
#include "support/EditorFixture.h"

namespace {

// The controls that each block's box enables. AllEnabled checks a whole block in one expectation.
const int kVlanBlock[] = {kIdVlanPriority, kIdVlanDropEligible, kIdVlanId, kIdVlanIgnoreUntagged};
const int kFailureBlock[] = {kIdTbfFrom, kIdTbfTo, kIdTtrFrom, kIdTtrTo};
const int kDateBlock[] = {kIdSimulatedDate, kIdSimulatedHours, kIdSimulatedMinutes, kIdLeapSecond};

// Runs the test under another time zone and puts the old one back.
class TimeZone {
 public:
  // Keeps the old TZ, if there is one, for the destructor. tzset makes the C time functions read
  // the new zone right away.
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    // When TZ was unset beforehand, previous is empty, so TZ is unset again rather than set to
    // some value.
    if (previous)
      setenv("TZ", previous->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> previous;
};

class SpecialPageTest : public EditorTest {
 protected:
  template <size_t n>
  bool AllEnabled(const int (&ids)[n], bool enabled) const {
    for (int id : ids)
      if (Enabled(id) != enabled) return false;
    return true;
  }

  wxDateTime PickedDate() const { return Control<wxDatePickerCtrl>(kIdSimulatedDate).GetValue(); }
};

TEST_F(SpecialPageTest, ANewGroupHasEveryBlockOff) {
  // A new group: each box is off but clickable, and each block is disabled with the model's
  // defaults.
  Open(nullptr, false);
  for (int box : {kIdVlanTagging, kIdFailureSimulation, kIdDateSimulation}) {
    EXPECT_FALSE(Box(box).GetValue()) << box;
    EXPECT_TRUE(Enabled(box)) << box;
  }
  EXPECT_TRUE(AllEnabled(kVlanBlock, false));
  EXPECT_TRUE(AllEnabled(kFailureBlock, false));
  EXPECT_TRUE(AllEnabled(kDateBlock, false));
  EXPECT_EQ(Choice(kIdVlanPriority).GetSelection(), 1);  // code point 0: "1: Best Effort"
  EXPECT_EQ(Choice(kIdVlanDropEligible).GetSelection(), 0);
  EXPECT_EQ(Value(kIdVlanId), "0");
  EXPECT_EQ(Value(kIdTbfFrom), "300");
  EXPECT_EQ(Value(kIdTbfTo), "360");
  EXPECT_EQ(Value(kIdTtrFrom), "30");
  EXPECT_EQ(Value(kIdTtrTo), "35");
  EXPECT_EQ(Choice(kIdLeapSecond).GetSelection(), 0);
  // Ten minutes before the next quarter.
  EXPECT_EQ(Value(kIdSimulatedHours), "23");
  EXPECT_EQ(Value(kIdSimulatedMinutes), "50");
}

TEST_F(SpecialPageTest, BoxesEnableTheirBlocksAndKeepTheirTexts) {
  Open(AddGroup(0));
  Click(kIdFailureSimulation, true);
  EXPECT_TRUE(AllEnabled(kFailureBlock, true));
  EXPECT_TRUE(AllEnabled(kVlanBlock, false));
  // The field filters its text, so the letter is dropped as it is typed.
  Type(kIdTbfFrom, "12a");
  EXPECT_EQ(Value(kIdTbfFrom), "12");
  Click(kIdFailureSimulation, false);
  EXPECT_TRUE(AllEnabled(kFailureBlock, false));
  // Disabling the block keeps what was typed.
  EXPECT_EQ(Value(kIdTbfFrom), "12");
  Click(kIdVlanTagging, true);
  EXPECT_TRUE(AllEnabled(kVlanBlock, true));
  Click(kIdDateSimulation, true);
  EXPECT_TRUE(AllEnabled(kDateBlock, true));
}

TEST_F(SpecialPageTest, StoredValuesAsItems) {
  const struct {
    int32_t pcp;
    int pcpItem;
    int32_t leap;
    int leapItem;
  } cases[] = {
      {1, 0, 0, 0},
      {0, 1, 1, 1},
      {2, 2, 2, 2},
      {7, 7, 3, wxNOT_FOUND},
      {8, wxNOT_FOUND, -1, wxNOT_FOUND},
      {-1, wxNOT_FOUND, 0, 0},
  };
  KRTUnitGroup* group = AddGroup(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code point " << c.pcp << ", leap second " << c.leap);
    group->GetVLANSimParams()->SetPriority(c.pcp);
    group->GetVLANSimParams()->SetDropEligible(true);
    group->GetDateSimParams()->SetLeapSecondIndicator(c.leap);
    Open(group);
    EXPECT_EQ(Choice(kIdVlanPriority).GetSelection(), c.pcpItem);
    EXPECT_EQ(Choice(kIdVlanDropEligible).GetSelection(), 1);
    EXPECT_EQ(Choice(kIdLeapSecond).GetSelection(), c.leapItem);
    // Destroyed each round, so the next Open builds the dialog anew from the changed group.
    dialog->Destroy();
  }
}

// The date picker and the time texts show the start in UTC on a machine in
// any time zone: here 31 December 2024 23:30:45 UTC, which is still the 31st
// in New York and already New Year's Day in Tokyo.
TEST_F(SpecialPageTest, TheStartIsShownInUtc) {
  KRTUnitGroup* group = AddGroup(0);
  // 1735687845 seconds is 23:30:45 UTC. That is 18:30 on the 31st under EST5EDT and 08:30 on 1
  // January under JST-9, yet both must show the UTC day and time.
  group->GetDateSimParams()->SetSimulatedDateTime(1735687845);
  for (const char* zone : {"EST5EDT", "JST-9", "UTC0"}) {
    SCOPED_TRACE(zone);
    // Scoped to the iteration, so the zone is restored before the next one and after the loop.
    TimeZone tz(zone);
    Open(group);
    const wxDateTime date = PickedDate();
    EXPECT_EQ(date.GetYear(), 2024);
    EXPECT_EQ(date.GetMonth(), wxDateTime::Dec);
    EXPECT_EQ(date.GetDay(), 31);
    EXPECT_EQ(Value(kIdSimulatedHours), "23");
    EXPECT_EQ(Value(kIdSimulatedMinutes), "30");
    dialog->Destroy();
  }
}

// A start after the picker's last day (the stored 32 bits reach February
// 2106) shows no day, never another one, with the start's own time.
TEST_F(SpecialPageTest, AStartIn2106) {
  KRTUnitGroup* group = AddGroup(0);
  // 2^32 - 1 seconds is 06:28:15 UTC on 7 February 2106, past the picker's range. The hours and
  // minutes texts still show 6 and 28.
  group->GetDateSimParams()->SetSimulatedDateTime(4294967295);
  Open(group);
  EXPECT_FALSE(PickedDate().IsValid());
  EXPECT_EQ(Value(kIdSimulatedHours), "6");
  EXPECT_EQ(Value(kIdSimulatedMinutes), "28");
}

TEST_F(SpecialPageTest, ResetRestoresValuesAndBlocks) {
  KRTUnitGroup* group = AddGroup(0);
  group->GetFailSimParams()->SetActive(true);
  group->GetVLANSimParams()->SetVlanId(42);
  group->GetDateSimParams()->SetSimulatedDateTime(1735718730);  // 1 January 2025 08:05:30
  Open(group);
  Click(kIdVlanTagging, true);
  Type(kIdVlanId, "4000");
  Pick(kIdVlanPriority, 6);
  Click(kIdFailureSimulation, false);
  Type(kIdTtrTo, "9");
  Control<wxDatePickerCtrl>(kIdSimulatedDate).SetValue(wxDateTime(2, wxDateTime::Feb, 2030));
  Type(kIdSimulatedHours, "22");
  // Reset goes back to the stored group: VLAN tagging off as stored, id 42 and priority item 1 for
  // the default code point. Failure simulation comes back on with TtrTo at its default 35, and the
  // date and time return to the stored start.
  Reset(kPageSpecial);
  EXPECT_FALSE(Box(kIdVlanTagging).GetValue());
  EXPECT_TRUE(AllEnabled(kVlanBlock, false));
  EXPECT_EQ(Value(kIdVlanId), "42");
  EXPECT_EQ(Choice(kIdVlanPriority).GetSelection(), 1);
  EXPECT_TRUE(Box(kIdFailureSimulation).GetValue());
  EXPECT_TRUE(AllEnabled(kFailureBlock, true));
  EXPECT_EQ(Value(kIdTtrTo), "35");
  EXPECT_EQ(PickedDate().GetYear(), 2025);
  EXPECT_EQ(PickedDate().GetMonth(), wxDateTime::Jan);
  EXPECT_EQ(PickedDate().GetDay(), 1);
  EXPECT_EQ(Value(kIdSimulatedHours), "8");
  EXPECT_EQ(Value(kIdSimulatedMinutes), "5");
}

}  // namespace
