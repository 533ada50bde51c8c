/*
 * Keeps the three per-protocol lists of controlled masters that the dialog owns, through the
 * references it borrows, and turns every page action into a ControllerListView. Add and Edit set
 * the editorOpen and addMode flags. EditOk validates the fields and then appends a run or replaces
 * one entry. While the editor is open, the delete and move actions only report the current view.
 * Refresh rebuilds the rows and the add presets and then calls Update, which derives the enable
 * states from the flags and the selection. Every accepted change sets the changed flag.
 */
#include "editor/ControllerListEditor.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "common/NumberText.h"
#include "editor/FieldLabels.h"
#include "editor/UnitGroupDialogIds.h"
#include "model/KRTDefClass.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/VendorMacPrefix.h"

namespace {

std::string RowText(const KRTPTPUnicastControlledMaster& entry) {
  return entry.GetAddress()->ToString() + ", " + std::to_string(unsigned(entry.GetGroupId()));
}

KRTRef<KRTNetAddr> CopyAddress(const KRTNetAddr* address) { return KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(address)); }

// The group ID field: empty is 0; anything but a number up to 255 is refused.
std::optional<uint8_t> ReadGroupId(const std::string& text) {
  if (text.empty()) return uint8_t(0);
  std::optional<uint64_t> value = ParseDecimal(text, 255);
  if (!value) return std::nullopt;
  return uint8_t(*value);
}

}  // namespace

int ControlledMasterListIndex(int32_t protocol) {
  switch (protocol) {
    case kKRTProtoIEEE8023: return 0;
    case kKRTProtoIPv4: return 1;
    case kKRTProtoIPv6: return 2;
    default: return -1;
  }
}

std::string ControllerPresetAddress(int32_t protocol) {
  switch (protocol) {
    case kKRTProtoIPv4: return "172.26.0.1";
    case kKRTProtoIPv6: return "2000::1";
    case kKRTProtoIEEE8023: {
      // This holds seventeen characters, "XX:XX:XX:FF:01:00", plus the terminating null.
      char text[18];
      std::snprintf(text, sizeof text, "%02X:%02X:%02X:FF:01:00", kVendorMacPrefix[0], kVendorMacPrefix[1],
                    kVendorMacPrefix[2]);
      return text;
    }
    default: return std::string();
  }
}

// A const method can still hand out a mutable list because lists is a reference member, and
// constness does not reach through a reference.
std::vector<KRTPTPUnicastControlledMaster*>* ControllerListEditor::ListOf(int32_t protocol) const {
  int index = ControlledMasterListIndex(protocol);
  return index < 0 ? nullptr : &lists[size_t(index)];
}

int ControllerListEditor::SelectedEntry(int32_t protocol, int selection) const {
  const auto* list = ListOf(protocol);
  return list && selection >= 0 && size_t(selection) < list->size() ? selection : -1;
}

void ControllerListEditor::Clear() {
  for (auto& list : lists) KRTReleaseAll(list);
}

void ControllerListEditor::Load(const KRTPTPUnicastParams& params, int32_t storedProtocol) {
  Clear();
  // The other two lists stay empty after Clear.
  auto* list = ListOf(storedProtocol);
  if (!list) return;
  KRTLock hold(&params);  // the master list stays as it is for the pass
  const size_t count = params.GetMasterAddressCount();
  list->reserve(count);
  for (size_t i = 0; i < count; ++i) {
    KRTDefClass* entry = params.GetMasterAddress(i);
    const KRTNetAddr* address = KRTPTPUnicastParams::GetEntryAddress(entry);
    // Entries without an address are skipped, so the loaded list can be shorter than count.
    if (!address) continue;
    const uint8_t groupId = entry->GetClassId() == kKRTClassPTPUnicastControlledMaster
                                ? static_cast<KRTPTPUnicastControlledMaster*>(entry)->GetGroupId()
                                : 0;
    // Each entry is a new object that the list owns. It is released by Clear, Delete, DeleteAll or
    // the replacement in EditOk.
    list->push_back(new KRTPTPUnicastControlledMaster(address, groupId));
  }
}

