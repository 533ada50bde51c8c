#pragma once
// The bytes of a user database file holding `users` in their order, as an
// export writes them: each user's record back to back.
#include <cstdint>
#include <vector>

#include "model/RecordCodec.h"
#include "prefs/ServiceWorkingCopy.h"

inline std::vector<uint8_t> EncodeUserRecords(const UserList& users) {
  std::vector<uint8_t> out;
  for (const KRTRef<KRTRemoteUser>& user : users) {
    uint8_t record[84] = {};
    uint32_t length = 0;
    if (SerializeObject(record, sizeof record, length, user.get()) == kKRTStatusSuccess)
      out.insert(out.end(), record, record + length);
  }
  return out;
}
