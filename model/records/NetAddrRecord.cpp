#include "model/KRTNetAddr.h"
#include "model/records/ModelRecords.h"

// Class 0: type, then the address bytes (as many as the type has).
namespace net_addr_record {
namespace {

constexpr uint32_t kType = 0, kBytes = 4;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter&) {
  const auto& address = static_cast<const KRTNetAddr&>(object);
  uint8_t raw[16] = {};
  int32_t type;
  {
    KRTLock hold(&address);  // type and bytes of one moment
    type = address.GetType();
    address.GetRaw(raw);
  }
  block.PutU16(kType, uint16_t(type));
  block.PutBytes(kBytes, raw, uint32_t(KRTNetAddr::ByteWidth(type)));
  return kKRTStatusSuccess;
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader&) {
  uint8_t raw[16];
  block.GetBytes(kBytes, raw, sizeof raw);
  return new KRTNetAddr(raw, block.GetU16(kType));
}

}  // namespace
}  // namespace net_addr_record

const RecordClass kNetAddrRecord = {36, net_addr_record::Write, net_addr_record::Read};
