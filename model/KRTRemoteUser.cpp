/*
 * Constructs login users from five given fields, or from another user's five, leaving the
 * remaining fields at their defaults.
 */
#include "model/KRTRemoteUser.h"

#include <utility>

KRTRemoteUser::KRTRemoteUser(std::string name, int32_t role, uint8_t privateFlag,
                             std::string password, uint8_t inUse)
    : KRTDefClass(kKRTClassRemoteUser),
      name(std::move(name)),
      role(role),
      privateFlag(privateFlag),
      password(std::move(password)),
      inUse(inUse) {}

// Each field is read through its own accessor call on the source.
KRTRemoteUser::KRTRemoteUser(const KRTRemoteUser& source)
    : KRTDefClass(kKRTClassRemoteUser),
      name(source.GetName()),
      role(source.GetRole()),
      privateFlag(source.GetPrivate()),
      password(source.GetPassword()),
      inUse(source.GetInUse()) {}
