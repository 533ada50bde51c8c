/*
 * Exercises the record writer and reader through SerializeObject, DeserializeObject and the
 * RecordTestKit helpers Encode and Decode, checking the status each returns, how far the position
 * moves and what stays in the buffer. Each record seen here starts with a 4-byte header whose
 * first byte is the record mark and whose second is the class id. The writer never writes past the
 * smaller of the buffer size and kRecordLimit. The reader cases pin down how many bytes each kind
 * of failure consumes. The registry test adds a class at run time and takes it out again, so later
 * tests find the registry as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordTestKit.h"
#include "model/KRTNetAddr.h"
#include "model/KRTNetIf.h"
#include "model/RecordClass.h"
#include "support/GoldenRecords.h"

namespace record_codec_test {
namespace {

using Addr = KRTRef<KRTNetAddr>;
using If = KRTRef<KRTNetIf>;

// An object of a class that has no record of its own.
class Unrecorded : public KRTDefClass {
 public:
  // Carries only a class id; neither id used with it has a record until the registry test below
  // adds one for kKRTClassRemoteConnection.
  explicit Unrecorded(KRTClassId id) : KRTDefClass(id) {}
};

// Adopt takes over the reference that new gives, so the returned handle is the only owner.
Addr IPv4(const char* text) { return Addr::Adopt(new KRTNetAddr(text, kKRTParseIPv4)); }

// --- writer: statuses and the limit ---------------------------------------

TEST(RecordWriter, NullObjectWritesNothing) {
  uint8_t buffer[8] = {};
  // A nonzero start shows that the position is left alone rather than reset to 0.
  uint32_t position = 3;
  EXPECT_EQ(SerializeObject(buffer, sizeof buffer, position, nullptr), kKRTStatusSuccess);
  EXPECT_EQ(position, 3u);
}

TEST(RecordWriter, ClassWithoutRecordLeavesItsHeader) {
  auto* unit = new Unrecorded(kKRTClassUnit);
  // Encode is told to expect kKRTStatusInvalid, yet the 4-byte header (mark, class id 19, two zero
  // bytes) is still left in the output.
  std::vector<uint8_t> bytes = Encode(unit, kKRTStatusInvalid);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x7F, 19, 0, 0}));
  unit->Release();
}

// One placement of the address record: the buffer size and start position given, and the status
// and position the writer must end with.
struct LimitCase {
  const char* what;
  uint32_t size;      // of the buffer given to the writer
  uint32_t start;     // position
  KRTStatus status;
  uint32_t end;       // position afterwards
};

// A 40-byte address record at various places near the limit.
TEST(RecordWriter, NeverWritesAtOrBeyondTheLimit) {
  // An address record is a 4-byte header plus a 36-byte block. With the limit at 65,536, a start
  // of 65,497 writes the header up to 65,501 and then fails because the block would end at 65,537.
  // A start of 65,533 fails before the header, since the header alone would also end at 65,537.
  const LimitCase cases[] = {
      {"ends exactly at 65,536", 65536, 65496, kKRTStatusSuccess, 65536},
      {"header fits exactly, block does not", 65536, 65532, kKRTStatusNoBufferSpace, 65536},
      {"block crosses by one", 65536, 65497, kKRTStatusNoBufferSpace, 65501},
      {"no room for the header", 65536, 65533, kKRTStatusNoBufferSpace, 65533},
      {"position past the limit", 65536, 70000, kKRTStatusNoBufferSpace, 70000},
      {"a larger buffer is still held to 65,536", 70000, 65532, kKRTStatusNoBufferSpace, 65536},
      {"a small buffer is held to its size", 4096, 4056, kKRTStatusSuccess, 4096},
      {"crossing the end of a small buffer", 4096, 4060, kKRTStatusNoBufferSpace, 4064},
  };
  Addr address = IPv4("10.0.0.1");
  for (const auto& c : cases) {
    // Exactly `size` bytes on the heap, and guard bytes checked beyond 65,536.
    auto buffer = std::make_unique<uint8_t[]>(c.size);
    std::memset(buffer.get(), 0xEE, c.size);
    uint32_t position = c.start;
    EXPECT_EQ(SerializeObject(buffer.get(), c.size, position, address.get()), c.status) << c.what;
    EXPECT_EQ(position, c.end) << c.what;
    // This loop runs only when the buffer is larger than kRecordLimit, as in the 70,000-byte case,
    // and shows nothing was written past the limit.
    for (uint32_t i = kRecordLimit; i < c.size; ++i) ASSERT_EQ(buffer[i], 0xEE) << c.what;
  }
}

TEST(RecordWriter, FailedNestedRecordKeepsWhatWasWritten) {
  If netIf = If::Adopt(new KRTNetIf("eth0", 1, ""));
  netIf->AddAddress(new KRTNetAddr("10.0.0.1", kKRTParseIPv4));
  netIf->AddAddress(new KRTNetAddr("10.0.0.2", kKRTParseIPv4));
  // The interface record takes 64 bytes and the first address 40, leaving 20: room for the second
  // address's 4-byte header but not its 36-byte block.
  const uint32_t size = 64 + 40 + 20;  // the second address does not fit
  std::vector<uint8_t> buffer(size);
  uint32_t position = 0;
  EXPECT_EQ(SerializeObject(buffer.data(), size, position, netIf.get()), kKRTStatusNoBufferSpace);
  // The nested failure becomes the interface's status, and the position keeps the bytes already
  // written instead of going back to 0.
  EXPECT_EQ(position, 64u + 40u + 4u);  // interface, first address, second header
  // Byte 64 is the record mark of the first nested address, so nested records follow straight
  // after the interface's 64 bytes.
  EXPECT_EQ(buffer[64], 0x7F);
}

TEST(RecordWriter, NullBufferHasNoRoom) {
  Addr address = IPv4("10.0.0.1");
  uint32_t position = 0;
  // A null buffer counts as no room even with a size of 65,536, and not even the header is
  // written.
  EXPECT_EQ(SerializeObject(nullptr, 65536, position, address.get()), kKRTStatusNoBufferSpace);
  EXPECT_EQ(position, 0u);
}

// --- reader: what each outcome consumes -----------------------------------

struct ConsumeCase {
  const char* what;
  std::vector<uint8_t> bytes;
  // Class id the reader is asked for.
  int32_t expected;
  // Bytes the reader must have consumed when it returns null.
  uint32_t consumed;
};

TEST(RecordReader, ConsumesExactlyWhatEachOutcomeSays) {
  std::vector<uint8_t> address = golden::IPv4(10, 0, 0, 1).Vector();
  std::vector<uint8_t> cut(address.begin(), address.end() - 1);
  std::vector<uint8_t> badMark(address);
  badMark[0] = 0x7E;
  // Every case yields null; only consumption differs. Anything rejected at the header consumes
  // nothing: too short, wrong mark, a class other than the one asked for, or an id no header can
  // hold. A header that matches is consumed even when the block is short or the class has no
  // record, and trailing bytes such as 1, 2, 3 stay unread.
  const ConsumeCase cases[] = {
      {"nothing at all", {}, 0, 0},
      {"three bytes", {0x7F, 0, 0}, 0, 0},
      {"another class", address, 1, 0},
      {"no record mark", badMark, 0, 0},
      {"an id that no header can carry", {0x7F, 0, 0, 0}, 256, 0},
      {"negative id", {0x7F, 0, 0, 0}, -1, 0},
      {"block cut short", cut, 0, 4},
      {"class without a record", {0x7F, 19, 0, 0, 1, 2, 3}, 19, 4},
  };
  for (const auto& c : cases) {
    auto object = Decode<KRTDefClass>(c.bytes, c.expected, c.consumed);
    EXPECT_FALSE(object) << c.what;
  }
}

TEST(RecordReader, TheTwoLastHeaderBytesAreNotExamined) {
  std::vector<uint8_t> bytes = golden::IPv4(10, 0, 0, 1).Vector();
  // Only the mark and the class id byte are checked, so overwriting bytes 2 and 3 still decodes.
  bytes[2] = 0xAB;
  bytes[3] = 0xCD;
  EXPECT_TRUE(Decode<KRTNetAddr>(bytes, kKRTClassNetAddr));
}

TEST(RecordReader, ReadsARunOfRecordsFromTheMiddleOfABuffer) {
  // Two bytes of 0xFF come first, so reading starts at position 2 with remaining two less than the
  // size.
  Bytes run = Bytes{0xFF, 0xFF}(golden::IPv4(10, 0, 0, 1))(golden::Mac(7));
  std::vector<uint8_t> bytes = run.Vector();
  uint32_t position = 2, remaining = uint32_t(bytes.size()) - 2;
  auto first = DeserializeAs<KRTNetAddr>(bytes.data(), remaining, position, kKRTClassNetAddr);
  // The same base pointer is passed again; position and remaining carry over from the first read,
  // and the MAC record is read as a KRTNetAddr under the same class id.
  auto second = DeserializeAs<KRTNetAddr>(bytes.data(), remaining, position, kKRTClassNetAddr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->ToString(), "10.0.0.1");
  EXPECT_EQ(second->ToString(), "02:00:00:00:00:07");
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(position, bytes.size());
}

// Every prefix of every golden record: no crash, no read past the bytes given
// (AddressSanitizer watches the exact-size copy), position and count in step.
TEST(RecordReader, EveryTruncatedGoldenRecordIsReadSafely) {
  for (const GoldenRecord& record : GoldenRecords()) {
    for (size_t length = 0; length < record.bytes.size(); ++length) {
      std::vector<uint8_t> prefix(record.bytes.begin(), record.bytes.begin() + length);
      uint32_t remaining = uint32_t(length), position = 0;
      KRTDefClass* object = DeserializeObject(prefix.data(), remaining, position, record.classId);
      // Whatever the reader returns, each byte it consumes moves position up and remaining down by
      // one, so their sum stays the prefix length.
      ASSERT_EQ(position + remaining, length) << record.name << " cut to " << length;
      // A shortened prefix may still give an object, which then has to be released.
      if (object) object->Release();
    }
    // Only the complete record is required to decode.
    EXPECT_TRUE(Decode<KRTDefClass>(record.bytes, record.classId)) << record.name;
  }
}

// --- registry ---------------------------------------------------------------

KRTStatus WriteNothing(const KRTDefClass&, RecordBlock, RecordWriter&) { return kKRTStatusSuccess; }
// Reads nothing from the block and returns a new object with the class id the test registers.
KRTDefClass* ReadUnrecorded(const RecordBlockView&, RecordReader&) { return new Unrecorded(kKRTClassRemoteConnection); }

TEST(RecordRegistry, ALaterLayerAddsItsClass) {
  // With this entry the class's record is only its 4-byte header, as the encoded bytes below show.
  static const RecordClass kEmpty = {0, WriteNothing, ReadUnrecorded};
  EXPECT_EQ(FindRecordClass(kKRTClassRemoteConnection), nullptr);
  // Ids that do not fit the one-byte class field of a header are refused, as are negative ones.
  EXPECT_FALSE(RegisterRecordClass(300, &kEmpty));
  EXPECT_FALSE(RegisterRecordClass(-1, &kEmpty));
  ASSERT_TRUE(RegisterRecordClass(kKRTClassRemoteConnection, &kEmpty));
  auto* connection = new Unrecorded(kKRTClassRemoteConnection);
  std::vector<uint8_t> bytes = Encode(connection);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x7F, 23, 0, 0}));
  EXPECT_TRUE(Decode<KRTDefClass>(bytes, kKRTClassRemoteConnection));
  connection->Release();
  // Registering nullptr takes the class out again, so tests run after this one find no entry for
  // it.
  RegisterRecordClass(kKRTClassRemoteConnection, nullptr);
  // Without an entry the header is still consumed, as for a class without a record, and nothing is
  // returned.
  EXPECT_FALSE(Decode<KRTDefClass>(bytes, kKRTClassRemoteConnection, 4));
}

}  // namespace
}  // namespace record_codec_test
