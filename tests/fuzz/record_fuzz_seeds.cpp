// Writes each golden record, preceded by its class id, as one seed file of
// the record fuzzer: record_fuzz_seeds <folder>.
#include <cstdio>
#include <string>

#include "support/GoldenRecords.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const GoldenRecord& record : GoldenRecords()) {
    std::string path = std::string(argv[1]) + "/" + record.name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
      std::perror(path.c_str());
      return 1;
    }
    unsigned char classId = static_cast<unsigned char>(record.classId);
    bool ok = std::fwrite(&classId, 1, 1, file) == 1 &&
              std::fwrite(record.bytes.data(), 1, record.bytes.size(), file) == record.bytes.size();
    if (std::fclose(file) != 0 || !ok) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