ControllerListView ControllerListEditor::Update(int32_t protocol, int selection) const {
  ControllerListView view;
  const auto* list = ListOf(protocol);
  const int rows = list ? int(list->size()) : 0;
  // A selection outside the current list's rows becomes -1, so nothing is shown in the fields.
  view.selection = selection >= 0 && selection < rows ? selection : -1;
  if (view.selection >= 0) {
    const KRTPTPUnicastControlledMaster& entry = *(*list)[size_t(view.selection)];
    view.addressText = entry.GetAddress()->ToString(true);
    view.groupIdText = std::to_string(unsigned(entry.GetGroupId()));
  }
  // While the editor is open, only the entry fields are enabled, plus the count in add mode. For
  // example, with the editor closed, 3 rows and selection 2, Move Up is enabled and Move Down is
  // not.
  const bool closed = editorOpen == 0;
  const bool selected = view.selection >= 0;
  ControllerEditorEnables& on = view.enables;
  on.limits = closed;
  on.count = !closed && addMode != 0;
  on.entry = !closed;
  on.list = closed;
  on.moveUp = closed && selected && view.selection > 0;
  on.moveDown = closed && selected && view.selection < rows - 1;
  on.editDelete = closed && selected;
  on.deleteAll = closed && rows > 0;
  on.dialogButtons = closed;
  return view;
}

ControllerListView ControllerListEditor::Refresh(int32_t protocol, int selection) const {
  const auto* list = ListOf(protocol);
  std::vector<std::string> rows;
  std::optional<std::string> addressText, groupIdText;
  if (list) {
    rows.reserve(list->size());
    for (const KRTPTPUnicastControlledMaster* entry : *list) rows.push_back(RowText(*entry));
    if (list->empty()) {
      addressText = ControllerPresetAddress(protocol);
      groupIdText = "0";
    } else {
      const KRTPTPUnicastControlledMaster& last = *list->back();
      KRTRef<KRTNetAddr> next = CopyAddress(last.GetAddress());
      next->Add(1);
      addressText = next->ToString(true);
      groupIdText = std::to_string(unsigned(last.GetGroupId()));
    }
  }
  ControllerListView view = Update(protocol, selection);
  view.rows = std::move(rows);
  // A protocol without a list shows no address field at all.
  view.shownProtocol = list ? protocol : 0;
  // A selected entry shows in the fields rather than the presets.
  if (!view.addressText) view.addressText = std::move(addressText);
  if (!view.groupIdText) view.groupIdText = std::move(groupIdText);
  return view;
}

ControllerListView ControllerListEditor::Add(int32_t protocol, int selection) {
  if (editorOpen == 0) {
    // A second Add while the editor is open changes nothing, so an Edit already in progress stays
    // an edit.
    editorOpen = 1;
    addMode = 1;
  }
  return Update(protocol, selection);
}

ControllerListView ControllerListEditor::Edit(int32_t protocol, int selection) {
  // Edit opens the editor only on a selected entry of the current list.
  if (editorOpen == 0 && SelectedEntry(protocol, selection) >= 0) {
    editorOpen = 1;
    addMode = 0;
  }
  return Update(protocol, selection);
}

ControllerListView ControllerListEditor::Cancel(int32_t protocol, int selection) {
  editorOpen = 0;
  addMode = 0;
  return Update(protocol, selection);
}

