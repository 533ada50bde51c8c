// Writes the seed corpus of the configuration file fuzzer, each file behind
// the byte that gives the service its widest MAC range: each unit group of
// every kind alone, all of them in one file, the golden group, and the
// golden group with the header variants the reader must treat alike:
// group_file_fuzz_seeds <folder>.
#include <cstdio>
#include <string>
#include <vector>

#include "SeedObjects.h"
#include "support/GoldenFrames.h"

namespace {

constexpr uint8_t kWidestRange = 0xFF;

bool WriteSeed(const std::string& path, const std::vector<uint8_t>& file) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(&kWidestRange, 1, 1, out) == 1 && std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  std::vector<uint8_t> all;
  for (const KRTRef<KRTUnitGroup>& group : seeds::Groups()) {
    std::vector<uint8_t> record = seeds::Record(group.get());
    all.insert(all.end(), record.begin(), record.end());
    files.emplace_back("group-" + group->GetName(), record);
  }
  files.emplace_back("all-groups", all);
  const std::vector<uint8_t> golden = golden::UnitGroup().Vector();
  files.emplace_back("golden", golden);
  for (const auto& [third, fourth] : {std::pair<uint8_t, uint8_t>{0x00, 0x01}, {0x01, 0x00}, {0xFF, 0xFF}}) {
    std::vector<uint8_t> variant = golden;
    variant[2] = third;
    variant[3] = fourth;
    files.emplace_back("golden-header-" + std::to_string(third) + "-" + std::to_string(fourth), variant);
  }
  for (const auto& [name, file] : files) {
    const std::string path = folder + "/" + name;
    if (file.empty() || !WriteSeed(path, file)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
