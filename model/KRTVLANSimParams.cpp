/*
 * Holds one unit group's VLAN tagging settings as a KRTDefClass of kind kKRTClassVLANSimParams,
 * built from values or from another instance, with Assign copying every listed field while a
 * KRTLock on the target is held.
 */
#include "model/KRTVLANSimParams.h"

KRTVLANSimParams::KRTVLANSimParams() : KRTDefClass(kKRTClassVLANSimParams) {}

KRTVLANSimParams::KRTVLANSimParams(bool active, uint16_t vlanId, int32_t priority, bool dropEligible,
                                   bool checkVlanIdsStrictly)
    : KRTDefClass(kKRTClassVLANSimParams),
      active(active),
      vlanId(vlanId),
      priority(priority),
      dropEligible(dropEligible),
      checkVlanIdsStrictly(checkVlanIdsStrictly) {}

KRTVLANSimParams::KRTVLANSimParams(const KRTVLANSimParams& source) : KRTDefClass(kKRTClassVLANSimParams) {
  CopyFrom(source);
}

void KRTVLANSimParams::Assign(const KRTVLANSimParams& source) {
  // Self-assignment returns before locking, so an object is never copied onto itself.
  if (&source == this) return;
  KRTLock hold(this);
  CopyFrom(source);
}

void KRTVLANSimParams::CopyFrom(const KRTVLANSimParams& source) { KRT_VLANSIM_FIELDS(KRT_FIELD_COPY) }
