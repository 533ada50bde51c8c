#pragma once
#include <cstdint>
#include <string>

#include "model/KRTFields.h"

// A login user of a service: a daemon's user database holds them, and a
// connection holds the one it logs in with (none for an anonymous login).
// The password stays plain in memory; only its record is enciphered.
//   garbled: read from a record whose block did not decipher to a user
//     block (its zero bytes were not zero): the writer used another record
//     key, and the fields are noise. Taken as it came all the same.
#define KRT_REMOTE_USER_FIELDS(X)              \
  X(std::string, name, Name, std::string())    \
  X(int32_t, role, Role, 0)                    \
  X(uint8_t, privateFlag, Private, 0)          \
  X(std::string, password, Password, std::string()) \
  X(uint8_t, inUse, InUse, 0)                  \
  X(uint8_t, present, Present, 1)              \
  X(uint8_t, garbled, Garbled, 0)

enum KRTUserRole : int32_t {
  kKRTRoleAdministrator = 0,
  kKRTRoleDefaultUser = 1,
  kKRTRoleInfoUser = 2,
  kKRTRoleGuestUser = 3,
};

class KRTRemoteUser : public KRTDefClass {
 public:
  KRTRemoteUser(std::string name, int32_t role, uint8_t privateFlag, std::string password,
                uint8_t inUse);
  // Copies the five user fields; the copy is always present and not garbled.
  explicit KRTRemoteUser(const KRTRemoteUser& source);

  KRT_REMOTE_USER_FIELDS(KRT_FIELD_ACCESSORS)

 protected:
  ~KRTRemoteUser() override = default;

 private:
  KRT_REMOTE_USER_FIELDS(KRT_FIELD_MEMBER)
};
