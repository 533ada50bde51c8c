// Writes each golden frame as seed files of the dispatcher fuzzer, raw and
// (for the daemon record) at a login in progress, and a unit-group frame of
// every kind as our writer writes it: dispatch_fuzz_seeds <folder>.
#include <cstdio>
#include <string>
#include <vector>

#include "SeedObjects.h"
#include "link/FrameHeader.h"
#include "support/GoldenFrames.h"

namespace {

bool WriteSeed(const std::string& path, uint8_t flags, const std::vector<uint8_t>& frame) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(&flags, 1, 1, file) == 1 && std::fwrite(frame.data(), 1, frame.size(), file) == frame.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  constexpr uint8_t kRaw = 0x20, kConnected = 5 << 1, kConnecting = 4 << 1;
  std::vector<golden::GoldenFrame> frames = golden::GoldenFrames();
  std::vector<std::string> names;
  names.reserve(64);  // the frames point at the names
  for (const KRTRef<KRTUnitGroup>& group : seeds::Groups()) {
    std::vector<uint8_t> frame(kKRTFrameHeaderSize);
    const std::vector<uint8_t> record = seeds::Record(group.get());
    frame.insert(frame.end(), record.begin(), record.end());
    WriteFrameHeader(frame.data(), kKRTMsgUnitGroup, uint16_t(frame.size()));
    names.push_back("unit-group-" + group->GetName());
    frames.push_back({names.back().c_str(), frame});
  }
  for (const golden::GoldenFrame& frame : frames) {
    const std::string path = std::string(argv[1]) + "/" + frame.name;
    // The typed form: type and payload without the header.
    std::vector<uint8_t> typed(frame.bytes.begin() + 10, frame.bytes.end());
    if (!WriteSeed(path, kRaw | kConnected, frame.bytes) || !WriteSeed(path + "-typed", kConnected, typed) ||
        !WriteSeed(path + "-login", kConnecting, typed)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
