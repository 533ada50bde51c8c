/*
 * Keeps a unit group's unicast settings: plain values, two owned master addresses that Assign
 * overwrites in place, a group ID list and a list of shared master entries. Copies share entries
 * by adding one reference each through ShareMasters; ClearMasterAddresses, Assign and the
 * destructor give references back.
 */
#include "model/KRTPTPUnicastParams.h"

#include "model/KRTPTPUnicastControlledMaster.h"

KRTPTPUnicastParams::KRTPTPUnicastParams()
    : KRTPTPUnicastParams(KRTPTPUnicastValues{}, nullptr, nullptr) {
  // Set after delegating, since the values constructor leaves the group IDs empty.
  groupIds = {0, 1, 255};
}

KRTPTPUnicastParams::KRTPTPUnicastParams(const KRTPTPUnicastValues& values,
                                         const KRTNetAddr* primary, const KRTNetAddr* alternate)
    : KRTDefClass(kKRTClassPTPUnicastParams),
      KRTPTPUnicastValues(values),
      primaryMasterAddress(new KRTNetAddr(primary)),
      alternateMasterAddress(new KRTNetAddr(alternate)) {}

KRTPTPUnicastParams::KRTPTPUnicastParams(const KRTPTPUnicastParams& other)
    : KRTPTPUnicastParams(other.GetValues(), other.GetPrimaryMasterAddress(),
                          other.GetAlternateMasterAddress()) {
  groupIds = other.GetGroupIds();
  // The new list takes over the references ShareMasters added, one per entry, so each object later
  // releases only its own.
  masterAddresses = other.ShareMasters();
}

KRTPTPUnicastParams::~KRTPTPUnicastParams() {
  KRTReleaseAll(masterAddresses);
  primaryMasterAddress->Release();
  alternateMasterAddress->Release();
}

void KRTPTPUnicastParams::Assign(const KRTPTPUnicastParams& other) {
  KRTLock hold(this);
  static_cast<KRTPTPUnicastValues&>(*this) = other.GetValues();
  primaryMasterAddress->Assign(other.GetPrimaryMasterAddress());
  alternateMasterAddress->Assign(other.GetAlternateMasterAddress());
  groupIds = other.GetGroupIds();
  // Take the other's entries before letting go of ours: on itself the
  // entries would otherwise be released before they are shared again.
  std::vector<KRTDefClass*> shared = other.ShareMasters();
  masterAddresses.swap(shared);
  // After the swap `shared` holds our old entries. Example on itself: an entry held once goes to 2
  // references in ShareMasters, then back to 1 here.
  KRTReleaseAll(shared);
}

KRTPTPUnicastValues KRTPTPUnicastParams::GetValues() const {
  KRTLock hold(this);
  return *this;
}

void KRTPTPUnicastParams::AddGroupId(uint8_t value) {
  KRTLock hold(this);
  // No cap here: the list can grow past kKRTPTPMaxGroupIds; only the record drops the extra IDs.
  groupIds.push_back(value);
}

void KRTPTPUnicastParams::ClearGroupIds() {
  KRTLock hold(this);
  groupIds.clear();
}

std::vector<uint8_t> KRTPTPUnicastParams::GetGroupIds() const {
  KRTLock hold(this);
  return groupIds;
}

KRTNetAddr* KRTPTPUnicastParams::GetPrimaryMasterAddress() const {
  KRTLock hold(this);
  return primaryMasterAddress;
}

KRTNetAddr* KRTPTPUnicastParams::GetAlternateMasterAddress() const {
  KRTLock hold(this);
  return alternateMasterAddress;
}

void KRTPTPUnicastParams::AddMasterAddress(KRTNetAddr* entry) { AppendMaster(entry); }

void KRTPTPUnicastParams::AddMasterAddress(KRTPTPUnicastControlledMaster* entry) {
  AppendMaster(entry);
}

void KRTPTPUnicastParams::AppendMaster(KRTDefClass* entry) {
  // A null entry returns before the lock; otherwise the list takes over the caller's reference
  // without adding one.
  if (!entry) return;
  KRTLock hold(this);
  masterAddresses.push_back(entry);
}

void KRTPTPUnicastParams::ClearMasterAddresses() { KRTReleaseAll(masterAddresses, this); }

size_t KRTPTPUnicastParams::GetMasterAddressCount() const {
  KRTLock hold(this);
  return masterAddresses.size();
}

KRTDefClass* KRTPTPUnicastParams::GetMasterAddress(size_t index) const {
  KRTLock hold(this);
  return KRTElementAt(masterAddresses, index);
}

KRTNetAddr* KRTPTPUnicastParams::GetEntryAddress(KRTDefClass* entry) {
  if (!entry) return nullptr;
  // The class ID chooses the cast; a controlled master's address comes back borrowed, owned by
  // that master.
  switch (entry->GetClassId()) {
    case kKRTClassNetAddr:
      return static_cast<KRTNetAddr*>(entry);
    case kKRTClassPTPUnicastControlledMaster:
      return static_cast<KRTPTPUnicastControlledMaster*>(entry)->GetAddress();
    default:
      return nullptr;
  }
}

std::vector<KRTDefClass*> KRTPTPUnicastParams::ShareMasters() const {
  KRTLock hold(this);
  // References are added under the same lock that guards the list, so every pointer in the
  // returned copy carries one reference its receiver must release.
  for (KRTDefClass* entry : masterAddresses) entry->AddRef();
  return masterAddresses;
}
