/*
 * Keeps a table of 256 atomic slots, one for each class id that fits the record header's class
 * byte, and maps each id to its record class. The table is filled from the model's own record
 * list, later registrations overwrite a slot, and lookups outside the range give null.
 */
#include "model/RecordClass.h"

#include <atomic>

#include "model/records/ModelRecords.h"

namespace {

constexpr int32_t kTagCount = 256;

class Registry {
 public:
  Registry() {
    for (auto& slot : slots) slot.store(nullptr, std::memory_order_relaxed);
    for (size_t i = 0; i < kModelRecordCount; ++i) slots[kModelRecords[i].classId].store(kModelRecords[i].recordClass);
  }
  std::atomic<const RecordClass*>& Slot(int32_t classId) { return slots[classId]; }

 private:
  std::atomic<const RecordClass*> slots[kTagCount];
};

Registry& TheRegistry() {
  // A function-local static, so the table is built once, on the first register or find call, with
  // concurrent first callers waiting for it.
  static Registry registry;
  return registry;
}

bool IsTag(int32_t classId) { return classId >= 0 && classId < kTagCount; }

}  // namespace

bool RegisterRecordClass(int32_t classId, const RecordClass* recordClass) {
  if (!IsTag(classId)) return false;
  TheRegistry().Slot(classId).store(recordClass);
  return true;
}

const RecordClass* FindRecordClass(int32_t classId) {
  return IsTag(classId) ? TheRegistry().Slot(classId).load() : nullptr;
}
