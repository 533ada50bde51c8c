/*
 * Computes the longest master list a unicast Controller group can carry from two limits and
 * returns the smaller one. The first limit is how many entry records fit into one frame beside the
 * rest of the group's record. The second is how many peer references the units may share. The
 * record sizes come from serializing sample objects once into a scratch buffer, so they follow
 * whatever the codec writes.
 */
#include "editor/ControlledMasterCap.h"

#include <algorithm>
#include <vector>

#include "link/FrameHeader.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastControlledMaster.h"
#include "model/KRTRef.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/RecordCodec.h"

namespace {

// The records' sizes, measured once on the codec itself so that they follow
// the record layout.
struct RecordSizes {
  uint32_t group;  // a unicast PTP group without master list and options
  uint32_t entry;
  uint32_t dateSimulation;
  uint32_t failureSimulation;
  uint32_t vlanTagging;
  uint32_t profileParameters;
};

uint32_t RecordSize(const KRTDefClass* object) {
  // The buffer only has to hold one record. The position SerializeObject leaves behind is the
  // number of bytes it wrote.
  std::vector<uint8_t> buffer(kRecordLimit);
  uint32_t position = 0;
  SerializeObject(buffer.data(), uint32_t(buffer.size()), position, object);
  return position;
}

template <typename T>
uint32_t RecordSizeOf(KRTRef<T> object) {
  return RecordSize(object.get());
}

RecordSizes MeasureRecords() {
  RecordSizes sizes;
  // The sample values only make the objects complete enough to serialize. The group gets the PTP
  // kind, transmission type 0 and profile 0, with no master list.
  auto mac = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0x00010000, 0x024B));
  auto ip = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(0xAC1A0001));
  auto group = KRTRef<KRTUnitGroup>::Adopt(new KRTUnitGroup(0, "", 0, mac.get(), ip.get()));
  group->SetKind(kKRTKindPTP);
  group->GetPTPParams()->SetTransmissionType(0);
  group->GetPTPParams()->SetProfile(0);
  sizes.group = RecordSize(group.get());
  sizes.entry =
      RecordSizeOf(KRTRef<KRTPTPUnicastControlledMaster>::Adopt(new KRTPTPUnicastControlledMaster(ip.get(), 0)));
  sizes.dateSimulation = RecordSizeOf(KRTRef<KRTDateSimParams>::Adopt(new KRTDateSimParams()));
  sizes.failureSimulation = RecordSizeOf(KRTRef<KRTFailSimParams>::Adopt(new KRTFailSimParams()));
  sizes.vlanTagging = RecordSizeOf(KRTRef<KRTVLANSimParams>::Adopt(new KRTVLANSimParams()));
  sizes.profileParameters = RecordSizeOf(KRTRef<KRTPTPProfileParams>::Adopt(new KRTPTPProfileParams()));
  return sizes;
}

}  // namespace

uint32_t ControlledMasterCap(uint32_t units, const ControllerRecordShape& shape) {
  // A function-local static is initialized on the first call only, and C++11 makes that
  // initialization thread-safe.
  static const RecordSizes sizes = MeasureRecords();
  // The sum is kept in 64 bits, so adding four 32-bit sizes cannot overflow.
  uint64_t rest = sizes.group;
  if (shape.dateSimulation) rest += sizes.dateSimulation;
  if (shape.failureSimulation) rest += sizes.failureSimulation;
  if (shape.vlanTagging) rest += sizes.vlanTagging;
  if (shape.profileParameters) rest += sizes.profileParameters;
  const uint64_t room = kKRTMaxFrameSize - kKRTFrameHeaderSize;
  // For example, a room of 1000 bytes, a rest of 400 and an entry of 20 bytes give 30 entries. A
  // rest that fills the room, or a zero entry size, gives 0.
  const uint64_t inFrame = rest < room && sizes.entry > 0 ? (room - rest) / sizes.entry : 0;
  // Zero units count as one. For example, a limit of 1000 references and 3 units give 333.
  const uint64_t referenced = kMaxUnitPeerReferences / std::max<uint32_t>(units, 1);
  return uint32_t(std::min(inFrame, referenced));
}
