#pragma once
#include <cstdint>

#include "model/KRTFields.h"
#include "model/KRTNetAddr.h"
#include "model/KRTPTPIntervalInfo.h"

// The negotiations granted per message kind (announce, sync, delay response).
#define KRT_PTP_UNICAST_SLAVE_FIELDS(X)                     \
  X(KRTPTPIntervalInfo, announceInfo, AnnounceInfo, {})     \
  X(KRTPTPIntervalInfo, syncInfo, SyncInfo, {})             \
  X(KRTPTPIntervalInfo, delayRespInfo, DelayRespInfo, {})

// One unit's unicast negotiation with one master (live data).
class KRTPTPUnicastSlave : public KRTDefClass {
 public:
  // Keeps a copy of the master's address (none gives IPv4 0.0.0.0).
  explicit KRTPTPUnicastSlave(const KRTNetAddr* masterAddress);

  KRTNetAddr* GetMasterAddress() const;  // borrowed
  KRT_PTP_UNICAST_SLAVE_FIELDS(KRT_FIELD_ACCESSORS)

 protected:
  ~KRTPTPUnicastSlave() override;

 private:
  KRTNetAddr* const masterAddress;
  KRT_PTP_UNICAST_SLAVE_FIELDS(KRT_FIELD_MEMBER)
};
