#include "model/HoldMember.h"
#include "model/KRTNetIf.h"
#include "model/records/ModelRecords.h"

// Class 1: name, alias, index and address count; the addresses follow as
// class-0 records.
namespace net_if_record {
namespace {

constexpr uint32_t kName = 0, kAlias = 16, kTextWidth = 16, kIndex = 32, kCount = 40;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& netIf = static_cast<const KRTNetIf&>(object);
  block.PutText(kName, kTextWidth, netIf.GetName());
  block.PutText(kAlias, kTextWidth, netIf.GetDescription());
  block.PutU32(kIndex, uint32_t(netIf.GetIndex()));
  auto addresses = HoldList(netIf, &KRTNetIf::GetAddressCount, &KRTNetIf::GetAddress);
  block.PutU32(kCount, uint32_t(addresses.size()));
  for (const auto& address : addresses) {
    if (KRTStatus status = out.WriteNested(address)) return status;
  }
  return kKRTStatusSuccess;
}

// Bytes that do not form an address record are passed over one at a time;
// the data's end stops the search even when the count is not used up.
KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto* netIf = new KRTNetIf(block.GetText(kName, kTextWidth), int32_t(block.GetU32(kIndex)),
                             block.GetText(kAlias, kTextWidth));
  uint32_t count = block.GetU32(kCount);
  for (uint32_t found = 0; found < count && in.Remaining() > 0;) {
    if (KRTNetAddr* address = in.Read<KRTNetAddr>(kKRTClassNetAddr).Detach()) {
      netIf->AddAddress(address);
      ++found;
    } else {
      in.Skip(1);
    }
  }
  return netIf;
}

}  // namespace
}  // namespace net_if_record

const RecordClass kNetIfRecord = {60, net_if_record::Write, net_if_record::Read};
