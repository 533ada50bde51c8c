#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "link/FrameHeader.h"
#include "link/FrameReassembler.h"

namespace frame_reassembler_unit_test {
namespace {

// The bytes kept for a frame not yet whole: the room they take.
size_t Kept(const KRTFrameReassembler& assembler) { return KRTFrameReassembler().FreeSize() - assembler.FreeSize(); }

using Bytes = std::vector<uint8_t>;

Bytes Frame(uint16_t type, size_t payloadSize, uint8_t fill = 0xA5) {
  Bytes frame(kKRTFrameHeaderSize + payloadSize, fill);
  WriteFrameHeader(frame.data(), type, uint16_t(frame.size()));
  return frame;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Feeds `stream` in chunks of the given sizes (the last repeated) and
// collects the frames handed over.
std::vector<Bytes> Feed(KRTFrameReassembler& assembler, const Bytes& stream, std::vector<size_t> chunks) {
  std::vector<Bytes> frames;
  auto collect = [&](const uint8_t* frame, size_t length) { frames.emplace_back(frame, frame + length); };
  size_t at = 0;
  for (size_t i = 0; at < stream.size(); ++i) {
    size_t chunk = std::min({chunks[std::min(i, chunks.size() - 1)], stream.size() - at, assembler.FreeSize()});
    std::memcpy(assembler.FreeSpace(), stream.data() + at, chunk);
    assembler.Take(chunk);
    assembler.HandSome(collect, [] { return false; });
    at += chunk;
  }
  return frames;
}

TEST(FrameReassembler, CutsAnyChunkingIntoTheSameFrames) {
  const Bytes a = Frame(0x7FB3, 30, 1), b = Frame(0x7FA6, 0, 2), c = Frame(0x7FA8, 65535 - 12, 3);
  const Bytes stream = Join({a, b, c, a});
  const struct {
    const char* name;
    std::vector<size_t> chunks;
  } cases[] = {
      {"byte by byte", {1}},
      {"all at once", {stream.size()}},
      {"odd sizes", {5, 7, 13, 4096}},
      {"first chunk of 5 stays until 12 have come", {5, 1, 100}},
  };
  for (const auto& c0 : cases) {
    KRTFrameReassembler assembler;
    std::vector<Bytes> frames = Feed(assembler, stream, c0.chunks);
    ASSERT_EQ(frames.size(), 4u) << c0.name;
    EXPECT_EQ(frames[0], a) << c0.name;
    EXPECT_EQ(frames[1], b) << c0.name;
    EXPECT_EQ(frames[2], c) << c0.name;
    EXPECT_EQ(frames[3], a) << c0.name;
    EXPECT_EQ(Kept(assembler), 0u) << c0.name;
  }
}

TEST(FrameReassembler, DropsBytesWithoutAHeaderAndGoesOn) {
  Bytes badMagic = Frame(0x7FB3, 8);
  badMagic[3] = 'X';
  Bytes shortTotal = Frame(0x7FB3, 8);
  shortTotal[8] = 0;
  shortTotal[9] = 11;  // a total below the header
  Bytes zeroTotal = Frame(0x7FB3, 8);
  zeroTotal[8] = zeroTotal[9] = 0;
  const Bytes good = Frame(0x7FB5, 3);
  for (const Bytes& bad : {badMagic, shortTotal, zeroTotal, Bytes(40, 0x00)}) {
    KRTFrameReassembler assembler;
    // The bad bytes come alone: all of them go, and the next frame is found.
    EXPECT_TRUE(Feed(assembler, bad, {bad.size()}).empty());
    EXPECT_EQ(Kept(assembler), 0u);
    std::vector<Bytes> frames = Feed(assembler, good, {good.size()});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], good);
  }
  // Garbage in the same chunk as a frame takes the frame with it.
  KRTFrameReassembler assembler;
  EXPECT_TRUE(Feed(assembler, Join({badMagic, good}), {1000}).empty());
  EXPECT_EQ(Kept(assembler), 0u);
}

TEST(FrameReassembler, PartialFrameWaitsWithRoomForItsRest) {
  KRTFrameReassembler assembler;
  const Bytes big = Frame(0x7FA8, 65535 - 12);
  EXPECT_TRUE(Feed(assembler, Bytes(big.begin(), big.end() - 1), {65534}).empty());
  EXPECT_EQ(Kept(assembler), big.size() - 1);
  EXPECT_GE(assembler.FreeSize(), 1u);
  std::vector<Bytes> frames = Feed(assembler, Bytes(big.end() - 1, big.end()), {1});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], big);
}

// A share of the whole frames is handed over; the rest waits, whole, for
// the next share, and the bytes read meanwhile join behind it.
TEST(FrameReassembler, HandsFramesOverInShares) {
  const Bytes a = Frame(0x7FAC, 20, 1), b = Frame(0x7FAC, 20, 2), c = Frame(0x7FAC, 20, 3);
  const Bytes d = Frame(0x7FB6, 4, 4);
  KRTFrameReassembler assembler;
  const Bytes first = Join({a, b, c, Bytes(d.begin(), d.begin() + 5)});
  std::copy(first.begin(), first.end(), assembler.FreeSpace());
  assembler.Take(first.size());
  std::vector<Bytes> frames;
  const auto collect = [&](const uint8_t* frame, size_t length) { frames.emplace_back(frame, frame + length); };
  const auto two = [&] { return frames.size() == 2; };
  EXPECT_TRUE(assembler.HandSome(collect, two)) << "a whole frame is left";
  EXPECT_EQ(frames, (std::vector<Bytes>{a, b}));
  EXPECT_FALSE(assembler.HandSome(collect, [] { return false; })) << "only the part of a frame is left";
  EXPECT_EQ(frames, (std::vector<Bytes>{a, b, c}));
  EXPECT_EQ(Kept(assembler), 5u);
  // The next read goes behind the part kept.
  const Bytes rest(d.begin() + 5, d.end());
  std::copy(rest.begin(), rest.end(), assembler.FreeSpace());
  assembler.Take(rest.size());
  EXPECT_FALSE(assembler.HandSome(collect, [] { return false; }));
  EXPECT_EQ(frames.back(), d);
  EXPECT_EQ(Kept(assembler), 0u);
}

}  // namespace
}  // namespace frame_reassembler_unit_test
