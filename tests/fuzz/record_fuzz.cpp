// DeserializeObject on arbitrary bytes. Input: the class asked for, then the
// bytes handed to the reader. Besides the sanitizers' checks: position and
// remaining count stay in step, and whatever was read writes a record that
// reads back whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/RecordCodec.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckRewrite(const KRTDefClass* object, int32_t classId) {
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t written = 0;
  if (SerializeObject(buffer.data(), uint32_t(buffer.size()), written, object) != kKRTStatusSuccess) return;
  uint32_t remaining = written, position = 0;
  KRTDefClass* again = DeserializeObject(buffer.data(), remaining, position, classId);
  Check(again != nullptr && position == written);
  again->Release();
}

// A unit-group record may ask for up to a million units, which is legal but
// would spend the fuzzer's memory and time on building units instead of on
// reading bytes; the cap itself is checked by the unit tests.
constexpr uint32_t kFuzzMaxUnits = 4096;
constexpr size_t kGroupUnitCountAt = 4 + 72;

bool TooManyUnits(int32_t classId, const uint8_t* record, size_t length) {
  if (classId != 20 || length < kGroupUnitCountAt + 4) return false;
  const uint8_t* p = record + kGroupUnitCountAt;
  return (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]) > kFuzzMaxUnits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kRecordLimit) return 0;
  int32_t classId = data[0];
  if (TooManyUnits(classId, data + 1, size - 1)) return 0;
  const uint32_t length = uint32_t(size - 1);
  uint32_t remaining = length, position = 0;
  KRTDefClass* object = DeserializeObject(data + 1, remaining, position, classId);
  Check(position + remaining == length);
  if (object) {
    Check(object->GetClassId() == classId && object->GetRefCount() == 1);
    CheckRewrite(object, classId);
    object->Release();
  }
  return 0;
}
