/*
 * Failure-simulation settings of a unit group, built from one shared field list and copied field
 * by field through the source's locked getters.
 */
#include "model/KRTFailSimParams.h"

KRTFailSimParams::KRTFailSimParams() : KRTDefClass(kKRTClassFailSimParams) {}

KRTFailSimParams::KRTFailSimParams(bool active, int32_t tbfFrom, int32_t tbfTo, int32_t ttrFrom, int32_t ttrTo)
    : KRTDefClass(kKRTClassFailSimParams),
      active(active),
      tbfFrom(tbfFrom),
      tbfTo(tbfTo),
      ttrFrom(ttrFrom),
      ttrTo(ttrTo) {}

KRTFailSimParams::KRTFailSimParams(const KRTFailSimParams& source) : KRTDefClass(kKRTClassFailSimParams) {
  CopyFrom(source);
}

void KRTFailSimParams::Assign(const KRTFailSimParams& source) {
  if (&source == this) return;
  // Only the destination lock is held here; each source read in CopyFrom takes the source's lock
  // on its own.
  KRTLock hold(this);
  CopyFrom(source);
}

void KRTFailSimParams::CopyFrom(const KRTFailSimParams& source) { KRT_FAILSIM_FIELDS(KRT_FIELD_COPY) }
