#pragma once
// The controlled masters of a unicast Controller group as the PTP ULB page
// edits them: one list per network protocol, the inline editor that adds a
// run of addresses or changes one entry, and the buttons that delete and
// reorder. Each action changes the lists and flags and says what the page
// shows next; the dialog only applies that to its controls.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/FormFailure.h"
#include "editor/UlbForm.h"

class KRTPTPUnicastControlledMaster;
class KRTPTPUnicastParams;

// The list of a network protocol (1 IPv4, 2 IPv6, 3 IEEE 802.3); -1 for any
// other value, which has no list.
int ControlledMasterListIndex(int32_t protocol);

// The address an empty list proposes for its first entry.
std::string ControllerPresetAddress(int32_t protocol);

struct ControllerEditorEnables {
  bool limits = false;  // the two limit fields with their labels, Reset
  bool count = false;   // "Controlled Masters:" and the count
  bool entry = false;   // address and group ID with their labels, the editor's OK and Cancel
  bool list = false;    // the list box and Add
  bool moveUp = false;
  bool moveDown = false;
  bool editDelete = false;  // Edit and Delete
  bool deleteAll = false;
  bool dialogButtons = false;  // the dialog's own OK and Cancel

  bool operator==(const ControllerEditorEnables& o) const {
    return limits == o.limits && count == o.count && entry == o.entry && list == o.list && moveUp == o.moveUp &&
           moveDown == o.moveDown && editDelete == o.editDelete && deleteAll == o.deleteAll &&
           dialogButtons == o.dialogButtons;
  }
};

// What the page shows after an action. Fields left empty keep what the
// controls hold.
struct ControllerListView {
  // The list box's rows ("address, group ID"), with the count back to 1 and
  // only the address field of `shownProtocol` visible (0: none).
  std::optional<std::vector<std::string>> rows;
  int32_t shownProtocol = 0;
  int selection = -1;  // the list box's selected row after the action
  // The current protocol's address field and the group ID field.
  std::optional<std::string> addressText;
  std::optional<std::string> groupIdText;
  ControllerEditorEnables enables;
};

// What the inline editor's fields hold when its OK is pressed.
struct ControllerEditorInput {
  int selection = -1;  // the list box's selected row
  int count = 1;       // "Controlled Masters:"
  std::string addressText;
  std::string groupIdText;
};

struct ControllerEditOutcome {
  std::optional<FormFailure> refusal;  // the editor stays open, nothing changed
  ControllerListView view;             // when accepted
};

// Works on the dialog's own lists and flags, which it borrows: the dialog
// keeps them (its page guard reads the open flag, its OK the lists and the
// mark). `protocol` is the Main page's choice as a protocol code (0 or
// another code without a list when nothing is chosen); `selection` the list
// box's selected row, -1 for none.
class ControllerListEditor {
 public:
  ControllerListEditor(ControlledMasterLists& lists, uint8_t& editorOpen, uint8_t& addMode, uint8_t& changed)
      : lists(lists), editorOpen(editorOpen), addMode(addMode), changed(changed) {}

  // Empties all three lists, then copies every entry of the group's master
  // list, in order, into the list of the group's protocol as a new entry: a
  // controlled master with its address and group ID, a plain address with
  // group ID 0. The mark is left as it is.
  void Load(const KRTPTPUnicastParams& params, int32_t storedProtocol);
  void Clear();

  // The whole page again: rows of the current list, the presets for the
  // next add (after the last entry, or the protocol's first address), the
  // selection kept while its row is still there, then Update.
  ControllerListView Refresh(int32_t protocol, int selection) const;
  // The selected entry into the editor's fields, and the enable states.
  ControllerListView Update(int32_t protocol, int selection) const;

  ControllerListView Add(int32_t protocol, int selection);
  ControllerListView Edit(int32_t protocol, int selection);
  ControllerListView Cancel(int32_t protocol, int selection);
  ControllerEditOutcome EditOk(int32_t protocol, const ControllerEditorInput& input);
  ControllerListView Delete(int32_t protocol, int selection);
  ControllerListView DeleteAll(int32_t protocol, int selection);
  ControllerListView MoveUp(int32_t protocol, int selection);
  ControllerListView MoveDown(int32_t protocol, int selection);

 private:
  std::vector<KRTPTPUnicastControlledMaster*>* ListOf(int32_t protocol) const;
  // The selection when it names an entry of the current list, else -1.
  int SelectedEntry(int32_t protocol, int selection) const;

  ControlledMasterLists& lists;
  uint8_t& editorOpen;
  uint8_t& addMode;
  uint8_t& changed;
};
