// DecodeGroupFile on arbitrary configuration files (*.krt), the reader the
// program runs on a file the user picks. Input: one byte that sizes the
// service's MAC range, then the file. Besides the sanitizers' checks: the
// groups together hold no more units than the range has addresses, each is
// stopped with an id of its own, and the file they are saved as reads back
// as groups of the same sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FileFuzzService.h"
#include "panel/GroupConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FileFuzzService service(data[0]);
  std::vector<KRTRef<KRTUnitGroup>> groups =
      DecodeGroupFile(std::vector<uint8_t>(data + 1, data + size), GroupFileKind::kConfiguration, service.context);
  service.CheckGroups(groups);
  EncodedGroups saved = EncodeGroupFile(groups);
  if (saved.status != kKRTStatusSuccess) return 0;  // a group without units has no record
  std::vector<KRTRef<KRTUnitGroup>> again =
      DecodeGroupFile(saved.bytes, GroupFileKind::kConfiguration, service.context);
  Check(again.size() == groups.size());
  for (size_t i = 0; i < again.size() && i < groups.size(); ++i)
    Check(again[i]->GetUnitCount() == groups[i]->GetUnitCount() && again[i]->GetId() == groups[i]->GetId());
  return 0;
}
