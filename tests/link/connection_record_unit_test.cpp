/*
 * Tests how a connection's record is written and read back. Encode must match golden byte layouts:
 * a header, then the IPv4 address block, then the user block if there is one, then the daemon's
 * record. Decode must bring back the user, address, port and state. A truncated record must give
 * no connection at all, and the serializer must refuse to write when the space left is short by
 * one byte.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/KRTConnectionRecord.h"
#include "link/KRTRemoteConnection.h"
#include "model/KRTDaemon.h"
#include "model/KRTNetAddr.h"
#include "model/KRTRemoteUser.h"
#include "model/RecordCipher.h"
#include "model/RecordTestKit.h"
#include "support/GoldenRecords.h"

namespace connection_record_unit_test {
namespace {

using ConnectionRef = KRTRef<KRTRemoteConnection>;

// A service at 10.0.0.9 of version 2.2.0, port 63624, without users.
Bytes DaemonRecord() {
  return golden::Header(18)({2, 2, 0, 0}).Zeros(16).Zeros(4)({4, 0, 0, 0})({0xF8, 0x88, 0, 0}).Zeros(8)(
      {0, 0, 0, 0})({0, 0, 0, 0}).Zeros(16);
}

// The user block holds the name padded to 16 bytes, three flag bytes, zeros, the password padded
// to 16, and more zeros. It is enciphered in place before being appended after its header.
Bytes UserRecord() {
  std::vector<uint8_t> block = Bytes().Text("ann", 16)({1, 0, 1}).Zeros(13).Text("pw", 16).Zeros(32).Vector();
  EncipherUserBlock(block.data());
  Bytes record = golden::Header(22);
  for (uint8_t b : block) record({b});
  return record;
}

// The address is given as a number here; the record still shows it as 10.0.0.9.
ConnectionRef NewConnection(KRTRemoteUser* user) {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 2, 0, 0, 63624, 4, 0, 0, 0, 0, ""));
  auto address = KRTRef<KRTNetAddr>::Adopt(new KRTNetAddr(uint32_t(0x0A000009)));
  return ConnectionRef::Adopt(new KRTRemoteConnection(daemon.get(), address.get(), user, 0));
}

class ConnectionRecord : public ::testing::Test {
 protected:
  // Registers the connection record kind before each test so Decode can build it from its class
  // id.
  void SetUp() override { RegisterConnectionRecord(); }
};

TEST_F(ConnectionRecord, AnonymousLoginGoesStraightToTheDaemon) {
  ConnectionRef connection = NewConnection(nullptr);
  std::vector<uint8_t> expected = golden::Header(23)(golden::IPv4(10, 0, 0, 9))(DaemonRecord()).Vector();
  // The 4-byte header, 40-byte address block and 68-byte daemon record add up to 112 bytes.
  ASSERT_EQ(expected.size(), 4u + 40 + 68);
  EXPECT_EQ(Encode(connection.get()), expected);
  ConnectionRef read = Decode<KRTRemoteConnection>(expected, kKRTClassRemoteConnection);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetUser(), nullptr);
  EXPECT_EQ(read->GetAddress()->ToString(true), "10.0.0.9");
  EXPECT_EQ(read->GetDaemon()->GetTcpPort(), 63624);
  EXPECT_EQ(read->GetState(), kKRTStateOnline);
  EXPECT_EQ(read->GetNotDiscovered(), 1);  // restored, as if entered by hand
}

TEST_F(ConnectionRecord, LoginUserComesBetweenAddressAndDaemon) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("ann", 1, 0, "pw", 0));
  ConnectionRef connection = NewConnection(user.get());
  std::vector<uint8_t> expected =
      golden::Header(23)(golden::IPv4(10, 0, 0, 9))(UserRecord())(DaemonRecord()).Vector();
  EXPECT_EQ(Encode(connection.get()), expected);
  ConnectionRef read = Decode<KRTRemoteConnection>(expected, kKRTClassRemoteConnection);
  ASSERT_TRUE(read);
  ASSERT_NE(read->GetUser(), nullptr);
  EXPECT_EQ(read->GetUser()->GetName(), "ann");
  // The password was enciphered in the record and comes back as plain "pw".
  EXPECT_EQ(read->GetUser()->GetPassword(), "pw");
  EXPECT_EQ(read->GetUser()->GetInUse(), 1);
}

TEST_F(ConnectionRecord, IncompleteRecordGivesNoConnection) {
  std::vector<uint8_t> whole = golden::Header(23)(golden::IPv4(10, 0, 0, 9))(DaemonRecord()).Vector();
  // Dropping 10 bytes ends the record inside the daemon's block, so decoding yields a null ref
  // rather than a partial connection.
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 10);  // inside the daemon's block
  EXPECT_FALSE(Decode<KRTRemoteConnection>(cut, kKRTClassRemoteConnection, 4 + 40 + 4));
  std::vector<uint8_t> noAddress = golden::Header(23)(DaemonRecord()).Vector();
  EXPECT_FALSE(Decode<KRTRemoteConnection>(noAddress, kKRTClassRemoteConnection, 4));
}

TEST_F(ConnectionRecord, WriterWantsRoomForTheNestedRecordsFirst) {
  ConnectionRef connection = NewConnection(nullptr);
  std::vector<uint8_t> buffer(kRecordLimit);
  // With 4 + 183 bytes left, writing fails and the position moves only past the 4-byte header. One
  // byte more is enough, so the nested records need 184 bytes after the header.
  uint32_t position = kRecordLimit - 4 - 183;
  EXPECT_EQ(SerializeObject(buffer.data(), kRecordLimit, position, connection.get()), kKRTStatusNoBufferSpace);
  EXPECT_EQ(position, kRecordLimit - 183);  // only the header
  position = kRecordLimit - 4 - 184;
  EXPECT_EQ(SerializeObject(buffer.data(), kRecordLimit, position, connection.get()), kKRTStatusSuccess);
}

}  // namespace
}  // namespace connection_record_unit_test
