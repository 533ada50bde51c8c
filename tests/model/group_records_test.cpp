/*
 * Checks the binary records of unit groups, remote users and the service daemon against hand-built
 * golden bytes. Each test encodes an object and compares the result byte for byte, then decodes
 * the bytes and re-encodes them to confirm the round trip. Expected records are built by chaining
 * Bytes pieces: a golden header, fixed fields, padded text, and then the nested records a group
 * carries. Decoding is also driven with unit counts above the caps, too many peer references,
 * records cut short or interrupted, a caller's unit limit, and user blocks that do not decipher to
 * the expected layout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordTestKit.h"
#include "model/KRTDaemon.h"
#include "model/KRTDateSimParams.h"
#include "model/KRTFailSimParams.h"
#include "model/KRTNTPParams.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPParams.h"
#include "model/KRTPTPProfileParams.h"
#include "model/KRTPTPUnicastParams.h"
#include "model/KRTRemoteUser.h"
#include "model/KRTUnit.h"
#include "model/KRTUnitGroup.h"
#include "model/KRTVLANSimParams.h"
#include "model/RecordCipher.h"
#include "model/records/UnitGroupRecord.h"
#include "support/GoldenRecords.h"

namespace group_records_test {
namespace {

using GroupRef = KRTRef<KRTUnitGroup>;
using AddrRef = KRTRef<KRTNetAddr>;

// Parameter objects as the hand-written golden records describe them.
template <typename T>
KRTRef<T> FromGolden(const Bytes& bytes, int32_t classId) {
  // Decodes the bytes as a record of the given class. The tests treat an empty reference as a
  // refused record.
  return Decode<T>(bytes.Vector(), classId);
}

// Three units from 02:00:00:00:00:10 / 10.0.0.1, gateway 10.0.0.254.
GroupRef NewGroup(KRTNTPParams* ntp, KRTPTPParams* ptp, KRTPTPUnicastParams* unicast = nullptr,
                  KRTPTPProfileParams* profile = nullptr, KRTFailSimParams* fail = nullptr,
                  uint32_t units = 3) {
  AddrRef mac = AddrRef::Adopt(new KRTNetAddr("02:00:00:00:00:10", kKRTParseMAC));
  AddrRef ip = AddrRef::Adopt(new KRTNetAddr(uint32_t(0x0A000001)));
  AddrRef gateway = AddrRef::Adopt(new KRTNetAddr(uint32_t(0x0A0000FE)));
  KRTUnitGroupSettings settings;
  settings.id = 0x01020304;
  settings.owner = "ann";
  settings.interfaceIndex = 5;
  // The kind is PTP only when PTP parameters come without NTP ones. Any other combination,
  // including no parameters at all, gives NTP.
  settings.kind = ptp && !ntp ? kKRTKindPTP : kKRTKindNTP;  // the parameters' kind
  settings.name = "Lab";
  settings.prefixLength = 24;
  settings.macCachePerGroup = 1;
  settings.dscpClass = 3;
  settings.dscp = 46;
  KRTUnitGroupParts parts;
  // Defaults to 3 units; the test for groups without units passes 0.
  parts.unitCount = units;
  parts.firstMacAddress = mac.get();
  parts.firstIPAddress = ip.get();
  parts.gateway = gateway.get();
  parts.ntpParams = ntp;
  parts.ptpParams = ptp;
  parts.ptpUnicastParams = unicast;
  parts.ptpProfileParams = profile;
  parts.failSimParams = fail;
  return GroupRef::Adopt(new KRTUnitGroup(settings, parts));
}

// The group's block: kind and running as given, three units.
Bytes GroupBlock(uint8_t kind, uint8_t running, uint32_t units = 3) {
  // After the header come the id, the owner padded to 16 bytes, the interface index, the kind and
  // running bytes, the name padded to 32 bytes, further fixed settings, the unit count as four
  // big-endian bytes (3 gives 0,0,0,3), and finally 32 zero bytes.
  return golden::Header(20)({0x01, 0x02, 0x03, 0x04})
      .Text("ann", 16)({0, 0, 0, 5})({kind, running, 0, 0})
      .Text("Lab", 32)({0x01, 24, 0x01, 64})({0, 0, 0, 60})({3, 46, 0x03, 0xE8})(
          {uint8_t(units >> 24), uint8_t(units >> 16), uint8_t(units >> 8), uint8_t(units)})
      .Zeros(32);
}

// The address records that follow a group block: the first MAC, the first IP and the gateway,
// matching NewGroup.
Bytes GroupAddresses() { return golden::Mac(0x10)(golden::IPv4(10, 0, 0, 1))(golden::IPv4(10, 0, 0, 254)); }

std::string IpOf(const KRTUnitGroup* g, size_t i) { return g->GetUnit(i)->GetIPAddress()->ToString(true); }

TEST(UnitGroupRecord, SmallNTPGroupGoldenBytesBothWays) {
  auto ntp = FromGolden<KRTNTPParams>(golden::NTPParams(false), kKRTClassNTPParams);
  GroupRef group = NewGroup(ntp.get(), nullptr);
  // The running flag is written as the byte after the kind, hence GroupBlock(0, 1).
  group->SetRunning(true);
  std::vector<uint8_t> expected = GroupBlock(0, 1)(GroupAddresses())(golden::NTPParams(false)).Vector();
  // The block, the three address records and the plain NTP record come to 332 bytes.
  ASSERT_EQ(expected.size(), 332u);
  EXPECT_EQ(Encode(group.get()), expected);

  GroupRef read = Decode<KRTUnitGroup>(expected, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  // The decoded group comes back with a single reference, and that reference is held by the
  // handle.
  EXPECT_EQ(read->GetRefCount(), 1);
  EXPECT_EQ(read->GetId(), 0x01020304u);
  EXPECT_EQ(read->GetOwner(), "ann");
  EXPECT_EQ(read->GetName(), "Lab");
  EXPECT_EQ(read->GetKind(), kKRTKindNTP);
  EXPECT_TRUE(read->IsRunning());
  EXPECT_EQ(read->GetDSCP(), 46);
  ASSERT_EQ(read->GetUnitCount(), 3u);
  EXPECT_EQ(IpOf(read.get(), 2), "10.0.0.3");
  EXPECT_EQ(read->GetUnit(2)->GetMacAddress()->ToString(), "02:00:00:00:00:12");
  EXPECT_EQ(Encode(read.get()), expected);

  ntp->SetAuthentication(true);
  // Turning authentication on after building the group lengthens the encoded NTP record by 230
  // bytes, so the encoder writes the parameters' state at encode time.
  EXPECT_EQ(Encode(group.get()).size(), 332u + 230u);
}

TEST(UnitGroupRecord, MulticastPTPGroupCarriesOnlyThePTPRecord) {
  auto ptp = FromGolden<KRTPTPParams>(golden::PTPParams(), kKRTClassPTPParams);
  ASSERT_EQ(ptp->GetTransmissionType(), 1);
  ASSERT_EQ(ptp->GetProfile(), 0);
  GroupRef group = NewGroup(nullptr, ptp.get());
  std::vector<uint8_t> expected = GroupBlock(1, 0)(GroupAddresses())(golden::PTPParams()).Vector();
  // The block and addresses plus the PTP record come to 508 bytes, with no NTP record among them.
  ASSERT_EQ(expected.size(), 508u);
  EXPECT_EQ(Encode(group.get()), expected);
  GroupRef read = Decode<KRTUnitGroup>(expected, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetKind(), kKRTKindPTP);
  // Decoding still supplies an NTP parameter object even though none was in the bytes.
  EXPECT_NE(read->GetNTPParams(), nullptr);  // a default, unused
  EXPECT_EQ(Encode(read.get()), expected);
}

TEST(UnitGroupRecord, UnicastPTPGroupWithProfileCarriesBothFurtherRecords) {
  auto ptp = FromGolden<KRTPTPParams>(golden::PTPParams(), kKRTClassPTPParams);
  // Unicast transmission with a profile set makes the encoder append the unicast record and then
  // the profile record after the PTP record, which ends at byte 508.
  ptp->SetTransmissionType(0);
  ptp->SetProfile(3);
  auto unicast = FromGolden<KRTPTPUnicastParams>(golden::PTPUnicastPlainMasters(), kKRTClassPTPUnicastParams);
  auto profile = FromGolden<KRTPTPProfileParams>(golden::PTPProfile(), kKRTClassPTPProfileParams);
  GroupRef group = NewGroup(nullptr, ptp.get(), unicast.get(), profile.get());
  std::vector<uint8_t> bytes = Encode(group.get());
  std::vector<uint8_t> tail = golden::PTPUnicastPlainMasters()(golden::PTPProfile()).Vector();
  ASSERT_EQ(bytes.size(), 508u + 48 + 4 * 40 + 80);
  // The bytes after the first 508 must be exactly the two golden records, in that order.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 508, bytes.end()), tail);
  GroupRef read = Decode<KRTUnitGroup>(bytes, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  // The units share the unicast master entries as their peers.
  EXPECT_EQ(read->GetUnit(1)->GetPeerAddressCount(), 2u);
  EXPECT_EQ(read->GetPTPProfileParams()->GetTimeZoneName(), "CET");
}

TEST(UnitGroupRecord, ActiveFailureSimulationFollowsTheGateway) {
  auto ntp = FromGolden<KRTNTPParams>(golden::NTPParams(false), kKRTClassNTPParams);
  auto fail = FromGolden<KRTFailSimParams>(golden::FailSim(), kKRTClassFailSimParams);
  GroupRef group = NewGroup(ntp.get(), nullptr, nullptr, nullptr, fail.get());
  std::vector<uint8_t> expected =
      GroupBlock(0, 0)(GroupAddresses())(golden::FailSim())(golden::NTPParams(false)).Vector();
  EXPECT_EQ(Encode(group.get()), expected);
  GroupRef read = Decode<KRTUnitGroup>(expected, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  // No date-simulation record is in the bytes, so its parameters decode as inactive.
  EXPECT_FALSE(read->GetDateSimParams()->GetActive());
  EXPECT_TRUE(read->GetFailSimParams()->GetActive());
  EXPECT_EQ(read->GetFailSimParams()->GetTbfTo(), 360);
  // Every unit's time between failures must fall in 300 up to but not including 360, where 360 is
  // the decoded TbfTo.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GE(read->GetUnit(i)->GetTimeBetweenFailures(), 300u);
    EXPECT_LT(read->GetUnit(i)->GetTimeBetweenFailures(), 360u);
  }
}

TEST(UnitGroupRecord, NameOf32CharactersFillsItsField) {
  const std::string name(32, 'N');
  GroupRef group = NewGroup(nullptr, nullptr);
  // A 35-character name is cut to the 32-byte field, which it fills with no terminator. With the
  // four header bytes first, the id, owner, interface index and kind fields put the name at
  // offsets 28 to 60, and the very next byte is the protocol.
  group->SetName(name + "cut");
  std::vector<uint8_t> bytes = Encode(group.get());
  EXPECT_EQ(std::string(bytes.begin() + 4 + 28, bytes.begin() + 4 + 60), name);
  EXPECT_EQ(bytes[4 + 60], kKRTProtoIPv4);
  GroupRef read = Decode<KRTUnitGroup>(bytes, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetName(), name);
}

TEST(UnitGroupRecord, KindOtherThanNTPOrPTPStillGivesAllParameters) {
  GroupRef group = NewGroup(nullptr, nullptr);
  // A kind of 2 writes no parameter records after the addresses, yet decoding still supplies every
  // parameter object.
  group->SetKind(2);
  std::vector<uint8_t> expected = GroupBlock(2, 0)(GroupAddresses()).Vector();
  EXPECT_EQ(Encode(group.get()), expected);
  GroupRef read = Decode<KRTUnitGroup>(expected, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetKind(), 2);
  for (const KRTDefClass* params :
       {static_cast<const KRTDefClass*>(read->GetNTPParams()), static_cast<const KRTDefClass*>(read->GetPTPParams()),
        static_cast<const KRTDefClass*>(read->GetPTPUnicastParams()),
        static_cast<const KRTDefClass*>(read->GetPTPProfileParams())})
    EXPECT_NE(params, nullptr);
}

TEST(UnitGroupRecord, GroupWithoutUnitsIsNotWritten) {
  GroupRef group = NewGroup(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  // Writing a group of zero units must end in kKRTStatusInvalid.
  Encode(group.get(), kKRTStatusInvalid);
  // A record that announces no units gives a group without units.
  std::vector<uint8_t> bytes = GroupBlock(0, 0, 0)(GroupAddresses()).Vector();
  GroupRef read = Decode<KRTUnitGroup>(bytes, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetUnitCount(), 0u);
}

TEST(UnitGroupRecord, UnitCountBeyondTheCapIsRefused) {
  // Both one unit above the cap and the largest 32-bit count are refused, so the announced count
  // alone cannot make the reader build units.
  for (uint32_t units : {kMaxUnitsPerGroup + 1, 0xFFFFFFFFu}) {
    std::vector<uint8_t> bytes = GroupBlock(0, 0, units)(GroupAddresses())(golden::NTPParams(false)).Vector();
    EXPECT_FALSE(Decode<KRTUnitGroup>(bytes, kKRTClassUnitGroup)) << units;
  }
}

// The caller's unit limit (what the service may still hold) refuses a group
// before a unit is built, the whole record consumed so that reading goes on
// behind it; the header's last two bytes are not looked at, by the reader
// and by the peek at the record's id and count alike.
TEST(UnitGroupRecord, CallersUnitLimitAndHeaderVariants) {
  for (uint8_t variant : {0x00, 0x01, 0xFF}) {
    std::vector<uint8_t> bytes = GroupBlock(0, 0, 40)(GroupAddresses())(golden::NTPParams(false)).Vector();
    // Byte 3, inside the header, takes three different values, and neither the peek nor the reader
    // may depend on it.
    bytes[3] = variant;
    std::optional<UnitGroupRecordHead> head = PeekUnitGroupRecord(bytes.data(), uint32_t(bytes.size()), 0);
    ASSERT_TRUE(head) << int(variant);
    EXPECT_EQ(head->id, 0x01020304u);
    EXPECT_EQ(head->unitCount, 40u);
    for (uint32_t limit : {39u, 40u}) {
      // remaining counts down from the record's size while position moves forward. Both are
      // updated by the call, and remaining is expected to reach zero.
      uint32_t remaining = uint32_t(bytes.size()), position = 0;
      GroupRef read = DeserializeAs<KRTUnitGroup>(bytes.data(), remaining, position, kKRTClassUnitGroup, limit);
      // A group of 40 units passes a limit of 40 and fails a limit of 39, so the limit is
      // inclusive.
      EXPECT_EQ(bool(read), limit == 40) << int(variant) << " " << limit;
      EXPECT_EQ(remaining, 0u) << "the record is consumed either way";
    }
  }
  // No peek at a record that is not there whole, nor at another class.
  std::vector<uint8_t> bytes = GroupBlock(0, 0, 40).Vector();
  // One byte short of the block, so the record is not there whole.
  EXPECT_FALSE(PeekUnitGroupRecord(bytes.data(), uint32_t(bytes.size()) - 1, 0));
  // Byte 1 of the header holds the class id. Switching it to the daemon's class makes the peek
  // refuse.
  bytes[1] = kKRTClassDaemon;
  EXPECT_FALSE(PeekUnitGroupRecord(bytes.data(), uint32_t(bytes.size()), 0));
}

// A unicast record of `masters` plain addresses (10.0.x.y) behind a PTP
// group block of `units` units.
std::vector<uint8_t> UnicastGroupRecord(uint32_t units, uint32_t masters) {
  // The PTP kind makes the reader expect the unicast record. That record is a header, 20 zero
  // bytes, the master count in four big-endian bytes, 20 more zeros, two addresses, and then one
  // address per master.
  Bytes record = GroupBlock(kKRTKindPTP, 0, units)(GroupAddresses());
  record(golden::Header(8))
      .Zeros(20)({uint8_t(masters >> 24), uint8_t(masters >> 16), uint8_t(masters >> 8), uint8_t(masters)})
      .Zeros(20)(golden::IPv4(10, 0, 0, 1))(golden::IPv4(0, 0, 0, 0));
  // Each master's last two address bytes hold its index, so master 300 is 10.0.1.44.
  for (uint32_t i = 0; i < masters; ++i) record(golden::IPv4(10, 0, uint8_t(i >> 8), uint8_t(i)));
  return record.Vector();
}

// Each unit shares every master entry: a small record must not make the
// controller build units x entries references without bound.
TEST(UnitGroupRecord, UnitsTimesMasterEntriesBeyondTheCapIsRefused) {
  // A case is accepted only when units × masters stays within kMaxUnitPeerReferences. With 4096
  // masters, floor(cap / 4096) units stays at or under the cap, while one unit more exceeds it.
  // The full unit cap with 17 masters is refused even though its unit count alone is allowed.
  struct Case {
    uint32_t units, masters;
    bool accepted;
  } cases[] = {
      {kMaxUnitsPerGroup, 17, false},
      {uint32_t(kMaxUnitPeerReferences / 4096) + 1, 4096, false},
      {uint32_t(kMaxUnitPeerReferences / 4096), 4096, true},  // exactly at the cap
      {3, 40, true},
  };
  for (const Case& c : cases) {
    GroupRef read = Decode<KRTUnitGroup>(UnicastGroupRecord(c.units, c.masters), kKRTClassUnitGroup);
    ASSERT_EQ(bool(read), c.accepted) << c.units << " x " << c.masters;
    if (!read) continue;
    EXPECT_EQ(read->GetUnitCount(), c.units);
    // The last unit holds one peer address per master, showing that every unit got all the
    // entries.
    EXPECT_EQ(read->GetUnit(c.units - 1)->GetPeerAddressCount(), c.masters);
  }
}

TEST(UnitGroupRecord, MissingAddressRecordsGetDefaults) {
  // A group block with no address records after it.
  std::vector<uint8_t> bytes = GroupBlock(0, 0, 2).Vector();
  GroupRef read = Decode<KRTUnitGroup>(bytes, kKRTClassUnitGroup);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->GetUnitCount(), 2u);
  // Without a first MAC, the units count up from the zero address, so the second unit gets
  // 00:00:00:00:00:01.
  EXPECT_EQ(read->GetUnit(1)->GetMacAddress()->ToString(), "00:00:00:00:00:01");
  // Without a gateway record, the gateway is the zero address.
  EXPECT_TRUE(read->GetGateway()->IsZero());
}

// --- users and daemons ------------------------------------------------------

// A user record as the service writes it: the plain block, enciphered.
Bytes UserRecord(const char* name, uint8_t role, uint8_t privateFlag, const char* password, uint8_t inUse) {
  // The plain block is 80 bytes: the name in 16, then the role, private and in-use bytes, 13
  // zeros, the password in 16, and 32 zeros. It is enciphered in place and placed behind the
  // 4-byte header, making 84 bytes.
  Bytes plain = Bytes().Text(name, 16)({role, privateFlag, inUse}).Zeros(13).Text(password, 16).Zeros(32);
  std::vector<uint8_t> block = plain.Vector();
  EncipherUserBlock(block.data());
  Bytes record = golden::Header(22);
  for (uint8_t b : block) record({b});
  return record;
}

TEST(UserRecord, EncipheredBlockBothWays) {
  auto user = KRTRef<KRTRemoteUser>::Adopt(new KRTRemoteUser("operator", 1, 1, "pa55word", 1));
  // The present flag is not stored in the bytes: it is cleared here, yet the decoded user reports
  // 1.
  user->SetPresent(0);
  std::vector<uint8_t> expected = UserRecord("operator", 1, 1, "pa55word", 1).Vector();
  ASSERT_EQ(expected.size(), 84u);
  std::vector<uint8_t> bytes = Encode(user.get());
  EXPECT_EQ(bytes, expected);
  // The password must not appear in plain text anywhere in the record.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("pa55word"), std::string::npos);
  auto read = Decode<KRTRemoteUser>(expected, kKRTClassRemoteUser);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetName(), "operator");
  EXPECT_EQ(read->GetRole(), 1);
  EXPECT_EQ(read->GetPrivate(), 1);
  EXPECT_EQ(read->GetPassword(), "pa55word");
  EXPECT_EQ(read->GetInUse(), 1);
  EXPECT_EQ(read->GetPresent(), 1);
  // A role byte above 3 is taken as it comes.
  auto odd = Decode<KRTRemoteUser>(UserRecord("x", 9, 0, "", 0).Vector(), kKRTClassRemoteUser);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->GetRole(), 9);
  // Both the normal record and the one with the odd role decode without the garbled mark.
  EXPECT_EQ(read->GetGarbled(), 0);
  EXPECT_EQ(odd->GetGarbled(), 0);
}

// A block that does not decipher to a user block (its zero bytes are not
// zero) is still read, marked garbled: enciphered with another key, or
// with a stray byte where the writer leaves zero.
TEST(UserRecord, ABlockOfAnotherKeyIsReadMarkedGarbled) {
  const std::vector<uint8_t> plain =
      Bytes().Text("operator", 16)({1, 1, 0}).Zeros(13).Text("pa55word", 16).Zeros(32).Vector();
  auto record = [](std::vector<uint8_t> block) {
    std::vector<uint8_t> bytes = golden::Header(22).Vector();
    bytes.insert(bytes.end(), block.begin(), block.end());
    return Decode<KRTRemoteUser>(bytes, kKRTClassRemoteUser);
  };
  std::vector<uint8_t> otherKey = plain;
  AESContext aes;
  const uint8_t key[16] = {0xA5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  aes.SetKey(key);
  // Enciphers the plain block under the record IV with a key other than the one EncipherUserBlock
  // uses.
  CFB128Encipher(aes, kRecordIV, otherKey.data(), otherKey.size());
  std::vector<uint8_t> strayByte = plain;
  // Byte 79 is the last of the 32 trailing zero bytes. Setting it before the regular encipherment
  // gives a block that deciphers with a non-zero byte where zero is expected.
  strayByte[79] = 1;
  EncipherUserBlock(strayByte.data());
  for (const auto& block : {otherKey, strayByte}) {
    auto read = record(block);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetGarbled(), 1);
  }
}

// Version 2.3.260 "rc1", 8 cores at 25 %, anonymous login, port 63624,
// 90.25 s up, 1000 units running, `users` user records announced.
Bytes DaemonBlock(uint32_t users) {
  return golden::Header(18)({2, 3, 0x01, 0x04})
      .Text("rc1", 16)
      .Zeros(4)({8, 25, 1, 0})({0xF8, 0x88, 0, 0})({0, 0, 0, 0x5A})({0x00, 0x03, 0xD0, 0x90})(
          {0, 0, 0x03, 0xE8})({0, 0, 0, uint8_t(users)})
      .Zeros(16);
}

KRTRef<KRTDaemon> NewDaemon() {
  auto daemon = KRTRef<KRTDaemon>::Adopt(new KRTDaemon(2, 3, 260, 1, 63624, 8, 25, 90, 250000, 1000, "rc1"));
  // Users are added in role order 0, 1, 3, matching the order of the golden user records.
  daemon->AddUser(new KRTRemoteUser("root", 0, 0, "", 0));
  daemon->AddUser(new KRTRemoteUser("ann", 1, 1, "a", 1));
  daemon->AddUser(new KRTRemoteUser("guest", 3, 0, "g", 0));
  return daemon;
}

TEST(DaemonRecord, ThreeUsersGoldenBytesBothWays) {
  auto daemon = NewDaemon();
  Bytes users = UserRecord("root", 0, 0, "", 0)(UserRecord("ann", 1, 1, "a", 1))(UserRecord("guest", 3, 0, "g", 0));
  std::vector<uint8_t> expected = DaemonBlock(3)(users).Vector();
  // The 68-byte daemon block plus three 84-byte user records comes to 320 bytes.
  ASSERT_EQ(expected.size(), 68u + 3 * 84);
  EXPECT_EQ(Encode(daemon.get()), expected);
  auto read = Decode<KRTDaemon>(expected, kKRTClassDaemon);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetVersionPatch(), 260);
  EXPECT_EQ(read->GetVersionSuffix(), "rc1");
  // The runtime joins seconds and microseconds: 90 × 1000000 + 250000 = 90250000.
  EXPECT_EQ(read->GetRuntime(), 90250000u);
  EXPECT_EQ(read->GetRuntimeSeconds(), 90u);
  EXPECT_EQ(read->GetRunningUnits(), 1000u);
  EXPECT_EQ(read->GetAnonymousLogin(), 1);
  EXPECT_EQ(read->GetTcpPort(), 63624);
  ASSERT_EQ(read->GetUserCount(), 3u);
  EXPECT_EQ(read->GetUser(2)->GetName(), "guest");
  EXPECT_EQ(Encode(read.get()), expected);
}

TEST(DaemonRecord, UsersAreReadUpToTheFirstMissingOne) {
  Bytes root = UserRecord("root", 0, 0, "", 0), zed = UserRecord("zed", 2, 0, "", 0);
  // Each case also states how many bytes decoding must consume. Reading stops at the first user
  // record that is absent, of another class or cut short, and keeps the users read before it. A
  // count of 5 with two records consumes 68 + 2 × 84 bytes and keeps two users.
  struct {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t consumed, users;
  } cases[] = {
      {"count beyond the records", DaemonBlock(5)(zed)(root).Vector(), 68 + 2 * 84, 2},
      {"another record in between", DaemonBlock(3)(zed)(golden::IPv4(1, 2, 3, 4))(root).Vector(), 68 + 84, 1},
      {"a user block cut short", DaemonBlock(2)(zed).Zeros(4).Vector(), 68 + 84, 1},
  };
  for (const auto& c : cases) {
    auto read = Decode<KRTDaemon>(c.bytes, kKRTClassDaemon, c.consumed);
    ASSERT_TRUE(read) << c.what;
    EXPECT_EQ(read->GetUserCount(), c.users) << c.what;
  }
  // Read users come out sorted: role first.
  auto read = Decode<KRTDaemon>(DaemonBlock(2)(zed)(root).Vector(), kKRTClassDaemon);
  EXPECT_EQ(read->GetUser(0)->GetName(), "root");
}

}  // namespace
}  // namespace group_records_test
