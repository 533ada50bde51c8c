/*
 * Tests the ULB page's values. CheckUlbPage refuses bad limits, an empty list for the group's
 * protocol, or more Controlled Masters than ControlledMasterCap allows. SaveUlbPage and
 * SaveControllerPeers then write the limits and the edited list into the group's unicast params
 * and into every unit's peers. A Page holds the dialog's per-protocol lists with a
 * ControllerListEditor bound to them. NewController builds a unicast PTP group whose units share
 * its master list, so the tests can compare entry pointers and reference counts after a save. The
 * cap is also checked against BuildCommandFrame: a group at the cap fits one frame, and one more
 * master does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ControlledMasterCap.h"
#include "editor/ControllerListEditor.h"
#include "editor/UlbPageValues.h"
#include "link/CommandBuilder.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"

namespace ulb_page_values_test {
namespace {

// Serves both as the group's protocol and as the selector of the dialog list that counts for it.
constexpr int32_t kIPv4 = kKRTProtoIPv4;

// Adopt takes the reference that new returns, so the returned KRTRef is the address's only owner
// to begin with; compare Share below, which adds a reference.
KRTRef<KRTNetAddr> IPv4(uint32_t value) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(value)); }

// A unicast Controller on IPv4 with `units` units and `masters` controlled
// masters 10.1.0.1 onwards, each unit with the masters as its peers.
KRTRef<KRTUnitGroup> NewController(uint32_t units, uint32_t masters) {
  // The same first MAC and IP go to the group's constructor and to AppendUnits below, so the
  // appended units start from the group's own addresses.
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00000001, 0x024B));
  auto ip = IPv4(0xAC1A0001);
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(1, "owner", 0, mac.get(), ip.get()));
  group->SetKind(kKRTKindPTP);
  group->GetPTPParams()->SetTransmissionType(0);
  group->GetPTPParams()->SetClockMode(2);
  while (group->GetUnitCount() > 0) group->RemoveUnitAt(group->GetUnitCount() - 1);
  // Owned by the group; the masters are added to it before AppendUnits so the new units can take
  // them as peers.
  KRTPTPUnicastParams* unicast = group->GetPTPUnicastParams();
  for (uint32_t i = 0; i < masters; ++i)
    unicast->AddMasterAddress(new KRTPTPUnicastControlledMaster(IPv4(0x0A010001 + i).get(), uint8_t(i)));
  // Every unit the constructor made was removed just above, so exactly `units` units exist
  // afterwards, all built with the unicast params and so with the masters as peers.
  group->AppendUnits(units, mac.get(), ip.get(), nullptr, unicast);
  return group;
}

// The dialog's lists and mark, loaded from a group as its ULB page does.
struct Page {
  // Indexed by ControlledMasterListIndex(protocol); in these tests page.lists[1] is the one an
  // IPv4 Load and Delete work on.
  ControlledMasterLists lists;
  // Passed to the editor by reference; `changed` is the mark that Form hands to the checks and
  // saves.
  uint8_t open = 0, adding = 0, changed = 0;
  // Declared after the lists and flags, so they are built before the editor binds to them, because
  // members are initialised in declaration order.
  ControllerListEditor editor{lists, open, adding, changed};
  // Runs before the members go, so the entries the lists hold are given back when the Page ends;
  // the reference counts after the block in ADeleteAlone depend on it.
  ~Page() { editor.Clear(); }

  void Fill(int32_t protocol, uint32_t count) {
    // Appends `count` fresh entries to the list of `protocol`, addressed from 0x0A020001 up, a
    // range apart from NewController's masters.
    auto& list = lists[size_t(ControlledMasterListIndex(protocol))];
    for (uint32_t i = 0; i < count; ++i)
      list.push_back(new KRTPTPUnicastControlledMaster(IPv4(0x0A020001 + i).get(), 0));
  }

  // The defaults "5" and "90" are the values of the "valid" row, so a call with no arguments gives
  // limits that pass.
  UlbForm Form(const char* recommendations = "5", const char* utilization = "90") const {
    return {recommendations, utilization, &lists, changed != 0};
  }
};

// No refusal gives "". An invalid value gives "invalid <label> <value>", e.g. label "Max.
// Recommendations:" and value "0" give "invalid Max. Recommendations: 0". Any other kind gives
// "<title> <text>", as in kEmpty.
std::string Describe(const std::optional<FormFailure>& refusal) {
  if (!refusal) return "";
  if (refusal->kind == FailureKind::kInvalidValue) return "invalid " + refusal->label + " " + refusal->value;
  return refusal->title + " " + refusal->text;
}

// Copies the entry pointers in order, so the vectors compare by identity, not by address value.
std::vector<KRTDefClass*> MasterList(const KRTPTPUnicastParams& unicast) {
  std::vector<KRTDefClass*> entries;
  for (size_t i = 0; i < unicast.GetMasterAddressCount(); ++i) entries.push_back(unicast.GetMasterAddress(i));
  return entries;
}

std::vector<KRTDefClass*> Peers(const KRTUnit& unit) {
  std::vector<KRTDefClass*> entries;
  for (size_t i = 0; i < unit.GetPeerAddressCount(); ++i) entries.push_back(unit.GetPeerAddress(i));
  return entries;
}

// Widens the dialog's list to base pointers so it compares directly with MasterList and Peers.
std::vector<KRTDefClass*> Entries(const std::vector<KRTPTPUnicastControlledMaster*>& list) {
  return std::vector<KRTDefClass*>(list.begin(), list.end());
}

}  // namespace

TEST(UlbPageValues, Checks) {
  struct Row {
    const char* name;
    const char* recommendations;
    const char* utilization;
    int32_t listProtocol;
    uint32_t entries;
    const char* refusal;
  };
  // Title and text of the refusal for an empty list, joined by one space as Describe joins them.
  const char* const kEmpty = "ERROR Please configure at least one\nControlled Master Address!";
  // "the limits before the list" has both a bad limit and an empty list, and only the limit is
  // reported. "only the group's protocol's list counts" fills the IPv6 list while the group is
  // IPv4. The empty-field row expects a trailing space because the value is "".
  const Row rows[] = {
      {"valid", "5", "90", kIPv4, 1, ""},
      {"the largest values", "255", "100", kIPv4, 1, ""},
      {"no recommendations", "0", "90", kIPv4, 1, "invalid Max. Recommendations: 0"},
      {"an empty field counts as 0", "", "90", kIPv4, 1, "invalid Max. Recommendations: "},
      {"recommendations beyond 8 bits", "256", "90", kIPv4, 1, "invalid Max. Recommendations: 256"},
      {"no utilization", "5", "0", kIPv4, 1, "invalid Max. Utilization: 0"},
      {"utilization above 100", "5", "101", kIPv4, 1, "invalid Max. Utilization: 101"},
      {"pasted blanks", "5", "9 0", kIPv4, 1, "invalid Max. Utilization: 9 0"},
      {"an empty list", "5", "90", kIPv4, 0, kEmpty},
      {"the limits before the list", "0", "90", kIPv4, 0, "invalid Max. Recommendations: 0"},
      {"only the group's protocol's list counts", "5", "90", kKRTProtoIPv6, 3, kEmpty},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh Page for each row, so no row's entries stay in the lists for the next.
    Page page;
    page.Fill(row.listProtocol, row.entries);
    const UlbForm form = page.Form(row.recommendations, row.utilization);
    // 10 is the group's unit count and {} the default record shape, the same arguments
    // ControlledMasterCap takes in the cap test.
    const std::optional<FormFailure> refusal = CheckUlbPage(form, kIPv4, 10, {});
    EXPECT_EQ(Describe(refusal), row.refusal);
    // Only forms that pass are saved. The to_string round trip needs each stored number to print
    // back as the field's exact text, e.g. "255" and "100".
    if (!refusal) {
      auto unicast = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams());
      SaveUlbPage(*unicast, form, kIPv4);
      EXPECT_EQ(std::to_string(unicast->GetMaxRecommendedMasters()), row.recommendations);
      EXPECT_EQ(std::to_string(unicast->GetMaxUtilization()), row.utilization);
    }
  }
}

TEST(UlbPageValues, TheLongestListStillTravelsInOneFrame) {
  // The default shape with every option off, then all four options on, then only failure
  // simulation and profile parameters.
  const ControllerRecordShape shapes[] = {{}, {true, true, true, true}, {false, true, false, true}};
  // One buffer of the frame size is reused for every build.
  std::vector<uint8_t> buffer(kKRTFrameBufferSize);
  for (const ControllerRecordShape& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.dateSimulation << shape.failureSimulation << shape.vlanTagging
                                    << shape.profileParameters);
    // The cap for one unit; the ASSERT makes sure the list sizes below are large enough to matter.
    const uint32_t cap = ControlledMasterCap(1, shape);
    ASSERT_GT(cap, 400u);
    // At `cap` the frame must build and the check must pass; at cap + 1 both must fail. So the cap
    // matches the frame limit exactly for each shape.
    for (uint32_t masters : {cap, cap + 1}) {
      KRTRef<KRTUnitGroup> group = NewController(1, masters);
      // The group's options follow the shape, so the frame carries the same optional parts the cap
      // was figured for.
      group->GetDateSimParams()->SetActive(shape.dateSimulation);
      group->GetFailSimParams()->SetActive(shape.failureSimulation);
      group->GetVLANSimParams()->SetActive(shape.vlanTagging);
      group->GetPTPParams()->SetProfile(shape.profileParameters ? 1 : 0);
      // A build result above 0 means the group fitted the buffer.
      EXPECT_EQ(BuildCommandFrame(buffer.data(), kKRTMsgUnitGroup, group.get()) > 0, masters == cap) << masters;

      Page page;
      page.Fill(kIPv4, masters);
      const std::string refusal = Describe(CheckUlbPage(page.Form(), kIPv4, 1, shape));
      // The refusal names the cap, e.g. "At most 412 ..." if the cap were 412.
      EXPECT_EQ(refusal, masters == cap ? ""
                                        : "ERROR At most " + std::to_string(cap) +
                                              " Controlled Master Addresses\ncan be configured for this unit group!");
    }
  }
  // Every unit holds a reference to each entry; a reader allows so many.
  EXPECT_EQ(ControlledMasterCap(65536, {}), kMaxUnitPeerReferences / 65536);
  // At the largest unit count the same bound leaves 16 entries.
  EXPECT_EQ(ControlledMasterCap(kMaxUnitsPerGroup, {}), 16u);
}

TEST(UlbPageValues, ADeleteAloneReplacesTheGroupsAndTheUnitsLists) {
  KRTRef<KRTUnitGroup> group = NewController(4, 3);
  KRTPTPUnicastParams& unicast = *group->GetPTPUnicastParams();
  // Share adds a reference to each original entry, so the counts at the end show whether anything
  // else still holds them.
  std::vector<KRTRef<KRTDefClass>> old;
  for (KRTDefClass* entry : MasterList(unicast)) old.push_back(KRTRef<KRTDefClass>::Share(entry));
  // An extra controlled master on unit 0 only; the save must remove it (checked below).
  group->GetUnit(0)->AddControlledMaster(new KRTPTPUnicastControlledMaster(IPv4(0x0A090001).get(), 1));
  {
    Page page;
    page.editor.Load(unicast, kIPv4);
    // Deleting the entry at index 1 of three leaves two. Nothing else is edited, so this one
    // delete must be enough for the save to replace the lists.
    page.editor.Delete(kIPv4, 1);
    ASSERT_EQ(page.lists[1].size(), 2u);
    const UlbForm form = page.Form("7", "55");
    ASSERT_FALSE(CheckUlbPage(form, kIPv4, 4, {}));
    SaveUlbPage(unicast, form, kIPv4);
    // Run after SaveUlbPage, with the group's unit count of 4; it gives each unit the page's list
    // as its peers.
    SaveControllerPeers(*group, form, kIPv4, 4);

    EXPECT_EQ(unicast.GetMaxRecommendedMasters(), 7);
    EXPECT_EQ(unicast.GetMaxUtilization(), 55);
    const std::vector<KRTDefClass*> edited = Entries(page.lists[1]);
    // The group now holds the page's own entry objects, not copies of them and not the originals.
    EXPECT_EQ(MasterList(unicast), edited);
    for (uint32_t i = 0; i < group->GetUnitCount(); ++i) EXPECT_EQ(Peers(*group->GetUnit(i)), edited) << i;
    EXPECT_EQ(group->GetUnit(0)->GetControlledMasterCount(), 0u);
  }
  // The dialog is gone: the group's list and its four units hold the rest.
  for (KRTDefClass* entry : MasterList(unicast)) EXPECT_EQ(entry->GetRefCount(), 5);
  // Only `old` still holds the original three, so even the two entries that were not deleted were
  // replaced by the loaded ones.
  for (const auto& entry : old) EXPECT_EQ(entry->GetRefCount(), 1);
}

TEST(UlbPageValues, UnitsAppendedWithTheMarkClearGetTheStoredList) {
  KRTRef<KRTUnitGroup> group = NewController(4, 3);
  KRTPTPUnicastParams& unicast = *group->GetPTPUnicastParams();
  // Pointers to the group's original entries, kept so the saved lists can be compared by identity.
  const std::vector<KRTDefClass*> stored = MasterList(unicast);
  Page page;
  page.editor.Load(unicast, kIPv4);
  // The save appends six units behind the four it re-addressed.
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00000005, 0x024B));
  auto ip = IPv4(0xAC1A0005);
  // The appended units get no unicast params, so they start without the masters as peers.
  group->AppendUnits(6, mac.get(), ip.get(), nullptr, nullptr);
  // Nothing was edited, so the mark is clear and the save keeps the stored list rather than the
  // page's.
  const UlbForm form = page.Form();
  ASSERT_FALSE(CheckUlbPage(form, kIPv4, 10, {}));
  SaveUlbPage(unicast, form, kIPv4);
  // Given 4, the units the page re-addressed, while the group now has 10; the stored list still
  // has to reach all ten.
  SaveControllerPeers(*group, form, kIPv4, 4);

  EXPECT_EQ(MasterList(unicast), stored);
  ASSERT_EQ(group->GetUnitCount(), 10u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Peers(*group->GetUnit(i)), stored) << i;
  // Eleven references: the group's list and the ten units. The page's loaded entries are separate
  // objects and add none.
  for (KRTDefClass* entry : stored) EXPECT_EQ(entry->GetRefCount(), 11);
}
}  // namespace ulb_page_values_test
