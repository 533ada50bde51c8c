#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/KRTFields.h"
#include "model/KRTNetAddr.h"

class KRTPTPUnicastControlledMaster;

// The unicast record carries this many group IDs and drops the rest.
constexpr size_t kKRTPTPMaxGroupIds = 7;

// The plain unicast settings in their order, with their defaults: the
// requested transmission duration in seconds, the recommendation validity in
// intervals, the utilization in percent and the request capacity per second.
#define KRT_PTP_UNICAST_FIELDS(X)                                        \
  X(int32_t, transmissionDuration, TransmissionDuration, 60)             \
  X(bool, useLoadBalancing, UseLoadBalancing, false)                     \
  X(bool, avoidMasterHopping, AvoidMasterHopping, true)                  \
  X(uint8_t, recommendationValidity, RecommendationValidity, 5)          \
  X(uint8_t, maxRecommendedMasters, MaxRecommendedMasters, 5)            \
  X(uint8_t, maxUtilization, MaxUtilization, 90)                         \
  X(int32_t, maxRequestsPerSecond, MaxRequestsPerSecond, 10000)

struct KRTPTPUnicastValues {
  KRT_PTP_UNICAST_FIELDS(KRT_FIELD_MEMBER)
};

// Unicast negotiation and load-balancing settings of a PTP unit group.
//
// The master list holds one reference per entry. An entry is a plain address
// (KRTNetAddr: a unicast slave's masters) or a KRTPTPUnicastControlledMaster
// (an address with a group ID: a controller's masters). Entries are shared
// with copies of these parameters and with the units' lists, and nobody
// changes a shared entry in place.
class KRTPTPUnicastParams : public KRTDefClass, private KRTPTPUnicastValues {
 public:
  // Defaults, group IDs 0, 1, 255, no masters, primary and alternate 0.0.0.0.
  KRTPTPUnicastParams();
  // Copies of the two addresses (none gives 0.0.0.0); the group IDs and the
  // master list start empty for the caller to fill.
  KRTPTPUnicastParams(const KRTPTPUnicastValues& values, const KRTNetAddr* primary,
                      const KRTNetAddr* alternate);
  // New copies of primary and alternate; the master entries are shared, each
  // with one more reference.
  KRTPTPUnicastParams(const KRTPTPUnicastParams& other);
  // As the copy, into this object's own addresses; the master list ends up
  // holding the other's entries, also when `other` is this object.
  void Assign(const KRTPTPUnicastParams& other);

  KRT_PTP_UNICAST_FIELDS(KRT_FIELD_ACCESSORS)
  KRTPTPUnicastValues GetValues() const;

  void AddGroupId(uint8_t value);
  void ClearGroupIds();
  std::vector<uint8_t> GetGroupIds() const;

  // Borrowed, never null; the editor assigns into them. Zero means none.
  KRTNetAddr* GetPrimaryMasterAddress() const;
  KRTNetAddr* GetAlternateMasterAddress() const;

  // Appends an entry and takes over a reference the caller added for the
  // list; a null entry is ignored.
  void AddMasterAddress(KRTNetAddr* entry);
  void AddMasterAddress(KRTPTPUnicastControlledMaster* entry);
  // Releases every entry and empties the list.
  void ClearMasterAddresses();
  size_t GetMasterAddressCount() const;
  // The entry at `index` (class 0 or 14), borrowed; null past the end. Hold
  // Lock() across a pass so that the list stays as it is.
  KRTDefClass* GetMasterAddress(size_t index) const;

  // The address an entry stands for: the address itself or the controlled
  // master's; null for anything else.
  static KRTNetAddr* GetEntryAddress(KRTDefClass* entry);

 protected:
  ~KRTPTPUnicastParams() override;

 private:
  void AppendMaster(KRTDefClass* entry);
  // The list with one reference added per entry, for a copy to keep.
  std::vector<KRTDefClass*> ShareMasters() const;

  std::vector<uint8_t> groupIds;
  std::vector<KRTDefClass*> masterAddresses;
  KRTNetAddr* const primaryMasterAddress;
  KRTNetAddr* const alternateMasterAddress;
};
