// DeserializeObject on arbitrary bytes, every class the codec knows (the
// link's connection record included). Input: the class asked for, then the
// bytes handed to the reader. Besides the sanitizers' checks: position and
// remaining count stay in step, and whatever was read writes a record that
// reads back whole. The fuzz build sets the unit bound of a group small, so
// that a unit-group record spends the time on its bytes, not on its units.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/KRTConnectionRecord.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterConnectionRecord();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kRecordLimit) return 0;
  int32_t classId = data[0];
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
