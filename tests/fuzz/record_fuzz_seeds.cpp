// Writes the seed corpus of the record fuzzer, each record preceded by its
// class id: the golden records of every class, and the container records
// (service, unit groups of every kind, user, connection) as our writer
// writes them: record_fuzz_seeds <folder>.
#include <cstdio>
#include <string>
#include <vector>

#include "SeedObjects.h"
#include "support/GoldenFrames.h"
#include "support/GoldenRecords.h"

namespace {

// Each seed file holds one class-id byte followed by the record, the layout record_fuzz reads,
// where data[0] is the class asked for.
bool WriteSeed(const std::string& path, int32_t classId, const std::vector<uint8_t>& record) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // Only the low byte of the id is kept: an id of 300 would be written as 44.
  const unsigned char tag = static_cast<unsigned char>(classId);
  bool ok = std::fwrite(&tag, 1, 1, file) == 1 && std::fwrite(record.data(), 1, record.size(), file) == record.size();
  // The result of fclose counts too, so an error that only shows up when the file is closed still
  // fails the seed.
  return std::fclose(file) == 0 && ok;
}

struct Seed {
  std::string name;
  int32_t classId;
  std::vector<uint8_t> bytes;
};

// Golden records come first, then the golden daemon, unit group and user, then the objects built
// by seeds and serialized by the writer.
std::vector<Seed> AllSeeds() {
  std::vector<Seed> all;
  for (const GoldenRecord& record : GoldenRecords()) all.push_back({record.name, record.classId, record.bytes});
  all.push_back({"golden-daemon", kKRTClassDaemon, golden::Header(18)(golden::DaemonBlock(1, 1))(
                                                        golden::User("root", 0, 0, 1, "r")).Vector()});
  all.push_back({"golden-unit-group", kKRTClassUnitGroup, golden::UnitGroup().Vector()});
  all.push_back({"golden-user", kKRTClassRemoteUser, golden::User("ann", 1, 0, 1, "secret").Vector()});
  // One seed for each of the nine shapes, named after its group.
  for (const KRTRef<KRTUnitGroup>& group : seeds::Groups())
    all.push_back({"unit-group-" + group->GetName(), kKRTClassUnitGroup, seeds::Record(group.get())});
  all.push_back({"daemon", kKRTClassDaemon, seeds::Record(seeds::Daemon().get())});
  all.push_back({"user", kKRTClassRemoteUser, seeds::Record(seeds::User().get())});
  all.push_back({"connection", kKRTClassRemoteConnection, seeds::Record(seeds::Connection(true).get())});
  all.push_back({"connection-anonymous", kKRTClassRemoteConnection, seeds::Record(seeds::Connection(false).get())});
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const Seed& seed : AllSeeds()) {
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    // An empty record, meaning seeds::Record was refused, stops the run with exit 1 instead of
    // writing a class-id byte alone.
    if (seed.bytes.empty() || !WriteSeed(path, seed.classId, seed.bytes)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
