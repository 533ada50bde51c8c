// Writes the seed corpus of the legacy file fuzzer: the legacy files of the
// test fixtures, each behind the byte that picks its reader (NTP or PTP) and
// gives the service its widest MAC range: legacy_file_fuzz_seeds <folder>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/AppFolders.h"
#include "panel/GroupConfigFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const auto& entry : std::filesystem::directory_iterator(KRT_FIXTURES_DIR)) {
    const std::string path = entry.path().string();
    const GroupFileKind kind = GroupFileKindOf(path);
    if (kind != GroupFileKind::kLegacyNTP && kind != GroupFileKind::kLegacyPTP) continue;
    std::vector<uint8_t> text;
    if (!ReadWholeFile(path, text)) continue;
    const uint8_t selector = kind == GroupFileKind::kLegacyPTP ? 0xFF : 0xFE;
    const std::string seed = std::string(argv[1]) + "/" + entry.path().filename().string();
    FILE* out = std::fopen(seed.c_str(), "wb");
    bool ok = out && std::fwrite(&selector, 1, 1, out) == 1 && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
      std::perror(seed.c_str());
      return 1;
    }
  }
  return 0;
}
