/*
 * Encodes what a unit learnt from its NTP server as a fixed block, followed by the server's
 * address as a nested record, and decodes both back into a new server object. Read takes the
 * nested address first because it follows the block in the data, then copies it into the object's
 * own address and sets each field from the block.
 */
#include "model/HoldMember.h"
#include "model/KRTNTPServer.h"
#include "model/records/ModelRecords.h"

// Class 11: what a unit learnt from its NTP server; then the server's address.
namespace ntp_server_record {
namespace {

constexpr uint32_t kLeapIndicator = 0, kVersion = 1, kStratum = 2, kPrecision = 3, kRootDelay = 4,
                   kRootDispersion = 8, kRefId = 12, kPort = 16;

KRTStatus Write(const KRTDefClass& object, RecordBlock block, RecordWriter& out) {
  const auto& server = static_cast<const KRTNTPServer&>(object);
  block.PutU8(kLeapIndicator, uint8_t(server.GetLeapIndicator()));
  block.PutU8(kVersion, server.GetVersion());
  block.PutU8(kStratum, server.GetStratum());
  // Precision is signed: it is written as a byte and read back with GetS8, so -6 is stored as 0xFA
  // and comes back as -6.
  block.PutU8(kPrecision, uint8_t(server.GetPrecision()));
  block.PutU32(kRootDelay, server.GetRootDelay());
  block.PutU32(kRootDispersion, server.GetRootDispersion());
  block.PutU32(kRefId, server.GetRefId());
  block.PutU16(kPort, server.GetPort());
  return out.WriteNested(HoldMember(server, &KRTNTPServer::GetAddress));
}

KRTDefClass* Read(const RecordBlockView& block, RecordReader& in) {
  auto address = in.Read<KRTNetAddr>(kKRTClassNetAddr);
  auto* server = new KRTNTPServer;
  server->GetAddress()->Assign(address.get());  // none: 0.0.0.0
  server->SetLeapIndicator(block.GetU8(kLeapIndicator));
  server->SetVersion(block.GetU8(kVersion));
  server->SetStratum(block.GetU8(kStratum));
  server->SetPrecision(block.GetS8(kPrecision));
  server->SetRootDelay(block.GetU32(kRootDelay));
  server->SetRootDispersion(block.GetU32(kRootDispersion));
  server->SetRefId(block.GetU32(kRefId));
  server->SetPort(block.GetU16(kPort));
  return server;
}

}  // namespace
}  // namespace ntp_server_record

const RecordClass kNTPServerRecord = {51, ntp_server_record::Write, ntp_server_record::Read};
