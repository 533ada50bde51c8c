/*
 * Declares the VLAN settings class from one field list: KRT_VLANSIM_FIELDS expands into the
 * private members, the public accessors and CopyFrom's per-field copy, so a field added to the
 * list reaches all three.
 */
#pragma once
#include <cstdint>

#include "model/KRTFields.h"

// VLAN tagging of a unit group's packets (IEEE 802.1Q).
#define KRT_VLANSIM_FIELDS(X)                                 \
  X(bool, active, Active, false)                              \
  X(uint16_t, vlanId, VlanId, 0)                              \
  X(int32_t, priority, Priority, 0) /* priority code point */ \
  X(bool, dropEligible, DropEligible, false)                  \
  X(bool, checkVlanIdsStrictly, CheckVlanIdsStrictly, false) /* untagged packets ignored */

class KRTVLANSimParams : public KRTDefClass {
 public:
  KRTVLANSimParams();
  KRTVLANSimParams(bool active, uint16_t vlanId, int32_t priority, bool dropEligible, bool checkVlanIdsStrictly);
  KRTVLANSimParams(const KRTVLANSimParams& source);

  void Assign(const KRTVLANSimParams& source);

  KRT_VLANSIM_FIELDS(KRT_FIELD_ACCESSORS)

 protected:
  // Protected, so only this class and its derived classes can destroy one; other code can neither
  // delete it nor keep one as a local.
  ~KRTVLANSimParams() override = default;

 private:
  void CopyFrom(const KRTVLANSimParams& source);

  KRT_VLANSIM_FIELDS(KRT_FIELD_MEMBER)
};
