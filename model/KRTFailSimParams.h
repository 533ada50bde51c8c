#pragma once
#include <cstdint>

#include "model/KRTFields.h"

// Failure simulation of a unit group: units fail and recover at times drawn
// per unit from the two ranges (seconds). The service carries it out.
#define KRT_FAILSIM_FIELDS(X)       \
  X(bool, active, Active, false)    \
  X(int32_t, tbfFrom, TbfFrom, 300) \
  X(int32_t, tbfTo, TbfTo, 360)     \
  X(int32_t, ttrFrom, TtrFrom, 30)  \
  X(int32_t, ttrTo, TtrTo, 35)

class KRTFailSimParams : public KRTDefClass {
 public:
  KRTFailSimParams();
  KRTFailSimParams(bool active, int32_t tbfFrom, int32_t tbfTo, int32_t ttrFrom, int32_t ttrTo);
  KRTFailSimParams(const KRTFailSimParams& source);

  void Assign(const KRTFailSimParams& source);

  KRT_FAILSIM_FIELDS(KRT_FIELD_ACCESSORS)

 protected:
  ~KRTFailSimParams() override = default;

 private:
  void CopyFrom(const KRTFailSimParams& source);

  KRT_FAILSIM_FIELDS(KRT_FIELD_MEMBER)
};