ControllerEditOutcome ControllerListEditor::EditOk(int32_t protocol, const ControllerEditorInput& input) {
  ControllerEditOutcome outcome;
  if (editorOpen == 0) {
    outcome.view = Update(protocol, input.selection);
    return outcome;
  }
  auto* list = ListOf(protocol);
  const bool adding = addMode != 0;
  const int selected = SelectedEntry(protocol, input.selection);

  // The group ID is checked before the address, so a form where both are bad is refused for the
  // group ID.
  const std::optional<uint8_t> groupId = ReadGroupId(input.groupIdText);
  if (!groupId) {
    outcome.refusal = InvalidValueFailure(input.groupIdText, kControlledMasterGroupIdLabel);
    return outcome;
  }
  // The protocol codes are the address parse modes.
  KRTRef<KRTNetAddr> first = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(input.addressText.c_str(), protocol));
  KRTRef<KRTNetAddr> last = CopyAddress(first.get());
  const int count = adding ? std::clamp(input.count, 1, 255) : 1;
  last->Add(uint64_t(count - 1));
  // A run past the top of the address space would go on from the lowest
  // address, through the zero address and the entries there.
  if (!list || first->IsZero() || !first->IsInRange(first.get(), last.get())) {
    outcome.refusal = InvalidValueFailure(input.addressText, kControlledMasterAddressLabel);
    return outcome;
  }
  // Any existing address inside the run refuses the whole run. When editing, the selected entry is
  // skipped, so it can keep its own address.
  for (size_t i = 0; i < list->size(); ++i) {
    if (!adding && int(i) == selected) continue;
    const KRTNetAddr* address = (*list)[i]->GetAddress();
    if (address->IsInRange(first.get(), last.get())) {
      outcome.refusal = ErrorFailure("Error", address->ToString() + " already exists!");
      return outcome;
    }
  }

  // The run is appended in ascending order after the existing entries, and first steps by one
  // after each entry.
  if (adding) {
    list->reserve(list->size() + size_t(count));
    for (int i = 0; i < count; ++i) {
      list->push_back(new KRTPTPUnicastControlledMaster(first.get(), *groupId));
      first->Add(1);
    }
  } else if (selected >= 0) {
    // A new entry in the old one's place: entries handed to a group are
    // never changed in place.
    KRTPTPUnicastControlledMaster*& entry = (*list)[size_t(selected)];
    // The new entry takes the slot before the old one is released, so the list never holds a
    // released pointer.
    KRTPTPUnicastControlledMaster* old = std::exchange(entry, new KRTPTPUnicastControlledMaster(first.get(), *groupId));
    old->Release();
  }
  // The flags are reset only on success. A refusal returns earlier and leaves the editor open.
  editorOpen = 0;
  addMode = 0;
  changed = 1;
  outcome.view = Refresh(protocol, input.selection);
  return outcome;
}

ControllerListView ControllerListEditor::Delete(int32_t protocol, int selection) {
  // While the editor is open, every list action only reports the current view and changes nothing.
  if (editorOpen != 0) return Update(protocol, selection);
  const int selected = SelectedEntry(protocol, selection);
  if (selected >= 0) {
    auto* list = ListOf(protocol);
    KRTPTPUnicastControlledMaster* entry = (*list)[size_t(selected)];
    // The entry is removed from the list before it is released.
    list->erase(list->begin() + selected);
    entry->Release();
    changed = 1;
  }
  return Refresh(protocol, selection);
}

ControllerListView ControllerListEditor::DeleteAll(int32_t protocol, int selection) {
  if (editorOpen != 0) return Update(protocol, selection);
  auto* list = ListOf(protocol);
  if (list && !list->empty()) {
    KRTReleaseAll(*list);
    changed = 1;
  }
  return Refresh(protocol, selection);
}

ControllerListView ControllerListEditor::MoveUp(int32_t protocol, int selection) {
  if (editorOpen != 0) return Update(protocol, selection);
  const int selected = SelectedEntry(protocol, selection);
  if (selected > 0) {
    auto& list = *ListOf(protocol);
    std::swap(list[size_t(selected)], list[size_t(selected - 1)]);
    changed = 1;
    // The selection follows the moved entry.
    selection = selected - 1;
  }
  return Refresh(protocol, selection);
}

ControllerListView ControllerListEditor::MoveDown(int32_t protocol, int selection) {
  if (editorOpen != 0) return Update(protocol, selection);
  const int selected = SelectedEntry(protocol, selection);
  auto* list = ListOf(protocol);
  // When the protocol has no list, SelectedEntry returns -1, so the list pointer is dereferenced
  // only when it is set.
  if (selected >= 0 && size_t(selected) + 1 < list->size()) {
    std::swap((*list)[size_t(selected)], (*list)[size_t(selected + 1)]);
    changed = 1;
    selection = selected + 1;
  }
  return Refresh(protocol, selection);
}
