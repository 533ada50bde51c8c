/*
 * Drives ControllerListEditor, which keeps one list of controlled-master entries per protocol and
 * three flags, and answers each page action with a view or a refusal. A view holds the rows, the
 * field texts, the selection and the controls to enable. Play replays a scenario's steps the way
 * the page would, carrying the selection and the field texts from one step to the next, and
 * compares the final state with the scenario's expectation. The last two tests check reference
 * counts after an edit and the copies that Load makes from a group's parameters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ControllerListEditor.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"

namespace controller_list_editor_test {
namespace {

// Each protocol has its own list, found by ControlledMasterListIndex; the last tests show IPv4 at
// index 1 and IPv6 at index 2.
constexpr int32_t kIPv4 = kKRTProtoIPv4, kIPv6 = kKRTProtoIPv6, kMac = kKRTProtoIEEE8023;

// The dialog's lists and flags, with the editor over them.
struct Page {
  // The editor binds these members, so they are declared before it and are constructed first.
  ControlledMasterLists lists;
  uint8_t open = 0, adding = 0, changed = 0;
  ControllerListEditor editor{lists, open, adding, changed};
  // Clear runs while lists is still alive and before the members are destroyed.
  ~Page() { editor.Clear(); }

  // Seeds a list directly, without the editor, so changed stays 0. The KRTRef holds the parsed
  // address only for this call, and the list holds the new entry's own reference.
  void Put(int32_t protocol, const std::string& address, uint8_t groupId) {
    auto parsed = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address.c_str(), protocol));
    lists[size_t(ControlledMasterListIndex(protocol))].push_back(
        new KRTPTPUnicastControlledMaster(parsed.get(), groupId));
  }
};

// Each act calls one editor method in Play; Select calls Update with the row the step names.
enum class Act { Refresh, Select, Add, Edit, Cancel, Ok, Delete, DeleteAll, Up, Down };

struct Step {
  Act act;
  int32_t protocol = kIPv4;
  int selection = -1;             // Select only
  int count = 1;                  // Ok: the count field
  const char* address = nullptr;  // Ok: typed into the address field first; null keeps it
  const char* groupId = nullptr;  // Ok: typed into the group ID field first; null keeps it
};

// An entry put in the lists before the first step.
struct Entry {
  int32_t protocol;
  const char* address;
  uint8_t groupId;
};

// After the last step.
struct Expect {
  std::vector<std::string> rows;
  const char* addressText;
  const char* groupIdText;
  int selection;
  // The names of the enabled controls, in the fixed order that Names uses.
  const char* enables;
  bool changed;
  const char* refusal;  // "" when the last step was not refused
};

struct Scenario {
  const char* name;
  std::vector<Entry> entries;
  std::vector<Step> steps;
  Expect expect;
};

// Joins the names of the enabled flags with single spaces in a fixed order, so that whole strings
// can be compared: for example "limits list all dialog".
std::string Names(const ControllerEditorEnables& on) {
  std::string names;
  auto add = [&](bool flag, const char* name) {
    if (!flag) return;
    if (!names.empty()) names += ' ';
    names += name;
  };
  add(on.limits, "limits");
  add(on.count, "count");
  add(on.entry, "entry");
  add(on.list, "list");
  add(on.moveUp, "up");
  add(on.moveDown, "down");
  add(on.editDelete, "edit");
  add(on.deleteAll, "all");
  add(on.dialogButtons, "dialog");
  return names;
}

std::string Describe(const FormFailure& refusal) {
  if (refusal.kind == FailureKind::kInvalidValue) return "invalid " + refusal.label + " " + refusal.value;
  return refusal.title + " " + refusal.text;
}

// Plays the steps as the page would: the list box keeps the selection the
// last view gave, the fields keep their texts unless a view rewrites them.
void Play(const Scenario& s) {
  SCOPED_TRACE(s.name);
  Page page;
  for (const Entry& e : s.entries) page.Put(e.protocol, e.address, e.groupId);
  std::vector<std::string> rows;
  std::string addressText, groupIdText, refusal;
  int selection = -1;
  ControllerListView view;
  for (const Step& step : s.steps) {
    // Cleared at every step, so only a refusal of the last step is compared.
    refusal.clear();
    switch (step.act) {
      // Refresh is given the carried selection, which lets a selection follow a switch to another
      // protocol's list.
      case Act::Refresh: view = page.editor.Refresh(step.protocol, selection); break;
      case Act::Select: view = page.editor.Update(step.protocol, step.selection); break;
      case Act::Add: view = page.editor.Add(step.protocol, selection); break;
      case Act::Edit: view = page.editor.Edit(step.protocol, selection); break;
      case Act::Cancel: view = page.editor.Cancel(step.protocol, selection); break;
      case Act::Delete: view = page.editor.Delete(step.protocol, selection); break;
      case Act::DeleteAll: view = page.editor.DeleteAll(step.protocol, selection); break;
      case Act::Up: view = page.editor.MoveUp(step.protocol, selection); break;
      case Act::Down: view = page.editor.MoveDown(step.protocol, selection); break;
      case Act::Ok: {
        // These texts are typed before EditOk reads them; a null keeps whatever the field shows,
        // such as a preset or a selected row.
        if (step.address) addressText = step.address;
        if (step.groupId) groupIdText = step.groupId;
        ControllerEditOutcome outcome =
            page.editor.EditOk(step.protocol, {selection, step.count, addressText, groupIdText});
        if (outcome.refusal) {
          refusal = Describe(*outcome.refusal);
          // The copy of the view below is skipped, so the enables compared after a refusal are
          // those of the last accepted view, such as "count entry".
          continue;  // the page stays as it is
        }
        view = outcome.view;
        break;
      }
    }
    // The view's optional parts are present only when it rewrites them, so a view without them
    // leaves the rows and fields as they were.
    if (view.rows) rows = *view.rows;
    if (view.addressText) addressText = *view.addressText;
    if (view.groupIdText) groupIdText = *view.groupIdText;
    // The selection is always taken from the view, so -1 clears it.
    selection = view.selection;
  }
  const Expect& e = s.expect;
  EXPECT_EQ(rows, e.rows);
  EXPECT_EQ(addressText, e.addressText);
  EXPECT_EQ(groupIdText, e.groupIdText);
  EXPECT_EQ(selection, e.selection);
  EXPECT_EQ(Names(view.enables), e.enables);
  // Only the editor sets changed; Put leaves it at 0.
  EXPECT_EQ(page.changed != 0, e.changed);
  EXPECT_EQ(refusal, e.refusal);
}

// Enable sets with the editor closed: "all" (delete all) appears only while the list has rows.
const char* const kClosed = "limits list dialog";
const char* const kClosedWithRows = "limits list all dialog";

}  // namespace

// An empty list presets a default address per protocol and group ID 0. A list with entries presets
// the address after its last entry, with that entry's group ID. With protocol 0 there are no rows
// and the fields are empty.
TEST(ControllerListEditor, AddingAndPresets) {
  const Scenario scenarios[] = {
      {"empty IPv4 list", {}, {{Act::Refresh}}, {{}, "172.26.0.1", "0", -1, kClosed, false, ""}},
      {"empty IPv6 list", {}, {{Act::Refresh, kIPv6}}, {{}, "2000::1", "0", -1, kClosed, false, ""}},
      {"empty IEEE 802.3 list", {}, {{Act::Refresh, kMac}}, {{}, "02:4B:52:FF:01:00", "0", -1, kClosed, false, ""}},
      {"no protocol chosen", {{kIPv4, "172.26.0.1", 0}}, {{Act::Refresh, 0}}, {{}, "", "", -1, kClosed, false, ""}},
      {"add three",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 3}},
       {{"172.26.0.1, 0", "172.26.0.2, 0", "172.26.0.3, 0"}, "172.26.0.4", "0", -1, kClosedWithRows, true, ""}},
      {"the group ID goes with the run and into the preset",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 2, "10.0.0.9", "7"}},
       {{"10.0.0.9, 7", "10.0.0.10, 7"}, "10.0.0.11", "7", -1, kClosedWithRows, true, ""}},
      {"an empty group ID is 0",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 1, "10.0.0.9", ""}},
       {{"10.0.0.9, 0"}, "10.0.0.10", "0", -1, kClosedWithRows, true, ""}},
      {"the editor open for adding",
       {{kIPv4, "172.26.0.1", 0}},
       {{Act::Refresh}, {Act::Add}},
       {{"172.26.0.1, 0"}, "172.26.0.2", "0", -1, "count entry", false, ""}},
      {"cancel changes nothing",
       {{kIPv4, "172.26.0.1", 0}},
       {{Act::Refresh}, {Act::Add}, {Act::Cancel}},
       {{"172.26.0.1, 0"}, "172.26.0.2", "0", -1, kClosedWithRows, false, ""}},
      {"a run over an existing entry",
       {{kIPv4, "172.26.0.3", 0}},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 3, "172.26.0.2"}},
       {{"172.26.0.3, 0"}, "172.26.0.2", "0", -1, "count entry", false, "Error 172.26.0.3 already exists!"}},
      {"add with a row selected starts from that row",
       {{kIPv4, "172.26.0.1", 4}, {kIPv4, "172.26.0.2", 5}},
       {{Act::Refresh}, {Act::Select, kIPv4, 0}, {Act::Add}, {Act::Ok}},
       {{"172.26.0.1, 4", "172.26.0.2, 5"},
        "172.26.0.1",
        "4",
        0,
        "count entry",
        false,
        "Error 172.26.0.1 already exists!"}},
      {"loopback rows read localhost, the fields the number",
       {{kIPv4, "127.0.0.1", 0}},
       {{Act::Refresh}},
       {{"localhost, 0"}, "127.0.0.2", "0", -1, kClosedWithRows, false, ""}},
      {"the selected loopback entry",
       {{kIPv6, "::1", 3}},
       {{Act::Refresh, kIPv6}, {Act::Select, kIPv6, 0}},
       {{"localhost, 3"}, "::1", "3", 0, "limits list edit all dialog", false, ""}},
      {"the preset after the last entry stays in its /64",
       {{kIPv6, "2000::ffff:ffff:ffff:ffff", 0}},
       {{Act::Refresh, kIPv6}},
       {{"2000::ffff:ffff:ffff:ffff, 0"}, "2000::", "0", -1, kClosedWithRows, false, ""}},
      {"the MAC preset after the last entry",
       {{kMac, "02:4B:52:FF:01:FF", 9}},
       {{Act::Refresh, kMac}},
       {{"02:4B:52:FF:01:FF, 9"}, "02:4B:52:FF:02:00", "9", -1, kClosedWithRows, false, ""}},
  };
  // Each scenario starts from a fresh Page.
  for (const Scenario& s : scenarios) Play(s);
}

TEST(ControllerListEditor, EditorRefusals) {
  const Scenario scenarios[] = {
      {"group ID 256",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 1, "10.0.0.1", "256"}},
       {{}, "10.0.0.1", "256", -1, "count entry", false, "invalid Group ID: 256"}},
      {"a pasted group ID with a sign",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 1, "10.0.0.1", "-1"}},
       {{}, "10.0.0.1", "-1", -1, "count entry", false, "invalid Group ID: -1"}},
      {"a run that would wrap past 255.255.255.255",
       {{kIPv4, "0.0.0.1", 0}},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 3, "255.255.255.254"}},
       {{"0.0.0.1, 0"},
        "255.255.255.254",
        "0",
        -1,
        "count entry",
        false,
        "invalid First Controlled Master Address: 255.255.255.254"}},
      {"the last address itself",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 1, "255.255.255.255"}},
       {{"255.255.255.255, 0"}, "0.0.0.0", "0", -1, kClosedWithRows, true, ""}},
      {"an IPv6 run that would wrap its /64",
       {},
       {{Act::Refresh, kIPv6}, {Act::Add, kIPv6}, {Act::Ok, kIPv6, -1, 2, "2000::ffff:ffff:ffff:ffff"}},
       {{},
        "2000::ffff:ffff:ffff:ffff",
        "0",
        -1,
        "count entry",
        false,
        "invalid First Controlled Master Address: 2000::ffff:ffff:ffff:ffff"}},
      {"an address that does not read",
       {},
       {{Act::Refresh}, {Act::Add}, {Act::Ok, kIPv4, -1, 1, "172.26.0"}},
       {{}, "172.26.0", "0", -1, "count entry", false, "invalid First Controlled Master Address: 172.26.0"}},
      {"the zero address",
       {},
       {{Act::Refresh, kMac}, {Act::Add, kMac}, {Act::Ok, kMac, -1, 1, "00:00:00:00:00:00"}},
       {{},
        "00:00:00:00:00:00",
        "0",
        -1,
        "count entry",
        false,
        "invalid First Controlled Master Address: 00:00:00:00:00:00"}},
      {"an IPv4 text in the IPv6 list",
       {},
       {{Act::Refresh, kIPv6}, {Act::Add, kIPv6}, {Act::Ok, kIPv6, -1, 1, "10.0.0.1"}},
       {{}, "10.0.0.1", "0", -1, "count entry", false, "invalid First Controlled Master Address: 10.0.0.1"}},
  };
  for (const Scenario& s : scenarios) Play(s);
}

// Edit needs a selected row and opens with only the entry fields enabled. Without a selection it
// does nothing, and the preset after .9 stays .10 with group 3. Ok tests only the first address
// and ignores the count. Saving an entry unchanged still marks the page changed.
TEST(ControllerListEditor, EditingOneEntry) {
  const std::vector<Entry> three = {{kIPv4, "172.26.0.1", 1}, {kIPv4, "172.26.0.5", 2}, {kIPv4, "172.26.0.9", 3}};
  const Scenario scenarios[] = {
      {"editing opens with the count disabled",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 1}, {Act::Edit}},
       {{"172.26.0.1, 1", "172.26.0.5, 2", "172.26.0.9, 3"}, "172.26.0.5", "2", 1, "entry", false, ""}},
      {"edit needs a selected row",
       three,
       {{Act::Refresh}, {Act::Edit}},
       {{"172.26.0.1, 1", "172.26.0.5, 2", "172.26.0.9, 3"}, "172.26.0.10", "3", -1, kClosedWithRows, false, ""}},
      {"an entry edited to its own address",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 1}, {Act::Edit}, {Act::Ok}},
       {{"172.26.0.1, 1", "172.26.0.5, 2", "172.26.0.9, 3"},
        "172.26.0.5",
        "2",
        1,
        "limits list up down edit all dialog",
        true,
        ""}},
      {"an entry edited to another's address",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 1}, {Act::Edit}, {Act::Ok, kIPv4, -1, 1, "172.26.0.9"}},
       {{"172.26.0.1, 1", "172.26.0.5, 2", "172.26.0.9, 3"},
        "172.26.0.9",
        "2",
        1,
        "entry",
        false,
        "Error 172.26.0.9 already exists!"}},
      {"edit mode tests the first address only, whatever the count says",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 0}, {Act::Edit}, {Act::Ok, kIPv4, -1, 9, "172.26.0.4", "8"}},
       {{"172.26.0.4, 8", "172.26.0.5, 2", "172.26.0.9, 3"},
        "172.26.0.4",
        "8",
        0,
        "limits list down edit all dialog",
        true,
        ""}},
  };
  for (const Scenario& s : scenarios) Play(s);
}

// Deleting keeps the selection index, so the row after the deleted one is selected; deleting the
// last row leaves no selection, and the preset after the new last entry .2 is .3. Delete all
// returns to the default preset. A move keeps the moved entry selected, a move at either end is
// refused without marking changed, and while the editor is open, moves and deletes are ignored.
TEST(ControllerListEditor, DeletingAndMoving) {
  const std::vector<Entry> three = {{kIPv4, "10.0.0.1", 0}, {kIPv4, "10.0.0.2", 0}, {kIPv4, "10.0.0.3", 0}};
  const Scenario scenarios[] = {
      {"delete selects the entry after",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 1}, {Act::Delete}},
       {{"10.0.0.1, 0", "10.0.0.3, 0"}, "10.0.0.3", "0", 1, "limits list up edit all dialog", true, ""}},
      {"delete the last row",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 2}, {Act::Delete}},
       {{"10.0.0.1, 0", "10.0.0.2, 0"}, "10.0.0.3", "0", -1, kClosedWithRows, true, ""}},
      {"delete without a selection",
       three,
       {{Act::Refresh}, {Act::Delete}},
       {{"10.0.0.1, 0", "10.0.0.2, 0", "10.0.0.3, 0"}, "10.0.0.4", "0", -1, kClosedWithRows, false, ""}},
      {"delete all",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 0}, {Act::DeleteAll}},
       {{}, "172.26.0.1", "0", -1, kClosed, true, ""}},
      {"delete all on an empty list",
       {},
       {{Act::Refresh}, {Act::DeleteAll}},
       {{}, "172.26.0.1", "0", -1, kClosed, false, ""}},
      {"move up keeps the moved entry selected",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 2}, {Act::Up}},
       {{"10.0.0.1, 0", "10.0.0.3, 0", "10.0.0.2, 0"},
        "10.0.0.3",
        "0",
        1,
        "limits list up down edit all dialog",
        true,
        ""}},
      {"move down",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 0}, {Act::Down}},
       {{"10.0.0.2, 0", "10.0.0.1, 0", "10.0.0.3, 0"},
        "10.0.0.1",
        "0",
        1,
        "limits list up down edit all dialog",
        true,
        ""}},
      {"the first row does not move up",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 0}, {Act::Up}},
       {{"10.0.0.1, 0", "10.0.0.2, 0", "10.0.0.3, 0"},
        "10.0.0.1",
        "0",
        0,
        "limits list down edit all dialog",
        false,
        ""}},
      {"the last row does not move down",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 2}, {Act::Down}},
       {{"10.0.0.1, 0", "10.0.0.2, 0", "10.0.0.3, 0"},
        "10.0.0.3",
        "0",
        2,
        "limits list up edit all dialog",
        false,
        ""}},
      {"nothing moves while the editor is open",
       three,
       {{Act::Refresh}, {Act::Select, kIPv4, 1}, {Act::Add}, {Act::Up}, {Act::Delete}, {Act::DeleteAll}},
       {{"10.0.0.1, 0", "10.0.0.2, 0", "10.0.0.3, 0"}, "10.0.0.2", "0", 1, "count entry", false, ""}},
  };
  for (const Scenario& s : scenarios) Play(s);
}

// Refresh with another protocol shows that protocol's list. A selected index carries over when the
// other list has that row, and is dropped otherwise. The "and back" scenario adds 2000::7 with
// group 2 to the IPv6 list and leaves the IPv4 list unchanged.
TEST(ControllerListEditor, EachProtocolKeepsItsList) {
  const std::vector<Entry> both = {{kIPv4, "10.0.0.1", 1}, {kIPv6, "2000::5", 2}, {kIPv6, "2000::6", 2}};
  const Scenario scenarios[] = {
      {"IPv4 to IPv6",
       both,
       {{Act::Refresh}, {Act::Refresh, kIPv6}},
       {{"2000::5, 2", "2000::6, 2"}, "2000::7", "2", -1, kClosedWithRows, false, ""}},
      {"and back",
       both,
       {{Act::Refresh}, {Act::Refresh, kIPv6}, {Act::Add, kIPv6}, {Act::Ok, kIPv6}, {Act::Refresh, kIPv4}},
       {{"10.0.0.1, 1"}, "10.0.0.2", "1", -1, kClosedWithRows, true, ""}},
      {"a selected row carries over while the other list has it",
       both,
       {{Act::Refresh}, {Act::Select, kIPv4, 0}, {Act::Refresh, kIPv6}},
       {{"2000::5, 2", "2000::6, 2"}, "2000::5", "2", 0, "limits list down edit all dialog", false, ""}},
      {"a selected row beyond the other list is dropped",
       both,
       {{Act::Refresh, kIPv6}, {Act::Select, kIPv6, 1}, {Act::Refresh, kIPv4}},
       {{"10.0.0.1, 1"}, "10.0.0.2", "1", -1, kClosedWithRows, false, ""}},
  };
  for (const Scenario& s : scenarios) Play(s);
}

TEST(ControllerListEditor, AddedEntriesAreNewAndEachListHoldsOneReference) {
  Page page;
  page.Put(kIPv4, "10.0.0.1", 0);
  KRTPTPUnicastControlledMaster* kept = page.lists[1][0];
  // The extra reference keeps the old entry alive after the list lets it go, so it can still be
  // inspected.
  kept->AddRef();
  page.editor.Edit(kIPv4, 0);
  ControllerEditOutcome outcome = page.editor.EditOk(kIPv4, {0, 1, "10.0.0.7", "3"});
  ASSERT_FALSE(outcome.refusal);
  // Edited into a new entry; the old one only has our reference left.
  EXPECT_NE(page.lists[1][0], kept);
  // Only the test's reference is left, so the list released its own when the edit replaced the
  // entry.
  EXPECT_EQ(kept->GetRefCount(), 1);
  EXPECT_EQ(kept->GetAddress()->ToString(), "10.0.0.1");
  kept->Release();
  // The replacing entry is held by the list alone.
  EXPECT_EQ(page.lists[1][0]->GetRefCount(), 1);
  EXPECT_EQ(page.lists[1][0]->GetGroupId(), 3);
}

TEST(ControllerListEditor, LoadTakesEachEntryByItsClass) {
  auto params = KRTRef<KRTPTPUnicastParams>::Adopt(new KRTPTPUnicastParams());
  auto plain = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000001));
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x0A000002));
  auto controlled = KRTRef<KRTPTPUnicastControlledMaster>::Adopt(new KRTPTPUnicastControlledMaster(address.get(), 9));
  // Each AddRef gives params a reference of its own, so each source object counts 2 together with
  // its KRTRef, which is the count checked after Load.
  plain->AddRef();
  params->AddMasterAddress(plain.get());
  controlled->AddRef();
  params->AddMasterAddress(controlled.get());

  Page page;
  page.Put(kIPv6, "2000::1", 0);
  page.changed = 1;
  // Load turns both the plain address and the controlled master into new controlled-master
  // entries, the plain one with group 0. It puts them in the list of the protocol given and
  // empties every other list.
  page.editor.Load(*params, kIPv4);
  ASSERT_EQ(page.lists[1].size(), 2u);
  EXPECT_TRUE(page.lists[0].empty());
  EXPECT_TRUE(page.lists[2].empty());  // the other lists are emptied
  EXPECT_EQ(page.lists[1][0]->GetClassId(), kKRTClassPTPUnicastControlledMaster);
  EXPECT_EQ(page.lists[1][0]->GetAddress()->ToString(), "10.0.0.1");
  EXPECT_EQ(page.lists[1][0]->GetGroupId(), 0);
  EXPECT_EQ(page.lists[1][1]->GetAddress()->ToString(), "10.0.0.2");
  EXPECT_EQ(page.lists[1][1]->GetGroupId(), 9);
  // Copies: the group's entries are untouched and not shared with the page.
  EXPECT_NE(static_cast<KRTDefClass*>(page.lists[1][1]), static_cast<KRTDefClass*>(controlled.get()));
  EXPECT_EQ(plain->GetRefCount(), 2);
  EXPECT_EQ(controlled->GetRefCount(), 2);
  EXPECT_EQ(page.changed, 1);  // the mark is the loader's to leave alone

  page.editor.Load(*params, kIPv6);  // the stored protocol decides the list
  EXPECT_TRUE(page.lists[1].empty());
  EXPECT_EQ(page.lists[2].size(), 2u);
  // Protocol 7 matches no list, so every list ends up empty.
  page.editor.Load(*params, 7);
  for (const auto& list : page.lists) EXPECT_TRUE(list.empty());
}
}  // namespace controller_list_editor_test
