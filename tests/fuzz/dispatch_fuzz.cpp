// DispatchFrame on arbitrary frames against a small service model. Input:
// one byte of flags, then either the frame as it comes (flag 0x20) or a
// 16-bit type and a payload behind a header that fits them, so that the
// fuzzer reaches every reaction. Flags: 0x01 over UDP, bits 1-3 the
// connection's state (0 to 5), 0x10 settings being edited. Besides the
// sanitizers' checks: nobody keeps a reference it should not, the model is
// released whole (LeakSanitizer), and a frame never takes the service's
// units past what its MAC range allows. The fuzz build sets the unit bound
// of a group small, so that received groups stay quick to build.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/CommandBuilder.h"
#include "link/FrameHeader.h"
#include "model/RecordBytes.h"
#include "model/UnitCountLimit.h"
#include "support/ConnectionTestAccess.h"
#include "support/DispatchFixture.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<uint8_t> MakeFrame(const uint8_t* data, size_t size) {
  const uint8_t flags = data[0];
  if (flags & 0x20) return std::vector<uint8_t>(data + 1, data + size);
  if (size < 3 || size - 3 > kKRTMaxFrameSize - kKRTFrameHeaderSize) return {};
  const uint16_t type = uint16_t(GetBigEndian(data + 1, 2));
  std::vector<uint8_t> frame(kKRTFrameHeaderSize);
  WriteFrameHeader(frame.data(), type, uint16_t(kKRTFrameHeaderSize + size - 3));
  frame.insert(frame.end(), data + 3, data + size);
  return frame;
}

uint64_t HeldUnits(const KRTDaemon& daemon) {
  uint64_t units = 0;
  for (size_t i = 0; i < daemon.GetUnitGroupCount(); ++i) units += daemon.GetUnitGroup(i)->GetUnitCount();
  return units;
}

// Builds what the dispatcher queued, as the connection thread would send it.
void SendQueued(DispatchFixture& fixture) {
  std::vector<uint8_t> buffer(kKRTFrameBufferSize);
  while (KRTRemoteControlPendingCmd* command = ConnectionTestAccess::TakeNext(*fixture.connection)) {
    uint32_t length = BuildCommandFrame(buffer.data(), command->GetType(), command->GetPayload());
    Check(length == 0 || (length >= kKRTFrameHeaderSize && length <= kKRTMaxFrameSize));
    command->Release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  std::vector<uint8_t> frame = MakeFrame(data, size);
  if (frame.empty() && !(flags & 0x20)) return 0;
  const int32_t state = (flags >> 1 & 7) > kKRTStateConnected ? kKRTStateConnected : (flags >> 1 & 7);
  {
    DispatchFixture fixture(state);
    fixture.daemon->SetSettingsChanged(flags & 0x10 ? 1 : 0);
    const uint64_t before = HeldUnits(*fixture.daemon);
    fixture.Dispatch(frame, flags & 0x01 ? kKRTTransportUDP : kKRTTransportTCP);
    const uint64_t after = HeldUnits(*fixture.daemon);
    Check(after <= before || after <= UnitCountLimit(*fixture.daemon));
    SendQueued(fixture);
    Check(fixture.connection->GetRefCount() == 1);
    Check(fixture.daemon->GetRefCount() == 2);
    for (size_t i = 0; i < fixture.daemon->GetUnitGroupCount(); ++i)
      Check(fixture.daemon->GetUnitGroup(i)->GetRefCount() == 1);
  }
  return 0;
}
