// DecodeGroupFile on arbitrary legacy text files (*.ntp, *.ptpu, *.ptpm),
// the reader the program runs on a file the user picks. Input: one byte
// whose low bit picks the NTP or the PTP reader and which sizes the
// service's MAC range, then the text. Besides the sanitizers' checks: the
// groups together hold no more units than the range has addresses, and each
// is stopped with an id of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FileFuzzService.h"
#include "panel/GroupConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FileFuzzService service(data[0]);
  const GroupFileKind kind = data[0] & 1 ? GroupFileKind::kLegacyPTP : GroupFileKind::kLegacyNTP;
  service.CheckGroups(DecodeGroupFile(std::vector<uint8_t>(data + 1, data + size), kind, service.context));
  return 0;
}
