#pragma once
#include <cstdint>

#include "model/KRTFields.h"
#include "model/KRTNetAddr.h"

// What one simulated NTP client learnt from its server, as the service
// reports it. Overwritten from each report; it has no copy. Root delay and
// dispersion are in microseconds.
#define KRT_NTPSERVER_FIELDS(X)                                         \
  X(int32_t, leapIndicator, LeapIndicator, 0) /* 1 +1, 2 -1, 3 alarm */ \
  X(uint8_t, version, Version, 4)                                       \
  X(uint8_t, stratum, Stratum, 16)                                      \
  X(int8_t, precision, Precision, 0)                                    \
  X(uint32_t, rootDelay, RootDelay, 0)                                  \
  X(uint32_t, rootDispersion, RootDispersion, 0)                        \
  X(uint32_t, refId, RefId, 0)                                          \
  X(uint16_t, port, Port, 123)

class KRTNTPServer : public KRTDefClass {
 public:
  KRTNTPServer();
  KRTNTPServer(const KRTNTPServer&) = delete;

  // Borrowed; the record reader assigns the reported address into it.
  KRTNetAddr* GetAddress() const;
  KRT_NTPSERVER_FIELDS(KRT_FIELD_ACCESSORS)
  // Every value of `other`, the address by value; this object keeps its own.
  void Assign(const KRTNTPServer& other);

 protected:
  ~KRTNTPServer() override;

 private:
  KRTNetAddr* const address;  // owned, never replaced
  KRT_NTPSERVER_FIELDS(KRT_FIELD_MEMBER)
};
